#include "database/CBaseQorDataManager.h"

#include "database/BaseQorEventListener.h"
#include "database/CGroupQorDataCtrl.h"
#include "database/CPersonQorDataCtrl.h"
#include "database/CQorDatabase_SQLite.h"
#include "database/DataChangeObserver.h"
#include "database/DatabaseEvents.h"
#include "platform/Prompts.h"

namespace {

constexpr int kPersonTestsNotRemoved = 10315;
constexpr int kPersonNotRemoved = 10316;

const EventType kFollowedEvents[] = {
    {DatabaseEventInsert, DatabaseTablePersons}, {DatabaseEventDelete, DatabaseTablePersons},
    {DatabaseEventUpdate, DatabaseTablePersons}, {DatabaseEventInsert, DatabaseTableGroups},
    {DatabaseEventDelete, DatabaseTableGroups},  {DatabaseEventUpdate, DatabaseTableGroups},
};

bool SameGroupTexts(const CQorGroup& a, const CQorGroup& b)
{
    return a.GetName() == b.GetName() && a.GetContactLastName() == b.GetContactLastName()
           && a.GetContactFirstName() == b.GetContactFirstName() && a.GetContactPhone() == b.GetContactPhone()
           && a.GetContactEmail() == b.GetContactEmail() && a.GetAdditionalInfo() == b.GetAdditionalInfo();
}

bool SamePersonData(const CQorPerson& a, const CQorPerson& b)
{
    return a.GetLastName() == b.GetLastName() && a.GetFirstName() == b.GetFirstName()
           && a.GetStreetAddress() == b.GetStreetAddress() && a.GetPostCode() == b.GetPostCode()
           && a.GetTown() == b.GetTown() && a.GetCountry() == b.GetCountry() && a.GetPhone() == b.GetPhone()
           && a.GetEMail() == b.GetEMail() && a.GetSex() == b.GetSex() && a.GetDateOfBirth() == b.GetDateOfBirth()
           && a.GetHeight() == b.GetHeight() && a.GetWeight() == b.GetWeight()
           && a.GetAdditionalInfo() == b.GetAdditionalInfo();
}

}  // namespace

CBaseQorDataManager::CBaseQorDataManager(DataChangeObserver* observer, std::unique_ptr<CQorDatabase_SQLite> db,
                                         bool listen)
    : db_(std::move(db)), observer_(observer), listen_(listen)
{
    CreateMappers();
    LoadCache();
}

CBaseQorDataManager::~CBaseQorDataManager()
{
    personCtrl_.reset();
    groupCtrl_.reset();
    DestroyListener();
    DatabaseEvents::Instance().Stop(db_.get());
    db_.reset();
    groupCursor_ = groups_.end();
    groups_.clear();
}

void CBaseQorDataManager::CreateMappers()
{
    groupCtrl_ = std::make_unique<CGroupQorDataCtrl>(db_.get());
    personCtrl_ = std::make_unique<CPersonQorDataCtrl>(db_.get());
    personCtrl_->AddCustomIDColumn();
}

void CBaseQorDataManager::DestroyListener()
{
    if (!listener_)
        return;
    DatabaseEvents::Instance().RemoveListener(listener_.get());
    listener_.reset();
}

bool CBaseQorDataManager::LoadCache()
{
    groupCtrl_->LoadAll(groups_);
    personCtrl_->LoadPersonsOfGroups(groups_);
    DestroyListener();
    if (!listen_)
        return true;
    listener_ = std::make_unique<BaseQorEventListener>(this);
    for (const EventType& type : kFollowedEvents)
        DatabaseEvents::Instance().AddListener(type.eventCode, type.tableCode, listener_.get());
    return true;
}

bool CBaseQorDataManager::ReloadGroups()
{
    personCtrl_.reset();
    groupCtrl_.reset();
    groupCursor_ = groups_.end();
    groups_.clear();
    CreateMappers();
    return LoadCache();
}

CQorGroup* CBaseQorDataManager::FirstGroup()
{
    if (groups_.empty())
        return nullptr;
    groupCursor_ = groups_.begin();
    return &*groupCursor_++;
}

CQorGroup* CBaseQorDataManager::NextGroup()
{
    if (groupCursor_ == groups_.end())
        return nullptr;
    return &*groupCursor_++;
}

CQorGroup* CBaseQorDataManager::AddGroup(CQorGroup* group)
{
    if (!group || !groupCtrl_->Insert(group))
        return nullptr;
    groups_.push_back(*group);
    return &groups_.back();
}

bool CBaseQorDataManager::UpdateGroup(CQorGroup* group)
{
    return group && groupCtrl_->Update(group);
}

bool CBaseQorDataManager::DeleteGroup(CQorGroup* group)
{
    if (!group)
        return false;
    while (CQorPerson* person = group->GetFirstPerson())
        if (!DeletePerson(person))
            return false;
    if (!groupCtrl_->Delete(group))
        return false;
    EraseGroups(group->GetID());
    return true;
}

CQorPerson* CBaseQorDataManager::AddPerson(CQorPerson* person)
{
    // The stored copy lives in the person's (cached) group: without one it could not be cached.
    if (!person || !person->GetGroup() || !personCtrl_->Insert(person))
        return nullptr;
    return person->GetGroup()->AddPerson(*person);
}

bool CBaseQorDataManager::UpdatePerson(CQorPerson* person)
{
    return person && personCtrl_->Update(person);
}

bool CBaseQorDataManager::DeletePerson(CQorPerson* person)
{
    if (!person)
        return false;
    if (!DeletePersonTests(person)) {
        GetPrompts().message(kPersonTestsNotRemoved);
        return false;
    }
    if (!DeletePersonTrainings(person) || !DeletePersonGymDeckLink(person))
        return false;
    if (!personCtrl_->Delete(person)) {
        GetPrompts().message(kPersonNotRemoved);
        return false;
    }
    ReleasePerson(person, false);
    return true;
}

void CBaseQorDataManager::ReleasePerson(CQorPerson* person, bool tellObserver)
{
    BeforePersonReleased(person);
    if (tellObserver && observer_)
        observer_->OnPersonDeleted(person);
    if (CQorGroup* group = person->GetGroup())
        group->RemovePerson(*person);
}

void CBaseQorDataManager::BeforePersonReleased(CQorPerson*) {}

void CBaseQorDataManager::EraseGroups(int id)
{
    for (auto it = groups_.begin(); it != groups_.end();) {
        if (it->GetID() != id) {
            ++it;
            continue;
        }
        if (it == groupCursor_)
            ++groupCursor_;
        it = groups_.erase(it);
    }
}

CQorGroup* CBaseQorDataManager::FindGroup(int id)
{
    for (CQorGroup& group : groups_)
        if (group.GetID() == id)
            return &group;
    return nullptr;
}

CQorPerson* CBaseQorDataManager::FindPerson(int id)
{
    for (CQorGroup& group : groups_)
        for (CQorPerson* person = group.GetFirstPerson(); person; person = group.GetNextPerson())
            if (person->GetID() == id)
                return person;
    return nullptr;
}

int CBaseQorDataManager::CountPersons(CQorGroup* group)
{
    if (group)
        return int(group->GetPersonCount());
    int count = 0;
    for (CQorGroup* g = FirstGroup(); g; g = NextGroup())
        count += int(g->GetPersonCount());
    return count;
}

bool CBaseQorDataManager::FindMatchingGroup(CQorGroup* group)
{
    for (CQorGroup* cached = FirstGroup(); cached; cached = NextGroup()) {
        if (SameGroupTexts(*cached, *group)) {
            group->SetID(cached->GetID());
            return true;
        }
    }
    return false;
}

CQorPerson* CBaseQorDataManager::FindMatchingPerson(CQorPerson* person)
{
    if (!person || !person->GetGroup())
        return nullptr;
    const int groupID = person->GetGroup()->GetID();
    for (CQorGroup* cached = FirstGroup(); cached; cached = NextGroup()) {
        if (cached->GetID() != groupID)
            continue;
        for (CQorPerson* candidate = cached->GetFirstPerson(); candidate; candidate = cached->GetNextPerson()) {
            if (SamePersonData(*candidate, *person)) {
                person->SetID(candidate->GetID());
                return candidate;
            }
        }
        return nullptr;
    }
    return nullptr;
}

int CBaseQorDataManager::CountCustomID(const QString& customID)
{
    return personCtrl_->CountCustomID(customID);
}

void CBaseQorDataManager::OnPersonInserted(int id)
{
    if (FindPerson(id))
        return;
    const std::unique_ptr<CQorPerson> loaded = personCtrl_->LoadPerson(id);
    if (!loaded)
        return;
    CQorGroup* group = FindGroup(loaded->GetGroupID());
    if (!group)
        return;
    loaded->SetGroup(group);
    CQorPerson* stored = group->AddPerson(*loaded);
    if (observer_)
        observer_->OnPersonAdded(stored);
}

void CBaseQorDataManager::OnPersonUpdated(int id)
{
    CQorPerson* cached = FindPerson(id);
    if (!cached)
        return;
    const std::unique_ptr<CQorPerson> loaded = personCtrl_->LoadPerson(id);
    if (!loaded)
        return;
    cached->CopyData(*loaded);
    CQorGroup* current = cached->GetGroup();
    if (current && current->GetID() != loaded->GetGroupID()) {
        CQorGroup* target = FindGroup(loaded->GetGroupID());
        if (!target)
            return;
        current->MovePerson(target, cached);
    }
    if (observer_)
        observer_->OnPersonChanged(cached);
}

void CBaseQorDataManager::OnPersonDeleted(int id)
{
    if (CQorPerson* cached = FindPerson(id))
        ReleasePerson(cached, true);
}

void CBaseQorDataManager::OnGroupInserted(int id)
{
    if (FindGroup(id))
        return;
    const std::unique_ptr<CQorGroup> loaded = groupCtrl_->LoadGroup(id);
    if (!loaded)
        return;
    groups_.push_back(*loaded);
    if (observer_)
        observer_->OnGroupAdded(&groups_.back());
}

void CBaseQorDataManager::OnGroupUpdated(int id)
{
    CQorGroup* cached = FindGroup(id);
    if (!cached)
        return;
    const std::unique_ptr<CQorGroup> loaded = groupCtrl_->LoadGroup(id);
    if (!loaded)
        return;
    cached->CopyData(*loaded);
    if (observer_)
        observer_->OnGroupChanged(cached);
}

void CBaseQorDataManager::OnGroupDeleted(int id)
{
    CQorGroup* cached = FindGroup(id);
    if (!cached)
        return;
    // Whatever hangs on the group's persons (tree nodes, loaded tests) lets go of them before they
    // are destroyed with the group.
    while (CQorPerson* person = cached->GetFirstPerson())
        ReleasePerson(person, true);
    if (observer_)
        observer_->OnGroupDeleted(cached);
    EraseGroups(id);
}
