#include "database/CQorNormativeManager.h"

#include "database/CQorDatabase_SQLite.h"

#include <sqlcipher/sqlite3.h>

namespace {

// The one transaction of a whole replacement. Inside a transaction that the caller opened it
// becomes a savepoint, so a failed replacement never leaves half of its writes behind.
class ReplacementScope {
public:
    explicit ReplacementScope(CQorDatabase_SQLite& database) : database_(database)
    {
        nested_ = database_.InTransaction();
        active_ = database_.Execute(nested_ ? "SAVEPOINT normative_replacement;" : "BEGIN IMMEDIATE;");
    }
    ReplacementScope(const ReplacementScope&) = delete;
    ReplacementScope& operator=(const ReplacementScope&) = delete;
    ~ReplacementScope()
    {
        if (!active_ || committed_)
            return;
        if (nested_) {
            database_.Execute("ROLLBACK TO normative_replacement;");
            database_.Execute("RELEASE normative_replacement;");
        } else {
            database_.Execute("ROLLBACK;");
        }
    }

    bool IsActive() const { return active_; }
    bool Commit()
    {
        if (active_ && !committed_)
            committed_ = database_.Execute(nested_ ? "RELEASE normative_replacement;" : "COMMIT;");
        return committed_;
    }

private:
    CQorDatabase_SQLite& database_;
    bool nested_ = false;
    bool active_ = false;
    bool committed_ = false;
};

}  // namespace

CQorNormativeManager::CQorNormativeManager(CQorDatabase_SQLite* database) : database_(database)
{
    Reload();
}

CQorNormativeManager::~CQorNormativeManager()
{
    DropMappers();
    ClearGroups();
    ClearTypes();
}

void CQorNormativeManager::DropMappers()
{
    typeMapper_.reset();
    groupMapper_.reset();
    personMapper_.reset();
    performanceMapper_.reset();
}

void CQorNormativeManager::MakeMappers()
{
    typeMapper_ = std::make_unique<CNormativeTypeDataCtrl>(database_);
    groupMapper_ = std::make_unique<CNormativeGroupDataCtrl>(database_);
    personMapper_ = std::make_unique<CNormativePersonDataCtrl>(database_);
    performanceMapper_ = std::make_unique<CNormativePerformanceDataCtrl>(database_);
}

void CQorNormativeManager::ClearGroups()
{
    groups_.clear();
    groupCursor_ = groups_.end();
}

void CQorNormativeManager::ClearTypes()
{
    types_.clear();
    typeCursor_ = types_.end();
}

bool CQorNormativeManager::Reload()
{
    DropMappers();
    ClearGroups();
    ClearTypes();
    MakeMappers();
    return LoadAll();
}

bool CQorNormativeManager::LoadAll()
{
    bool complete = typeMapper_->LoadAll(types_);
    complete = groupMapper_->LoadAll(groups_, types_) && complete;
    for (CQorNormativeGroup& group : groups_)
        complete = LoadGroupData(&group) && complete;
    loaded_ = complete;
    return complete;
}

bool CQorNormativeManager::LoadGroupData(CQorNormativeGroup* group)
{
    if (!group)
        return false;
    bool complete = personMapper_->LoadPersons(group);
    for (CQorNormativePerson* person = group->GetFirstPerson(); person; person = group->GetNextPerson())
        complete = performanceMapper_->LoadPerformances(person) && complete;
    return complete;
}

CQorNormativeGroup* CQorNormativeManager::AddGroup(CQorNormativeGroup* group)
{
    if (!group || !groupMapper_->Insert(group))
        return nullptr;
    groups_.push_back(*group);
    return &groups_.back();
}

CQorNormativePerson* CQorNormativeManager::AddPerson(CQorNormativePerson* person)
{
    if (!person || !personMapper_->Insert(person))
        return nullptr;
    return person->GetGroup()->AddPerson(*person);
}

bool CQorNormativeManager::AddType(CQorNormativeType* type)
{
    if (!type || !typeMapper_->Insert(type))
        return false;
    CQorNormativeType& entry = types_[type->GetID()];
    entry.SetName(type->GetName());
    entry.SetInformation(type->GetInformation());
    entry.SetID(type->GetID());
    return true;
}

bool CQorNormativeManager::AddPerformance(CQorNormativePerformance* performance)
{
    if (!performance || !performanceMapper_->Insert(performance))
        return false;
    performance->GetOwner()->AddPerformance(*performance);
    return true;
}

bool CQorNormativeManager::DeleteType(CQorNormativeType* type)
{
    if (!type || !typeMapper_->Delete(type))
        return false;
    // The argument may be the very entry erased below: take its ID first.
    const int id = type->GetID();
    const auto entry = types_.find(id);
    if (entry == types_.end())
        return true;
    for (CQorNormativeGroup& group : groups_)
        if (group.GetType() == &entry->second)
            group.SetType(nullptr);
    if (typeCursor_ == entry)
        ++typeCursor_;
    types_.erase(entry);
    return true;
}

bool CQorNormativeManager::DeleteAll()
{
    if (!groupMapper_->DeleteAll() || !personMapper_->DeleteAll())
        return false;
    ClearGroups();
    if (!performanceMapper_->DeleteAll())
        return false;
    // A type whose row cannot be deleted stays first in the cache: stop rather than retry it.
    while (CQorNormativeType* type = FirstType())
        if (!DeleteType(type))
            return false;
    return true;
}

bool CQorNormativeManager::DeleteRows()
{
    if (!groupMapper_->DeleteAll() || !personMapper_->DeleteAll() || !performanceMapper_->DeleteAll())
        return false;
    for (auto& [id, type] : types_)
        if (!typeMapper_->Delete(&type))
            return false;
    return true;
}

bool CQorNormativeManager::CopyRowsFrom(const CQorNormativeManager& source)
{
    // Copies of the source's type entries, keyed by the entry that the source's groups name.
    std::map<const CQorNormativeType*, CQorNormativeType> newTypes;
    for (const auto& [key, type] : source.types_) {
        CQorNormativeType copy(type);
        if (!typeMapper_->Insert(&copy))
            return false;
        newTypes.emplace(&type, copy);
    }
    for (const CQorNormativeGroup& group : source.groups_) {
        const auto type = newTypes.find(group.GetType());
        if (type == newTypes.end())
            return false;
        CQorNormativeGroup groupCopy;
        groupCopy.SetName(group.GetName());
        groupCopy.SetContactName(group.GetContactName());
        groupCopy.SetOrganization(group.GetOrganization());
        groupCopy.SetContactEmail(group.GetContactEmail());
        groupCopy.SetAdditionalInfo(group.GetAdditionalInfo());
        groupCopy.SetType(&type->second);
        if (!groupMapper_->Insert(&groupCopy))
            return false;
        for (const CQorNormativePerson& person : group.GetPersons()) {
            CQorNormativePerson personCopy(&groupCopy);
            personCopy.SetSex(person.GetSex());
            personCopy.SetDateOfBirth(person.GetDateOfBirth());
            personCopy.SetHeight(person.GetHeight());
            personCopy.SetWeight(person.GetWeight());
            personCopy.SetAdditionalInfo(person.GetAdditionalInfo());
            if (!personMapper_->Insert(&personCopy))
                return false;
            for (const CQorNormativePerformance& performance : person.GetPerformances()) {
                CQorNormativePerformance performanceCopy(performance);
                performanceCopy.SetOwner(&personCopy);
                if (!performanceMapper_->Insert(&performanceCopy))
                    return false;
            }
        }
    }
    return true;
}

bool CQorNormativeManager::ReplaceWith(const CQorNormativeManager& source)
{
    if (&source == this || !source.IsLoaded() || source.groups_.empty())
        return false;
    {
        ReplacementScope scope(*database_);
        if (!scope.IsActive() || !DeleteRows() || !CopyRowsFrom(source) || !scope.Commit())
            return false;
    }
    Reload();
    return true;
}

CQorNormativeGroup* CQorNormativeManager::FirstGroup()
{
    groupCursor_ = groups_.begin();
    return NextGroup();
}

CQorNormativeGroup* CQorNormativeManager::NextGroup()
{
    if (groupCursor_ == groups_.end())
        return nullptr;
    return &*groupCursor_++;
}

CQorNormativeType* CQorNormativeManager::FirstType()
{
    typeCursor_ = types_.begin();
    return NextType();
}

CQorNormativeType* CQorNormativeManager::NextType()
{
    if (typeCursor_ == types_.end())
        return nullptr;
    return &(typeCursor_++)->second;
}

bool CQorNormativeManager::UpgradePerformanceTable()
{
    return performanceMapper_->AddPersonAgeColumn();
}

int CQorNormativeManager::BeginTransaction()
{
    sqlite3* handle = database_ ? database_->GetHandle() : nullptr;
    if (!handle)
        return SQLITE_MISUSE;
    // The write lock is taken at once: rows inserted inside choose their IDs from the tables.
    return sqlite3_exec(handle, "BEGIN IMMEDIATE TRANSACTION", nullptr, nullptr, nullptr);
}

int CQorNormativeManager::EndTransaction()
{
    sqlite3* handle = database_ ? database_->GetHandle() : nullptr;
    if (!handle)
        return SQLITE_MISUSE;
    return sqlite3_exec(handle, "END TRANSACTION", nullptr, nullptr, nullptr);
}
