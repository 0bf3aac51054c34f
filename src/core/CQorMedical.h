#pragma once

#include "core/QorTypes.h"

#include <QString>

class CQorPerson;

// The medical history questionnaire of one person (a row of table PersonMedical).
// Yes/no questions are answer codes: 0 not answered (neither or both boxes ticked), 1 yes, 2 no.
// The flag texts hold one character per check box, "1" ticked and "0" not, in the order listed.
// ID is -1 while not stored. The person link is not owned.
// SymptomsEar: drainage, pain. ExpChronic: chronic dizziness, nausea, headaches, allergies.
class CQorMedical {
public:
    CQorMedical() = default;
    explicit CQorMedical(CQorPerson* person) : person_(person) {}
    CQorMedical(const CQorMedical&) = default;
    CQorMedical& operator=(const CQorMedical&) = default;
    ~CQorMedical() = default;

    // Field by field, the person link included.
    bool operator==(const CQorMedical&) const = default;

    void SetID(int id) { id_ = id; }
    void SetCreated(const TDateTime& value) { created_ = value; }
    void SetMedication(int value) { medication_ = value; }
    void SetMedicationList(const QString& text) { medicationList_ = text; }
    void SetMedicationCondition(const QString& text) { medicationCondition_ = text; }
    void SetTreatedBloodPressure(int value) { treatedBloodPressure_ = value; }
    void SetDescribePressure(const QString& text) { describePressure_ = text; }
    void SetHighFever(int value) { highFever_ = value; }
    void SetDescribeHighFever(const QString& text) { describeHighFever_ = text; }
    void SetFeverWhen(const QString& text) { feverWhen_ = text; }
    void SetEarProblems(int value) { earProblems_ = value; }
    void SetEarReason(const QString& text) { earReason_ = text; }
    void SetEarPhysician(const QString& text) { earPhysician_ = text; }
    void SetEarSurgery(int value) { earSurgery_ = value; }
    void SetDescribeEar(const QString& text) { describeEar_ = text; }
    void SetSymptomsEar(const QString& text) { symptomsEar_ = text; }
    void SetExpChronic(const QString& text) { expChronic_ = text; }
    void SetDescribeChronic(const QString& text) { describeChronic_ = text; }
    void SetHeadNeckTrauma(int value) { headNeckTrauma_ = value; }
    void SetDescribeTrauma(const QString& text) { describeTrauma_ = text; }
    void SetKnocked(int value) { knocked_ = value; }
    void SetSeenPhysician(int value) { seenPhysician_ = value; }
    void SetPhysicianReason(const QString& text) { physicianReason_ = text; }
    void SetTreatMedical(int value) { treatMedical_ = value; }
    void SetDescribeTreat(const QString& text) { describeTreat_ = text; }
    void SetVisionProblems(int value) { visionProblems_ = value; }
    void SetDescribeVision(const QString& text) { describeVision_ = text; }
    void SetExaminerNotes(const QString& text) { examinerNotes_ = text; }
    void SetPerson(CQorPerson* person) { person_ = person; }

    int GetID() const { return id_; }
    TDateTime GetCreated() const { return created_; }
    int GetMedication() const { return medication_; }
    const QString& GetMedicationList() const { return medicationList_; }
    const QString& GetMedicationCondition() const { return medicationCondition_; }
    int GetTreatedBloodPressure() const { return treatedBloodPressure_; }
    const QString& GetDescribePressure() const { return describePressure_; }
    int GetHighFever() const { return highFever_; }
    const QString& GetDescribeHighFever() const { return describeHighFever_; }
    const QString& GetFeverWhen() const { return feverWhen_; }
    int GetEarProblems() const { return earProblems_; }
    const QString& GetEarReason() const { return earReason_; }
    const QString& GetEarPhysician() const { return earPhysician_; }
    int GetEarSurgery() const { return earSurgery_; }
    const QString& GetDescribeEar() const { return describeEar_; }
    const QString& GetSymptomsEar() const { return symptomsEar_; }
    const QString& GetExpChronic() const { return expChronic_; }
    const QString& GetDescribeChronic() const { return describeChronic_; }
    int GetHeadNeckTrauma() const { return headNeckTrauma_; }
    const QString& GetDescribeTrauma() const { return describeTrauma_; }
    int GetKnocked() const { return knocked_; }
    int GetSeenPhysician() const { return seenPhysician_; }
    const QString& GetPhysicianReason() const { return physicianReason_; }
    int GetTreatMedical() const { return treatMedical_; }
    const QString& GetDescribeTreat() const { return describeTreat_; }
    int GetVisionProblems() const { return visionProblems_; }
    const QString& GetDescribeVision() const { return describeVision_; }
    const QString& GetExaminerNotes() const { return examinerNotes_; }
    CQorPerson* GetPerson() const { return person_; }

private:
    int id_ = -1;
    TDateTime created_ = 0.0;
    int medication_ = 0;
    QString medicationList_;
    QString medicationCondition_;
    int treatedBloodPressure_ = 0;
    QString describePressure_;
    int highFever_ = 0;
    QString describeHighFever_;
    QString feverWhen_;
    int earProblems_ = 0;
    QString earReason_;
    QString earPhysician_;
    int earSurgery_ = 0;
    QString describeEar_;
    QString symptomsEar_;
    QString expChronic_;
    QString describeChronic_;
    int headNeckTrauma_ = 0;
    QString describeTrauma_;
    int knocked_ = 0;
    int seenPhysician_ = 0;
    QString physicianReason_;
    int treatMedical_ = 0;
    QString describeTreat_;
    int visionProblems_ = 0;
    QString describeVision_;
    QString examinerNotes_;
    CQorPerson* person_ = nullptr;
};
