#include "database/CNormativePerformanceDataCtrl.h"
#include "database/CNormativePersonDataCtrl.h"

#include "DatabaseTestSupport.h"
#include "core/CQorNormativeGroup.h"
#include "platform/ScriptedPrompts.h"
#include "support/TempDir.h"

namespace {

// The performance table as older databases have it, before PersonAge.
const char kOldPerformanceTable[] =
    "CREATE TABLE BalanceNormativePerformances ( ID integer primary key not null, PersonID integer, "
    "MeasurementTime integer, ExecuteNumber integer, ExecuteCount integer, SamplingRate integer, "
    "TraceLength double, C95Area double, STDVelocity double, LWeightDist double, RWeightDist double, "
    "XMin double, XMax double, XMean double, XSTDev double, YMin double, YMax double, YMean double, "
    "YSTDev double, PerformanceType text, RQ integer);";

CQorNormativePerformance Performance(CQorNormativePerson* owner, double base, int age)
{
    CQorNormativePerformance p(owner);
    p.SetMeasurementTime(30);
    p.SetExecuteNumber(1);
    p.SetExecuteCount(2);
    p.SetSamplingRate(100);
    p.SetTraceLength(base + 0.5);
    p.SetC95Area(base + 1.5);
    p.SetSTDVelocity(base + 2.5);
    p.SetLWeightDist(base + 3.5);
    p.SetRWeightDist(base + 4.5);
    p.SetXMin(base + 5.5);
    p.SetXMax(base + 6.5);
    p.SetXMean(base + 7.5);
    p.SetXSTDev(base + 8.5);
    p.SetYMin(base + 9.5);
    p.SetYMax(base + 10.5);
    p.SetYMean(base + 11.5);
    p.SetYSTDev(base + 12.5);
    p.SetPerformanceType(QStringLiteral("SILMÄT KIINNI"));
    p.SetRQ(117);
    p.SetPersonAge(age);
    return p;
}

class CNormativePerformanceDataCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousPrompts_ = SetPrompts(std::unique_ptr<Prompts>(prompts_ = new ScriptedPrompts));
        db_ = OpenTestDatabase(dir_.file("normative.s3db"));
        person_.SetID(5);
    }
    void TearDown() override
    {
        db_.reset();
        SetPrompts(std::move(previousPrompts_));
    }

    // The person's performances as stored, read into a fresh copy of the person.
    std::unique_ptr<CQorNormativePerson> Loaded(CNormativePerformanceDataCtrl& mapper)
    {
        auto person = std::make_unique<CQorNormativePerson>(person_);
        EXPECT_TRUE(mapper.LoadPerformances(person.get()));
        return person;
    }

    TempDir dir_;
    ScriptedPrompts* prompts_ = nullptr;
    std::unique_ptr<Prompts> previousPrompts_;
    std::unique_ptr<CQorDatabase_SQLite> db_;
    CQorNormativeGroup group_;
    CQorNormativePerson person_{&group_};
};

}  // namespace

TEST_F(CNormativePerformanceDataCtrlTest, InsertedPerformanceReadsBackFieldForField)
{
    CNormativePerformanceDataCtrl mapper(db_.get());
    CQorNormativePerformance written = Performance(&person_, 10.0, 67);
    ASSERT_TRUE(mapper.Insert(&written));
    EXPECT_EQ(written.GetID(), 1);
    const auto person = Loaded(mapper);
    ASSERT_EQ(person->GetPerformanceCount(), 1u);
    const CQorNormativePerformance& read = person->GetPerformances().front();
    EXPECT_EQ(read.GetOwner(), person.get());
    EXPECT_EQ(read.GetID(), 1);
    EXPECT_EQ(read.GetMeasurementTime(), 30);
    EXPECT_EQ(read.GetExecuteNumber(), 1);
    EXPECT_EQ(read.GetExecuteCount(), 2);
    EXPECT_EQ(read.GetSamplingRate(), 100);
    const double values[] = {read.GetTraceLength(), read.GetC95Area(), read.GetSTDVelocity(), read.GetLWeightDist(),
                             read.GetRWeightDist(), read.GetXMin(), read.GetXMax(), read.GetXMean(),
                             read.GetXSTDev(), read.GetYMin(), read.GetYMax(), read.GetYMean(), read.GetYSTDev()};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(values[i], 10.5 + i) << "value " << i;
    EXPECT_EQ(read.GetPerformanceType(), QStringLiteral("SILMÄT KIINNI"));
    EXPECT_EQ(read.GetRQ(), 117);
    EXPECT_EQ(read.GetPersonAge(), 67);
}

TEST_F(CNormativePerformanceDataCtrlTest, OldTableGetsPersonAgeOnceAndOldRowsReadAsZero)
{
    ASSERT_TRUE(ExecSql(*db_, kOldPerformanceTable));
    ASSERT_TRUE(ExecSql(*db_, "INSERT INTO BalanceNormativePerformances (ID, PersonID, C95Area, PerformanceType, RQ) "
                              "VALUES (1, 5, 250.5, 'EYES OPEN', 0);"));
    CNormativePerformanceDataCtrl mapper(db_.get());

    // Before the upgrade the column is not there at all.
    const auto before = Loaded(mapper);
    ASSERT_EQ(before->GetPerformanceCount(), 1u);
    EXPECT_EQ(before->GetPerformances().front().GetPersonAge(), 0);
    EXPECT_EQ(before->GetPerformances().front().GetC95Area(), 250.5);

    EXPECT_FALSE(mapper.AddPersonAgeColumn());
    EXPECT_TRUE(mapper.AddPersonAgeColumn());
    EXPECT_TRUE(prompts_->shown().empty());

    CQorNormativePerformance aged = Performance(&person_, 0.0, 71);
    ASSERT_TRUE(mapper.Insert(&aged));
    EXPECT_EQ(aged.GetID(), 2);
    const auto after = Loaded(mapper);
    ASSERT_EQ(after->GetPerformanceCount(), 2u);
    EXPECT_EQ(after->GetPerformances()[0].GetPersonAge(), 0);  // NULL in a row from before
    EXPECT_EQ(after->GetPerformances()[1].GetPersonAge(), 71);
}

TEST_F(CNormativePerformanceDataCtrlTest, PerformancesLoadPerPersonInRowOrder)
{
    CNormativePerformanceDataCtrl mapper(db_.get());
    CQorNormativePerson other(&group_);
    other.SetID(6);
    for (int i = 0; i < 3; ++i) {
        CQorNormativePerformance mine = Performance(&person_, 100.0 * i, 20 + i);
        CQorNormativePerformance theirs = Performance(&other, 0.0, 99);
        ASSERT_TRUE(mapper.Insert(&mine));
        ASSERT_TRUE(mapper.Insert(&theirs));
    }
    const auto person = Loaded(mapper);
    ASSERT_EQ(person->GetPerformanceCount(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(person->GetPerformances()[i].GetPersonAge(), 20 + i);
}

TEST_F(CNormativePerformanceDataCtrlTest, PerformanceWithoutOwnerIsNotStored)
{
    CNormativePerformanceDataCtrl mapper(db_.get());
    CQorNormativePerformance orphan = Performance(nullptr, 0.0, 30);
    EXPECT_FALSE(mapper.Insert(&orphan));
    EXPECT_EQ(orphan.GetID(), -1);
    EXPECT_EQ(QueryInt(*db_, "SELECT COUNT(*) FROM BalanceNormativePerformances"), 0);
    // Single performances are never changed or removed one by one.
    CQorNormativePerformance any = Performance(&person_, 0.0, 30);
    EXPECT_TRUE(mapper.Update(&any));
    EXPECT_TRUE(mapper.Delete(&any));
}

TEST_F(CNormativePerformanceDataCtrlTest, DeletingAPersonLeavesItsPerformances)
{
    CNormativePersonDataCtrl persons(db_.get());
    CNormativePerformanceDataCtrl performances(db_.get());
    group_.SetID(1);
    CQorNormativePerson person(&group_);
    ASSERT_TRUE(persons.Insert(&person));
    CQorNormativePerformance p = Performance(&person, 0.0, 40);
    ASSERT_TRUE(performances.Insert(&p));
    ASSERT_TRUE(persons.Delete(&person));
    EXPECT_EQ(QueryInt(*db_, "SELECT COUNT(*) FROM BalanceNormativePersons"), 0);
    EXPECT_EQ(QueryInt(*db_, "SELECT COUNT(*) FROM BalanceNormativePerformances"), 1);
    ASSERT_TRUE(performances.DeleteAll());
    EXPECT_EQ(QueryInt(*db_, "SELECT COUNT(*) FROM BalanceNormativePerformances"), 0);
}
