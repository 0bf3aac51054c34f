#include "core/CQorGroup.h"

#include <algorithm>

CQorGroup::CQorGroup(const CQorGroup& other)
    : id_(other.id_)
    , name_(other.name_)
    , contactLastName_(other.contactLastName_)
    , contactFirstName_(other.contactFirstName_)
    , contactPhone_(other.contactPhone_)
    , contactEmail_(other.contactEmail_)
    , additionalInfo_(other.additionalInfo_)
    , created_(other.created_)
    , importID_(other.importID_)
    , persons_(other.persons_)
    , cursor_(persons_.end())
{
}

CQorGroup& CQorGroup::operator=(const CQorGroup& other)
{
    if (this != &other) {
        CopyData(other);
        importID_ = other.importID_;
        persons_ = other.persons_;
        cursor_ = persons_.end();
    }
    return *this;
}

bool CQorGroup::SetID(int id)
{
    id_ = id;
    return true;
}

bool CQorGroup::SetName(const QString& text)
{
    name_ = text;
    return true;
}

bool CQorGroup::SetContactLastName(const QString& text)
{
    contactLastName_ = text;
    return true;
}

bool CQorGroup::SetContactFirstName(const QString& text)
{
    contactFirstName_ = text;
    return true;
}

bool CQorGroup::SetContactPhone(const QString& text)
{
    contactPhone_ = text;
    return true;
}

bool CQorGroup::SetContactEmail(const QString& text)
{
    contactEmail_ = text;
    return true;
}

bool CQorGroup::SetAdditionalInfo(const QString& text)
{
    additionalInfo_ = text;
    return true;
}

bool CQorGroup::SetCreated(const TDateTime& value)
{
    created_ = value;
    return true;
}

bool CQorGroup::SetImportID(const QString& text)
{
    importID_ = text;
    return true;
}

CQorPerson* CQorGroup::AddPerson(const CQorPerson& person)
{
    persons_.push_back(person);
    return &persons_.back();
}

bool CQorGroup::RemovePerson(const CQorPerson& person)
{
    const int id = person.GetID();  // taken first: `person` may be one of the entries removed
    for (auto it = persons_.begin(); it != persons_.end();) {
        if (it->GetID() == id) {
            stepCursorPast(it);
            it = persons_.erase(it);
        } else {
            ++it;
        }
    }
    return true;
}

bool CQorGroup::MovePerson(CQorGroup* target, CQorPerson* person)
{
    if (!target || !person)
        return false;
    const int id = person->GetID();
    auto entry = std::find_if(persons_.begin(), persons_.end(),
                              [id](const CQorPerson& p) { return p.GetID() == id; });
    if (entry == persons_.end())
        return false;
    stepCursorPast(entry);
    target->persons_.splice(target->persons_.end(), persons_, entry);
    person->SetGroup(target);
    return true;
}

CQorPerson* CQorGroup::GetFirstPerson()
{
    if (persons_.empty())
        return nullptr;
    cursor_ = persons_.begin();
    return &*cursor_++;
}

CQorPerson* CQorGroup::GetNextPerson()
{
    if (cursor_ == persons_.end())
        return nullptr;
    return &*cursor_++;
}

bool CQorGroup::CopyData(const CQorGroup& other)
{
    id_ = other.id_;
    name_ = other.name_;
    contactLastName_ = other.contactLastName_;
    contactFirstName_ = other.contactFirstName_;
    contactPhone_ = other.contactPhone_;
    contactEmail_ = other.contactEmail_;
    additionalInfo_ = other.additionalInfo_;
    created_ = other.created_;
    return true;
}

void CQorGroup::stepCursorPast(PersonList::iterator leaving)
{
    if (cursor_ == leaving)
        ++cursor_;
}
