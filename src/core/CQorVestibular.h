#pragma once

#include "core/QorTypes.h"

#include <QString>

class CQorPerson;

// The vestibular (dizziness and balance) history questionnaire of one person (a row of table
// PersonVestibular).
// Yes/no questions are answer codes: 0 not answered (neither or both boxes ticked), 1 yes, 2 no.
// The flag texts hold one character per check box, "1" ticked and "0" not, in the order listed.
// ID is -1 while not stored. The person link is not owned.
// AccompanyDizziness: vertigo, change in vision, headaches, nausea, ringing or other noises in the
// ear, numbness or weakness in face, arms or legs.
class CQorVestibular {
public:
    explicit CQorVestibular(CQorPerson* person = nullptr) : person_(person) {}
    CQorVestibular(const CQorVestibular&) = default;
    CQorVestibular& operator=(const CQorVestibular&) = default;
    ~CQorVestibular() = default;

    // Field by field, the person link included.
    bool operator==(const CQorVestibular&) const = default;

    void SetID(int id) { id_ = id; }
    void SetOccupation(const QString& text) { occupation_ = text; }
    void SetPrimaryPhysic(const QString& text) { primaryPhysic_ = text; }
    void SetRefPhysic(const QString& text) { refPhysic_ = text; }
    void SetCreated(const TDateTime& value) { created_ = value; }
    void SetDizziness(int value) { dizziness_ = value; }
    void SetProblemStart(const QString& text) { problemStart_ = text; }
    void SetSymptomsOccur(const QString& text) { symptomsOccur_ = text; }
    void SetSymptomsLast(const QString& text) { symptomsLast_ = text; }
    void SetAccompanyDizziness(const QString& text) { accompanyDizziness_ = text; }
    void SetExpDizziness(const QString& text) { expDizziness_ = text; }
    void SetSymptOccurPartTimes(int value) { symptOccurPartTimes_ = value; }
    void SetSymptOccurWhatCircumstanses(const QString& text) { symptOccurWhatCircumstanses_ = text; }
    void SetSymptImpPartTimes(int value) { symptImpPartTimes_ = value; }
    void SetSymptImpWhatCircumstanses(const QString& text) { symptImpWhatCircumstanses_ = text; }
    void SetDescribeSymptoms(const QString& text) { describeSymptoms_ = text; }
    void SetUnsteadiness(int value) { unsteadiness_ = value; }
    void SetUnsteadinessDescribe(const QString& text) { unsteadinessDescribe_ = text; }
    void SetPerson(CQorPerson* person) { person_ = person; }

    int GetID() const { return id_; }
    const QString& GetOccupation() const { return occupation_; }
    const QString& GetPrimaryPhysic() const { return primaryPhysic_; }
    const QString& GetRefPhysic() const { return refPhysic_; }
    TDateTime GetCreated() const { return created_; }
    int GetDizziness() const { return dizziness_; }
    const QString& GetProblemStart() const { return problemStart_; }
    const QString& GetSymptomsOccur() const { return symptomsOccur_; }
    const QString& GetSymptomsLast() const { return symptomsLast_; }
    const QString& GetAccompanyDizziness() const { return accompanyDizziness_; }
    const QString& GetExpDizziness() const { return expDizziness_; }
    int GetSymptOccurPartTimes() const { return symptOccurPartTimes_; }
    const QString& GetSymptOccurWhatCircumstanses() const { return symptOccurWhatCircumstanses_; }
    int GetSymptImpPartTimes() const { return symptImpPartTimes_; }
    const QString& GetSymptImpWhatCircumstanses() const { return symptImpWhatCircumstanses_; }
    const QString& GetDescribeSymptoms() const { return describeSymptoms_; }
    int GetUnsteadiness() const { return unsteadiness_; }
    const QString& GetUnsteadinessDescribe() const { return unsteadinessDescribe_; }
    CQorPerson* GetPerson() const { return person_; }

private:
    int id_ = -1;
    QString occupation_;
    QString primaryPhysic_;
    QString refPhysic_;
    TDateTime created_ = 0.0;
    int dizziness_ = 0;
    QString problemStart_;
    QString symptomsOccur_;
    QString symptomsLast_;
    QString accompanyDizziness_;
    QString expDizziness_;
    int symptOccurPartTimes_ = 0;
    QString symptOccurWhatCircumstanses_;
    int symptImpPartTimes_ = 0;
    QString symptImpWhatCircumstanses_;
    QString describeSymptoms_;
    int unsteadiness_ = 0;
    QString unsteadinessDescribe_;
    CQorPerson* person_ = nullptr;
};
