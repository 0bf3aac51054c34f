#include "core/CQorDizziness.h"
#include "core/CQorMedical.h"
#include "core/CQorPerson.h"
#include "core/CQorVestibular.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

std::vector<int> medicalCodes(const CQorMedical& m)
{
    return {m.GetMedication(), m.GetTreatedBloodPressure(), m.GetHighFever(), m.GetEarProblems(),
            m.GetEarSurgery(), m.GetHeadNeckTrauma(), m.GetKnocked(), m.GetSeenPhysician(),
            m.GetTreatMedical(), m.GetVisionProblems()};
}

std::vector<QString> medicalTexts(const CQorMedical& m)
{
    return {m.GetMedicationList(), m.GetMedicationCondition(), m.GetDescribePressure(),
            m.GetDescribeHighFever(), m.GetFeverWhen(), m.GetEarReason(), m.GetEarPhysician(),
            m.GetDescribeEar(), m.GetSymptomsEar(), m.GetExpChronic(), m.GetDescribeChronic(),
            m.GetDescribeTrauma(), m.GetPhysicianReason(), m.GetDescribeTreat(), m.GetDescribeVision(),
            m.GetExaminerNotes()};
}

std::vector<int> vestibularCodes(const CQorVestibular& v)
{
    return {v.GetDizziness(), v.GetSymptOccurPartTimes(), v.GetSymptImpPartTimes(), v.GetUnsteadiness()};
}

std::vector<QString> vestibularTexts(const CQorVestibular& v)
{
    return {v.GetOccupation(), v.GetPrimaryPhysic(), v.GetRefPhysic(), v.GetProblemStart(),
            v.GetSymptomsOccur(), v.GetSymptomsLast(), v.GetAccompanyDizziness(), v.GetExpDizziness(),
            v.GetSymptOccurWhatCircumstanses(), v.GetSymptImpWhatCircumstanses(), v.GetDescribeSymptoms(),
            v.GetUnsteadinessDescribe()};
}

CQorMedical filledMedical(CQorPerson* person)
{
    CQorMedical m(person);
    m.SetID(5);
    m.SetCreated(45000.5);
    m.SetMedication(1);
    m.SetMedicationList("t1");
    m.SetMedicationCondition("t2");
    m.SetTreatedBloodPressure(2);
    m.SetDescribePressure("t3");
    m.SetHighFever(1);
    m.SetDescribeHighFever("t4");
    m.SetFeverWhen("t5");
    m.SetEarProblems(2);
    m.SetEarReason("t6");
    m.SetEarPhysician("t7");
    m.SetEarSurgery(1);
    m.SetDescribeEar("t8");
    m.SetSymptomsEar("10");
    m.SetExpChronic("0101");
    m.SetDescribeChronic("t9");
    m.SetHeadNeckTrauma(2);
    m.SetDescribeTrauma("t10");
    m.SetKnocked(1);
    m.SetSeenPhysician(2);
    m.SetPhysicianReason("t11");
    m.SetTreatMedical(1);
    m.SetDescribeTreat("t12");
    m.SetVisionProblems(2);
    m.SetDescribeVision("t13");
    m.SetExaminerNotes("t14");
    return m;
}

CQorVestibular filledVestibular(CQorPerson* person)
{
    CQorVestibular v(person);
    v.SetID(6);
    v.SetOccupation("t1");
    v.SetPrimaryPhysic("t2");
    v.SetRefPhysic("t3");
    v.SetCreated(45001.0);
    v.SetDizziness(1);
    v.SetProblemStart("t4");
    v.SetSymptomsOccur("t5");
    v.SetSymptomsLast("t6");
    v.SetAccompanyDizziness("101010");
    v.SetExpDizziness("t7");
    v.SetSymptOccurPartTimes(2);
    v.SetSymptOccurWhatCircumstanses("t8");
    v.SetSymptImpPartTimes(1);
    v.SetSymptImpWhatCircumstanses("t9");
    v.SetDescribeSymptoms("t10");
    v.SetUnsteadiness(2);
    v.SetUnsteadinessDescribe("t11");
    return v;
}

bool allEmpty(const std::vector<QString>& texts)
{
    return std::all_of(texts.begin(), texts.end(), [](const QString& t) { return t.isEmpty(); });
}

}  // namespace

TEST(QuestionnaireRecords, NewMedicalAndVestibularAreBlank)
{
    CQorPerson person;
    for (const CQorMedical& m : {CQorMedical(), CQorMedical(&person)}) {
        EXPECT_EQ(m.GetID(), -1);
        EXPECT_EQ(m.GetCreated(), 0.0);
        EXPECT_EQ(medicalCodes(m), std::vector<int>(10, 0));
        EXPECT_TRUE(allEmpty(medicalTexts(m)));
    }
    EXPECT_EQ(CQorMedical().GetPerson(), nullptr);
    EXPECT_EQ(CQorMedical(&person).GetPerson(), &person);

    const CQorVestibular v(&person);
    EXPECT_EQ(v.GetID(), -1);
    EXPECT_EQ(v.GetCreated(), 0.0);
    EXPECT_EQ(v.GetPerson(), &person);
    EXPECT_EQ(vestibularCodes(v), std::vector<int>(4, 0));
    EXPECT_TRUE(allEmpty(vestibularTexts(v)));
}

TEST(QuestionnaireRecords, EverySetterReachesItsOwnField)
{
    CQorPerson person;
    const CQorMedical m = filledMedical(&person);
    EXPECT_EQ(medicalCodes(m), (std::vector<int>{1, 2, 1, 2, 1, 2, 1, 2, 1, 2}));
    EXPECT_EQ(medicalTexts(m), (std::vector<QString>{"t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8", "10",
                                                      "0101", "t9", "t10", "t11", "t12", "t13", "t14"}));
    const CQorVestibular v = filledVestibular(&person);
    EXPECT_EQ(vestibularCodes(v), (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(vestibularTexts(v), (std::vector<QString>{"t1", "t2", "t3", "t4", "t5", "t6", "101010", "t7",
                                                         "t8", "t9", "t10", "t11"}));
}

TEST(QuestionnaireRecords, CopiesCompareEqualAndNameTheSamePerson)
{
    CQorPerson person;
    const CQorMedical medical = filledMedical(&person);
    const CQorMedical medicalCopy(medical);
    EXPECT_EQ(medicalCopy, medical);
    EXPECT_EQ(medicalCopy.GetPerson(), &person);

    const CQorVestibular vestibular = filledVestibular(&person);
    const CQorVestibular vestibularCopy(vestibular);
    EXPECT_EQ(vestibularCopy, vestibular);
    EXPECT_EQ(vestibularCopy.GetPerson(), &person);

    CQorDizziness dizziness(&person);
    dizziness.SetID(2);
    dizziness.SetCreated(45002.0);
    dizziness.SetData({1, 2, 3, 0});
    CQorDizziness dizzinessCopy(dizziness);
    EXPECT_EQ(dizzinessCopy, dizziness);
    EXPECT_EQ(dizzinessCopy.GetPerson(), &person);
    dizzinessCopy.SetData({});
    EXPECT_EQ(dizziness.GetData().size(), 4u);

    CQorMedical changed(medical);
    changed.SetExpChronic("1111");
    EXPECT_FALSE(changed == medical);
}

TEST(QuestionnaireRecords, DizzinessAnswers)
{
    CQorPerson person;
    CQorDizziness dizziness(&person);
    EXPECT_EQ(dizziness.GetID(), -1);
    EXPECT_EQ(dizziness.GetCreated(), 0.0);
    EXPECT_EQ(dizziness.GetPerson(), &person);
    EXPECT_TRUE(dizziness.GetData().empty());

    std::vector<std::int32_t> answers(CQorDizziness::ItemCount);
    for (int i = 0; i < CQorDizziness::ItemCount; ++i)
        answers[static_cast<std::size_t>(i)] = i % 4;
    dizziness.SetData(answers);
    EXPECT_EQ(dizziness.GetData(), answers);
    dizziness.SetData({});
    EXPECT_TRUE(dizziness.GetData().empty());

    const CQorDizziness blank;
    EXPECT_EQ(blank.GetID(), -1);
    EXPECT_EQ(blank.GetPerson(), nullptr);
    EXPECT_EQ(blank.GetData(), std::vector<std::int32_t>(CQorDizziness::ItemCount, 0));
}
