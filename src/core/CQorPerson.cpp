#include "core/CQorPerson.h"

#include "core/CQorGroup.h"

CQorPerson::CQorPerson(CQorGroup* group)
{
    SetGroup(group);
}

CQorPerson::CQorPerson(const CQorPerson* other)
{
    if (other)
        *this = *other;
}

bool CQorPerson::SetGroup(CQorGroup* group)
{
    group_ = group;
    groupID_ = group ? group->GetID() : -1;
    return true;
}

bool CQorPerson::SetID(int id)
{
    id_ = id;
    return true;
}

bool CQorPerson::SetLastName(const QString& text)
{
    lastName_ = text;
    return true;
}

bool CQorPerson::SetFirstName(const QString& text)
{
    firstName_ = text;
    return true;
}

bool CQorPerson::SetStreetAddress(const QString& text)
{
    streetAddress_ = text;
    return true;
}

bool CQorPerson::SetPostCode(const QString& text)
{
    postCode_ = text;
    return true;
}

bool CQorPerson::SetTown(const QString& text)
{
    town_ = text;
    return true;
}

bool CQorPerson::SetCountry(const QString& text)
{
    country_ = text;
    return true;
}

bool CQorPerson::SetPhone(const QString& text)
{
    phone_ = text;
    return true;
}

bool CQorPerson::SetEMail(const QString& text)
{
    email_ = text;
    return true;
}

bool CQorPerson::SetSex(const QString& text)
{
    sex_ = text;
    return true;
}

bool CQorPerson::SetDateOfBirth(const TDateTime& value)
{
    dateOfBirth_ = value;
    return true;
}

bool CQorPerson::SetHeight(int centimetres)
{
    height_ = centimetres;
    return true;
}

bool CQorPerson::SetWeight(int grams)
{
    weight_ = grams;
    return true;
}

bool CQorPerson::SetAdditionalInfo(const QString& text)
{
    additionalInfo_ = text;
    return true;
}

bool CQorPerson::SetCreated(const TDateTime& value)
{
    created_ = value;
    return true;
}

bool CQorPerson::SetImportID(const QString& text)
{
    importID_ = text;
    return true;
}

bool CQorPerson::SetCustomID(const QString& text)
{
    customID_ = text;
    return true;
}

bool CQorPerson::CopyData(const CQorPerson& other)
{
    lastName_ = other.lastName_;
    firstName_ = other.firstName_;
    streetAddress_ = other.streetAddress_;
    postCode_ = other.postCode_;
    town_ = other.town_;
    country_ = other.country_;
    phone_ = other.phone_;
    email_ = other.email_;
    sex_ = other.sex_;
    dateOfBirth_ = other.dateOfBirth_;
    height_ = other.height_;
    weight_ = other.weight_;
    additionalInfo_ = other.additionalInfo_;
    created_ = other.created_;
    customID_ = other.customID_;
    return true;
}
