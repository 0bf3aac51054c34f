#include "core/CQorNormativeGroup.h"

CQorNormativeGroup::CQorNormativeGroup(const CQorNormativeGroup& other)
    : id_(other.id_)
    , name_(other.name_)
    , contactName_(other.contactName_)
    , organization_(other.organization_)
    , contactEmail_(other.contactEmail_)
    , additionalInfo_(other.additionalInfo_)
    , created_(other.created_)
    , type_(other.type_)
    , persons_(other.persons_)
    , cursor_(persons_.end())
{
}

CQorNormativeGroup& CQorNormativeGroup::operator=(const CQorNormativeGroup& other)
{
    if (this != &other) {
        id_ = other.id_;
        name_ = other.name_;
        contactName_ = other.contactName_;
        organization_ = other.organization_;
        contactEmail_ = other.contactEmail_;
        additionalInfo_ = other.additionalInfo_;
        created_ = other.created_;
        type_ = other.type_;
        persons_ = other.persons_;
        cursor_ = persons_.end();
    }
    return *this;
}

bool CQorNormativeGroup::SetID(int id)
{
    id_ = id;
    return true;
}

bool CQorNormativeGroup::SetName(const QString& text)
{
    name_ = text;
    return true;
}

bool CQorNormativeGroup::SetContactName(const QString& text)
{
    contactName_ = text;
    return true;
}

bool CQorNormativeGroup::SetOrganization(const QString& text)
{
    organization_ = text;
    return true;
}

bool CQorNormativeGroup::SetContactEmail(const QString& text)
{
    contactEmail_ = text;
    return true;
}

bool CQorNormativeGroup::SetAdditionalInfo(const QString& text)
{
    additionalInfo_ = text;
    return true;
}

bool CQorNormativeGroup::SetCreated(const TDateTime& value)
{
    created_ = value;
    return true;
}

bool CQorNormativeGroup::SetType(CQorNormativeType* type)
{
    type_ = type;
    return true;
}

CQorNormativePerson* CQorNormativeGroup::AddPerson(const CQorNormativePerson& person)
{
    persons_.push_back(person);
    return &persons_.back();
}

CQorNormativePerson* CQorNormativeGroup::GetFirstPerson()
{
    if (persons_.empty())
        return nullptr;
    cursor_ = persons_.begin();
    return &*cursor_++;
}

CQorNormativePerson* CQorNormativeGroup::GetNextPerson()
{
    if (cursor_ == persons_.end())
        return nullptr;
    return &*cursor_++;
}
