#include "MapperTestSupport.h"

#include "database/mappers/CQorBProtocolDataCtrl.h"

namespace {

class CQorBProtocolDataCtrlTest : public MapperTest {
protected:
    void SetUp() override
    {
        MapperTest::SetUp();
        protocols_ = std::make_unique<CQorBProtocolDataCtrl>(db_.get());
    }
    void TearDown() override
    {
        protocols_.reset();
        MapperTest::TearDown();
    }

    static CQorBProtocol MakeProtocol(const QString& name, int frequency = 200)
    {
        CQorBProtocol protocol;
        protocol.SetName(name);
        protocol.SetDescription(QStringLiteral("Seisten, silmät auki"));
        protocol.SetAuthor(QStringLiteral("QOR"));
        protocol.SetSampleFrequency(frequency);
        protocol.SetMeasureTime(30);
        protocol.SetAverageFactor(4);
        protocol.SetHasBPerfs(true);
        protocol.SetLimitData(true);
        protocol.SetLimitDataBeginning(1000);
        protocol.SetLimitDataEnd(29000);
        return protocol;
    }

    std::unique_ptr<CQorBProtocolDataCtrl> protocols_;
};

TEST_F(CQorBProtocolDataCtrlTest, InsertGivesTheNextIdAndTheTimeAndLoadsBackEveryField)
{
    ASSERT_TRUE(Exec("INSERT INTO BalanceProtocols (ID, Name) VALUES (7, 'Old')"));
    CQorBProtocol protocol = MakeProtocol(QStringLiteral("Romberg"));
    protocol.SetID(99);
    ASSERT_TRUE(protocols_->Insert(&protocol));
    EXPECT_EQ(protocol.GetID(), 8);
    EXPECT_DOUBLE_EQ(protocol.GetCreated(), kNow);

    ProtocolCache cache;
    ASSERT_TRUE(protocols_->LoadAll(cache));
    ASSERT_EQ(cache.count(8), 1u);
    const CQorBProtocol& loaded = cache.at(8);
    EXPECT_EQ(loaded.GetName(), QStringLiteral("Romberg"));
    EXPECT_EQ(loaded.GetDescription(), QStringLiteral("Seisten, silmät auki"));
    EXPECT_EQ(loaded.GetAuthor(), QStringLiteral("QOR"));
    EXPECT_EQ(loaded.GetSampleFrequency(), 200);
    EXPECT_EQ(loaded.GetMeasureTime(), 30);
    EXPECT_EQ(loaded.GetAverageFactor(), 4);
    EXPECT_TRUE(loaded.GetHasBPerfs());
    EXPECT_TRUE(loaded.GetLimitData());
    EXPECT_EQ(loaded.GetLimitDataBeginning(), 1000);
    EXPECT_EQ(loaded.GetLimitDataEnd(), 29000);
    EXPECT_DOUBLE_EQ(loaded.GetCreated(), kNow);
}

TEST_F(CQorBProtocolDataCtrlTest, InsertIntoAnEmptyTableGivesIdOne)
{
    CQorBProtocol protocol = MakeProtocol(QStringLiteral("A"));
    ASSERT_TRUE(protocols_->Insert(&protocol));
    EXPECT_EQ(protocol.GetID(), 1);
}

TEST_F(CQorBProtocolDataCtrlTest, LoadAllOfAnEmptyTableLeavesTheCache)
{
    ProtocolCache cache;
    cache[3] = MakeProtocol(QStringLiteral("cached"));
    ASSERT_TRUE(protocols_->LoadAll(cache));
    ASSERT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.at(3).GetName(), QStringLiteral("cached"));
}

TEST_F(CQorBProtocolDataCtrlTest, LoadAllAssignsInPlaceAndDropsTheEntrysSteps)
{
    CQorBProtocol stored = MakeProtocol(QStringLiteral("Stored"));
    ASSERT_TRUE(protocols_->Insert(&stored));
    ProtocolCache cache;
    CQorBProtocol& entry = cache[stored.GetID()];
    entry.AddPerformance(CQorBPerformance(&entry));
    ASSERT_TRUE(protocols_->LoadAll(cache));
    EXPECT_EQ(&cache.at(stored.GetID()), &entry);
    EXPECT_EQ(entry.GetName(), QStringLiteral("Stored"));
    EXPECT_EQ(entry.GetPerformanceCount(), 0u);
}

TEST_F(CQorBProtocolDataCtrlTest, ARefusedFrequencyNeverComesFromThePreviousRow)
{
    ASSERT_TRUE(Exec("INSERT INTO BalanceProtocols (ID, Name, SampleFrequency, HasBPerfs, LimitData) VALUES "
                     "(1, 'good', 300, 2, 5), (2, 'bad', 1000, 0, 0)"));
    ProtocolCache cache;
    ASSERT_TRUE(protocols_->LoadAll(cache));
    EXPECT_EQ(cache.at(1).GetSampleFrequency(), 300);
    EXPECT_TRUE(cache.at(1).GetHasBPerfs());
    EXPECT_TRUE(cache.at(1).GetLimitData());
    EXPECT_EQ(cache.at(2).GetSampleFrequency(), CQorBProtocol().GetSampleFrequency());
}

TEST_F(CQorBProtocolDataCtrlTest, UpdateRewritesTheRowAndKeepsCreated)
{
    CQorBProtocol protocol = MakeProtocol(QStringLiteral("Before"));
    ASSERT_TRUE(protocols_->Insert(&protocol));
    protocol.SetName(QStringLiteral("After"));
    protocol.SetSampleFrequency(100);
    protocol.SetLimitData(false);
    ASSERT_TRUE(protocols_->Update(&protocol));
    const auto found = protocols_->Find(protocol.GetID());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetName(), QStringLiteral("After"));
    EXPECT_EQ(found->GetSampleFrequency(), 100);
    EXPECT_FALSE(found->GetLimitData());
    EXPECT_DOUBLE_EQ(found->GetCreated(), kNow);

    CQorBProtocol missing = MakeProtocol(QStringLiteral("Missing"));
    missing.SetID(42);
    EXPECT_TRUE(protocols_->Update(&missing));
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM BalanceProtocols")), 1);
}

TEST_F(CQorBProtocolDataCtrlTest, FindAndDelete)
{
    CQorBProtocol protocol = MakeProtocol(QStringLiteral("Gone"));
    ASSERT_TRUE(protocols_->Insert(&protocol));
    EXPECT_FALSE(protocols_->Find(protocol.GetID() + 1));
    ASSERT_TRUE(protocols_->Delete(&protocol));
    EXPECT_FALSE(protocols_->Find(protocol.GetID()));
    EXPECT_TRUE(prompts_->shown().empty());
}

TEST_F(CQorBProtocolDataCtrlTest, TheChangeCounterIsInstalledFromTheSecondStartOn)
{
    CQorBProtocol protocol = MakeProtocol(QStringLiteral("Counted"));
    ASSERT_TRUE(protocols_->Insert(&protocol));
    EXPECT_EQ(db_->IsTableMissing(QStringLiteral("counter_table")), 1);

    protocols_.reset();
    Reopen();
    protocols_ = std::make_unique<CQorBProtocolDataCtrl>(db_.get());
    const int before = QueryInt(QStringLiteral("SELECT n FROM counter_table"));
    ASSERT_TRUE(protocols_->Update(&protocol));
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT n FROM counter_table")), before + 1);
}

TEST_F(CQorBProtocolDataCtrlTest, AnOlderTableGainsTheLimitColumnsWithZero)
{
    protocols_.reset();
    ASSERT_TRUE(Exec("DROP TABLE BalanceProtocols"));
    ASSERT_TRUE(Exec("CREATE TABLE BalanceProtocols ( ID integer primary key not null, Name varchar(75), "
                     "Description text, SampleFrequency integer, MeasureTime integer, AverageFactor integer, "
                     "Author varchar(50), Created double, HasBPerfs boolean);"));
    ASSERT_TRUE(Exec("INSERT INTO BalanceProtocols (ID, Name, SampleFrequency) VALUES (4, 'old', 100)"));
    protocols_ = std::make_unique<CQorBProtocolDataCtrl>(db_.get());
    for (const char* column : {"LimitData", "LimitDataBeginning", "LimitDataEnd"})
        ASSERT_TRUE(protocols_->AddColumnIfMissing(QStringLiteral("BalanceProtocols"), QString::fromLatin1(column),
                                                   QStringLiteral("integer")));
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM BalanceProtocols WHERE LimitData = 0 AND "
                                      "LimitDataBeginning = 0 AND LimitDataEnd = 0")),
              1);
    // A second start finds the columns and changes nothing.
    ASSERT_TRUE(Exec("UPDATE BalanceProtocols SET LimitDataEnd = 5"));
    EXPECT_TRUE(protocols_->AddColumnIfMissing(QStringLiteral("BalanceProtocols"), QStringLiteral("LimitDataEnd"),
                                               QStringLiteral("integer")));
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT LimitDataEnd FROM BalanceProtocols")), 5);
    ProtocolCache cache;
    ASSERT_TRUE(protocols_->LoadAll(cache));
    EXPECT_EQ(cache.at(4).GetSampleFrequency(), 100);
}

TEST_F(CQorBProtocolDataCtrlTest, AddColumnRefusesTextThatIsNoPlainName)
{
    EXPECT_FALSE(protocols_->AddColumnIfMissing(QStringLiteral("BalanceProtocols"), QStringLiteral("x; DROP TABLE BalanceProtocols"),
                                                QStringLiteral("integer")));
    EXPECT_FALSE(protocols_->AddColumnIfMissing(QStringLiteral("BalanceProtocols"), QStringLiteral("Extra"),
                                                QStringLiteral("integer; DROP TABLE BalanceProtocols")));
    EXPECT_EQ(db_->IsTableMissing(QStringLiteral("BalanceProtocols")), 0);
}

TEST_F(CQorBProtocolDataCtrlTest, WritesOnAReadOnlyFileFailAndShowTheEngineText)
{
    CQorBProtocol protocol = MakeProtocol(QStringLiteral("Stored"));
    ASSERT_TRUE(protocols_->Insert(&protocol));
    MakeReadOnly();
    CQorBProtocol another = MakeProtocol(QStringLiteral("Refused"));
    EXPECT_FALSE(protocols_->Insert(&another));
    EXPECT_EQ(another.GetID(), -1);
    EXPECT_FALSE(protocols_->Update(&protocol));
    EXPECT_FALSE(protocols_->Delete(&protocol));
    EXPECT_EQ(prompts_->shown().size(), 3u);
}

}  // namespace
