// The vestibular history questionnaire: every answer in its column and the update that stamps the
// current date.
#include "QuestionnaireTestSupport.h"

#include "database/mappers/CQorBVestibularDataCtrl.h"

namespace {

CQorVestibular Filled(CQorPerson* person)
{
    CQorVestibular v(person);
    v.SetOccupation(QStringLiteral("carpenter"));
    v.SetPrimaryPhysic(QStringLiteral("Dr. Aho"));
    v.SetRefPhysic(QStringLiteral("Dr. Berg"));
    v.SetDizziness(1);
    v.SetProblemStart(QStringLiteral("last spring"));
    v.SetSymptomsOccur(QStringLiteral("daily"));
    v.SetSymptomsLast(QStringLiteral("minutes"));
    v.SetAccompanyDizziness(QStringLiteral("101001"));
    v.SetExpDizziness(QStringLiteral("weekly"));
    v.SetSymptOccurPartTimes(2);
    v.SetSymptOccurWhatCircumstanses(QStringLiteral("standing up"));
    v.SetSymptImpPartTimes(1);
    v.SetSymptImpWhatCircumstanses(QStringLiteral("lying down"));
    v.SetDescribeSymptoms(QStringLiteral("spinning"));
    v.SetUnsteadiness(2);
    v.SetUnsteadinessDescribe(QStringLiteral("on stairs"));
    return v;
}

using CQorBVestibularDataCtrlTest = QuestionnaireTest<CQorBVestibularDataCtrl, CQorVestibular, 51>;

TEST_F(CQorBVestibularDataCtrlTest, EveryAnswerRoundTripsInItsColumn)
{
    CQorVestibular record = Filled(&person_);
    ASSERT_TRUE(mapper_->Insert(&record));
    EXPECT_EQ(Loaded(), record);
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM PersonVestibular WHERE PersonID = 51 AND Created = "
                                      "45356.4375 AND Dizziness = 1 AND SymptOccurPartTimes = 2 AND "
                                      "SymptImpPartTimes = 1 AND Unsteadiness = 2 AND "
                                      "SymptOccurWhatCircumstanses = 'standing up' AND "
                                      "UnsteadinessDescribe = 'on stairs'")),
              1);
}

TEST_F(CQorBVestibularDataCtrlTest, TextsLongerThanDeclaredAreKeptWhole)
{
    CQorVestibular record = Filled(&person_);
    record.SetAccompanyDizziness(QStringLiteral("1010010110"));
    ASSERT_TRUE(mapper_->Insert(&record));
    EXPECT_EQ(Loaded().GetAccompanyDizziness(), QStringLiteral("1010010110"));
}

TEST_F(CQorBVestibularDataCtrlTest, UpdateRewritesTheRowAndStampsTheCurrentDate)
{
    CQorVestibular record = Filled(&person_);
    record.SetCreated(40000.0);
    ASSERT_TRUE(mapper_->Insert(&record));
    CQorVestibular other = Filled(&person_);
    ASSERT_TRUE(mapper_->Insert(&other));

    record.SetOccupation(QStringLiteral("retired"));
    record.SetUnsteadiness(1);
    record.SetUnsteadinessDescribe(QString());
    ASSERT_TRUE(mapper_->Update(&record));
    EXPECT_EQ(record.GetID(), 1);
    EXPECT_DOUBLE_EQ(record.GetCreated(), kNow);
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM PersonVestibular WHERE ID = 1 AND Occupation = "
                                      "'retired' AND Unsteadiness = 1 AND UnsteadinessDescribe = '' AND "
                                      "RefPhysic = 'Dr. Berg' AND Created = 45356.4375")),
              1);
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT Unsteadiness FROM PersonVestibular WHERE ID = 2")), 2);
}

}  // namespace
