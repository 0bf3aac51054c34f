// The vestibular history questionnaire: every answer in its column and the update that stamps the
// current date.
#include "MapperTestSupport.h"

#include "core/CQorPerson.h"
#include "database/mappers/CQorBVestibularDataCtrl.h"

namespace {

const char kCreateText[] =
    "CREATE TABLE PersonVestibular ( ID integer primary key not null, PersonID integer, Occupation varchar(50), "
    "PrimaryPhysic varchar(75), RefPhysic varchar(75), Created double, Dizziness integer, ProblemStart varchar(75), "
    "SymptomsOccur varchar(75), SymptomsLast varchar(75), AccompanyDizziness varchar(6), ExpDizziness varchar(50), "
    "SymptOccurPartTimes integer, SymptOccurWhatCircumstanses varchar(75), SymptImpPartTimes integer, "
    "SymptImpWhatCircumstanses varchar(75), DescribeSymptoms varchar(75), Unsteadiness integer, UnsteadinessDescribe "
    "varchar(75))";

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

class CQorBVestibularDataCtrlTest : public MapperTest {
protected:
    void SetUp() override
    {
        MapperTest::SetUp();
        person_.SetID(51);
        mapper_ = std::make_unique<CQorBVestibularDataCtrl>(db_.get());
    }

    CQorVestibular Loaded()
    {
        CQorBVestibularDataCtrl::VestibularCache cache;
        EXPECT_TRUE(mapper_->LoadForPerson(&person_, cache));
        return cache.count(&person_) ? cache.at(&person_) : CQorVestibular();
    }

    CQorPerson person_;
    std::unique_ptr<CQorBVestibularDataCtrl> mapper_;
};

TEST_F(CQorBVestibularDataCtrlTest, CreatesItsTableWithTheExactText)
{
    EXPECT_EQ(QByteArray(CQorBVestibularDataCtrl::kCreateTable), QByteArray(kCreateText));
    EXPECT_EQ(StoredCreateText(QStringLiteral("PersonVestibular")).toUtf8(), QByteArray(kCreateText));
}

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
