#include "core/CQorNormativePerson.h"

#include "core/CQorPerson.h"

CQorNormativePerson::CQorNormativePerson(const CQorPerson& person, CQorNormativeGroup* group)
    : group_(group)
    , sex_(person.GetSex())
    , dateOfBirth_(person.GetDateOfBirth())
    , height_(person.GetHeight())
    , weight_(person.GetWeight())
    , additionalInfo_(person.GetAdditionalInfo())
{
}

CQorNormativePerson::CQorNormativePerson(const CQorNormativePerson& other)
    : group_(other.group_)
    , id_(other.id_)
    , sex_(other.sex_)
    , dateOfBirth_(other.dateOfBirth_)
    , height_(other.height_)
    , weight_(other.weight_)
    , additionalInfo_(other.additionalInfo_)
    , created_(other.created_)
    , performances_(other.performances_)
{
}

CQorNormativePerson& CQorNormativePerson::operator=(const CQorNormativePerson& other)
{
    if (this != &other) {
        group_ = other.group_;
        id_ = other.id_;
        sex_ = other.sex_;
        dateOfBirth_ = other.dateOfBirth_;
        height_ = other.height_;
        weight_ = other.weight_;
        additionalInfo_ = other.additionalInfo_;
        created_ = other.created_;
        performances_ = other.performances_;
        cursor_ = NoWalk;
    }
    return *this;
}

bool CQorNormativePerson::SetGroup(CQorNormativeGroup* group)
{
    group_ = group;
    return true;
}

bool CQorNormativePerson::SetID(int id)
{
    id_ = id;
    return true;
}

bool CQorNormativePerson::SetSex(const QString& text)
{
    sex_ = text;
    return true;
}

bool CQorNormativePerson::SetDateOfBirth(const TDateTime& value)
{
    dateOfBirth_ = value;
    return true;
}

bool CQorNormativePerson::SetHeight(int centimetres)
{
    height_ = centimetres;
    return true;
}

bool CQorNormativePerson::SetWeight(int grams)
{
    weight_ = grams;
    return true;
}

bool CQorNormativePerson::SetAdditionalInfo(const QString& text)
{
    additionalInfo_ = text;
    return true;
}

bool CQorNormativePerson::SetCreated(const TDateTime& value)
{
    created_ = value;
    return true;
}

CQorNormativePerformance* CQorNormativePerson::AddPerformance(const CQorNormativePerformance& performance)
{
    performances_.push_back(performance);
    return &performances_.back();
}

CQorNormativePerformance* CQorNormativePerson::GetFirstPerformance()
{
    if (performances_.empty())
        return nullptr;
    cursor_ = 0;
    return &performances_[cursor_++];
}

CQorNormativePerformance* CQorNormativePerson::GetNextPerformance()
{
    if (cursor_ >= performances_.size())
        return nullptr;
    return &performances_[cursor_++];
}
