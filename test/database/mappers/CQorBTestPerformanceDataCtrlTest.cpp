#include "MapperTestSupport.h"

#include "database/mappers/CQorBTestPerformanceDataCtrl.h"

#include <sqlcipher/sqlite3.h>

#include <thread>
#include <vector>

namespace {

class CQorBTestPerformanceDataCtrlTest : public MapperTest {
protected:
    void SetUp() override
    {
        MapperTest::SetUp();
        performances_ = std::make_unique<CQorBTestPerformanceDataCtrl>(db_.get());
        protocol_.SetID(2);
        protocol_.SetHasBPerfs(true);
        for (int i = 0; i < 3; ++i) {
            CQorBPerformance step(&protocol_);
            step.SetExecuteNumber(i);
            steps_.push_back(protocol_.AddPerformance(step));
        }
        test_.SetID(31);
        test_.SetProtocol(&protocol_);
    }
    void TearDown() override
    {
        performances_.reset();
        MapperTest::TearDown();
    }

    CQorBTestPerformance MakePerformance(int number, std::vector<double> x, std::vector<double> y,
                                         std::vector<double> forces = {})
    {
        CQorBTestPerformance performance;
        performance.SetTest(&test_);
        performance.SetExecuteNumber(number);
        performance.SetName(QStringLiteral("Eyes Open"));
        performance.SetInfo(QStringLiteral("done...:)"));
        performance.SetLeftDistribution(48.5f);
        performance.SetRightDistribution(51.5f);
        performance.SetStatus(CQorBTestPerformance::StatusFailed);
        performance.SetStartTime(45000.5);
        performance.SetDataX(std::move(x));
        performance.SetDataY(std::move(y));
        performance.SetForceData(std::move(forces));
        return performance;
    }

    void Store(int number, std::vector<double> x = {1.0}, std::vector<double> y = {2.0})
    {
        CQorBTestPerformance performance = MakePerformance(number, std::move(x), std::move(y));
        ASSERT_TRUE(performances_->Insert(&performance));
    }

    // A row as other software may write it, with the series given as raw blobs.
    void InsertRawRow(int number, const char* xHex, const char* yHex)
    {
        const QString sql = QStringLiteral("INSERT INTO BalanceTestPerformances (TestID, ExecuteNumber, Name, DataX, "
                                           "DataY, Info) VALUES (31, %1, 'raw', %2, %3, '')")
                                .arg(number)
                                .arg(QString::fromLatin1(xHex), QString::fromLatin1(yHex));
        ASSERT_TRUE(db_->Execute(sql.toUtf8().constData()));
    }

    CQorBTest LoadedTest()
    {
        CQorBTest loaded(static_cast<const CQorTestStub<CQorBProtocol>&>(test_));
        EXPECT_TRUE(performances_->LoadForTest(&loaded));
        return loaded;
    }

    std::unique_ptr<CQorBTestPerformanceDataCtrl> performances_;
    CQorBProtocol protocol_;
    std::vector<CQorBPerformance*> steps_;
    CQorBTest test_;
};

TEST_F(CQorBTestPerformanceDataCtrlTest, SeriesAreStoredAsLittleEndianSinglePrecision)
{
    CQorBTestPerformance performance = MakePerformance(0, {1.5, -2.25}, {0.1, 0.0}, {1.5});
    ASSERT_TRUE(performances_->Insert(&performance));
    EXPECT_EQ(QueryBytes(QStringLiteral("SELECT DataX FROM BalanceTestPerformances")),
              QByteArray::fromHex("0000C03F000010C0"));
    EXPECT_EQ(QueryBytes(QStringLiteral("SELECT DataY FROM BalanceTestPerformances")),
              QByteArray::fromHex("CDCCCC3D00000000"));
    EXPECT_EQ(QueryBytes(QStringLiteral("SELECT ForceData FROM BalanceTestPerformances")),
              QByteArray::fromHex("0000C03F"));

    CQorBTest loaded = LoadedTest();
    ASSERT_EQ(loaded.GetPerformanceCount(), 1u);
    const CQorBTestPerformance& back = loaded.GetPerformance(0);
    EXPECT_EQ(back.GetDataX(), (std::vector<double>{1.5, -2.25}));
    EXPECT_EQ(back.GetDataY(), (std::vector<double>{0.100000001490116119384765625, 0.0}));
    EXPECT_EQ(back.GetForceData(), (std::vector<double>{1.5}));
    EXPECT_EQ(back.GetName(), QStringLiteral("Eyes Open"));
    EXPECT_EQ(back.GetInfo(), QStringLiteral("done...:)"));
    EXPECT_EQ(back.GetLeftDistribution(), 48.5f);
    EXPECT_EQ(back.GetRightDistribution(), 51.5f);
    EXPECT_EQ(back.GetStatus(), CQorBTestPerformance::StatusFailed);
    EXPECT_DOUBLE_EQ(back.GetStartTime(), 45000.5);
    EXPECT_EQ(back.GetTest(), &loaded);
}

TEST_F(CQorBTestPerformanceDataCtrlTest, EmptySeriesAreStoredAsNull)
{
    CQorBTestPerformance performance = MakePerformance(0, {}, {});
    ASSERT_TRUE(performances_->Insert(&performance));
    for (const char* column : {"DataX", "DataY", "ForceData"})
        EXPECT_TRUE(IsNull(QStringLiteral("SELECT %1 FROM BalanceTestPerformances").arg(QLatin1String(column))))
            << column;
    CQorBTest loaded = LoadedTest();
    ASSERT_EQ(loaded.GetPerformanceCount(), 1u);
    EXPECT_TRUE(loaded.GetPerformance(0).GetDataX().empty());
    EXPECT_TRUE(loaded.GetPerformance(0).GetDataY().empty());
    EXPECT_TRUE(loaded.GetPerformance(0).GetForceData().empty());
}

TEST_F(CQorBTestPerformanceDataCtrlTest, StoredSeriesOfOtherSoftwareLoadAtTheLengthOfDataY)
{
    const struct {
        const char* x;
        const char* y;
        std::vector<double> expectedX;
        std::vector<double> expectedY;
    } cases[] = {
        // 3 samples of X, 5 of Y: both 5, X padded with zeros.
        {"X'0000803F0000803F0000803F'", "X'000000400000004000000040000000400000C03F'", {1, 1, 1, 0, 0}, {2, 2, 2, 2, 1.5}},
        // 5 of X, 3 of Y: both 3.
        {"X'000000400000004000000040000000400000C03F'", "X'0000803F0000803F0000803F'", {2, 2, 2}, {1, 1, 1}},
        // 10 bytes: 2 samples, the 2 left over ignored.
        {"X'0000803F00000040AAAA'", "X'0000803F00000040BBBB'", {1, 2}, {1, 2}},
        // Shorter than one sample.
        {"X'AAAA'", "NULL", {}, {}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Exec("DELETE FROM BalanceTestPerformances"));
        InsertRawRow(0, c.x, c.y);
        CQorBTest loaded = LoadedTest();
        ASSERT_EQ(loaded.GetPerformanceCount(), 1u) << c.x;
        EXPECT_EQ(loaded.GetPerformance(0).GetDataX(), c.expectedX) << c.x;
        EXPECT_EQ(loaded.GetPerformance(0).GetDataY(), c.expectedY) << c.x;
    }
}

TEST_F(CQorBTestPerformanceDataCtrlTest, SeriesOfUnequalLengthOrWithoutTestAreRefused)
{
    CQorBTestPerformance unequal = MakePerformance(0, {1.0, 2.0}, {1.0});
    EXPECT_FALSE(performances_->Insert(&unequal));
    CQorBTestPerformance orphan = MakePerformance(0, {1.0}, {1.0});
    orphan.SetTest(nullptr);
    EXPECT_FALSE(performances_->Insert(&orphan));
    EXPECT_FALSE(performances_->LoadSamples(&orphan));
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM BalanceTestPerformances")), 0);

    CQorBTest noProtocol;
    EXPECT_FALSE(performances_->LoadForTest(&noProtocol));
    EXPECT_FALSE(performances_->LoadForTestWithoutSeries(&noProtocol));
}

TEST_F(CQorBTestPerformanceDataCtrlTest, RowsArePairedWithTheProtocolsStepsInOrder)
{
    for (int i = 0; i < 4; ++i)
        Store(i);
    CQorBTest loaded = LoadedTest();
    ASSERT_EQ(loaded.GetPerformanceCount(), 4u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(loaded.GetPerformance(i).GetProtocolPerformance(), steps_[i]);
    EXPECT_EQ(loaded.GetPerformance(3).GetProtocolPerformance(), nullptr);

    protocol_.SetHasBPerfs(false);
    CQorBTest withoutSteps = LoadedTest();
    ASSERT_EQ(withoutSteps.GetPerformanceCount(), 4u);
    EXPECT_EQ(withoutSteps.GetPerformance(0).GetProtocolPerformance(), steps_[0]);
    EXPECT_EQ(withoutSteps.GetPerformance(1).GetProtocolPerformance(), nullptr);
}

TEST_F(CQorBTestPerformanceDataCtrlTest, LoadingLeavesAWalkOverTheProtocolsStepsWhereItWas)
{
    for (int i = 0; i < 3; ++i)
        Store(i);
    using Loader = bool (CQorBTestPerformanceDataCtrl::*)(CQorBTest*);
    const struct {
        const char* name;
        Loader load;
    } loaders[] = {
        {"full", &CQorBTestPerformanceDataCtrl::LoadForTest},
        {"light", &CQorBTestPerformanceDataCtrl::LoadForTestWithoutSeries},
    };
    for (const auto& loader : loaders) {
        ASSERT_EQ(protocol_.GetFirstPerformance(), steps_[0]);
        CQorBTest loaded(static_cast<const CQorTestStub<CQorBProtocol>&>(test_));
        ASSERT_TRUE((performances_.get()->*loader.load)(&loaded)) << loader.name;
        ASSERT_EQ(loaded.GetPerformanceCount(), 3u) << loader.name;
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(loaded.GetPerformance(i).GetProtocolPerformance(), steps_[i]) << loader.name << i;
        EXPECT_EQ(protocol_.GetNextPerformance(), steps_[1]) << loader.name;
    }
}

TEST_F(CQorBTestPerformanceDataCtrlTest, ThreadsWithMappersOfTheirOwnLoadTestsOfOneProtocolAtOnce)
{
    for (int i = 0; i < 3; ++i)
        Store(i);
    constexpr int kThreads = 4;
    constexpr int kLoadsEach = 40;
    std::vector<int> wrongPairings(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([this, t, &wrongPairings] {
            // As an analysis thread does: its own connection and mapper, the shared protocol.
            std::unique_ptr<CQorDatabase_SQLite> db = OpenDatabase();
            CQorBTestPerformanceDataCtrl mapper(db.get());
            for (int n = 0; n < kLoadsEach; ++n) {
                CQorBTest loaded(static_cast<const CQorTestStub<CQorBProtocol>&>(test_));
                const bool read = n % 2 ? mapper.LoadForTest(&loaded) : mapper.LoadForTestWithoutSeries(&loaded);
                bool paired = read && loaded.GetPerformanceCount() == 3;
                for (std::size_t i = 0; paired && i < 3; ++i)
                    paired = loaded.GetPerformance(i).GetProtocolPerformance() == steps_[i];
                wrongPairings[t] += paired ? 0 : 1;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrongPairings, std::vector<int>(kThreads, 0));
}

TEST_F(CQorBTestPerformanceDataCtrlTest, TheLightLoadReadsStatusIntoAFreshRecordPerRow)
{
    Store(0);
    ASSERT_TRUE(Exec("INSERT INTO BalanceTestPerformances (TestID, ExecuteNumber, Name, Info) VALUES "
                     "(31, 1, 'second', '')"));
    ASSERT_TRUE(Exec("UPDATE BalanceTestPerformances SET Status = 2 WHERE ExecuteNumber = 0"));
    CQorBTest loaded(static_cast<const CQorTestStub<CQorBProtocol>&>(test_));
    ASSERT_TRUE(performances_->LoadForTestWithoutSeries(&loaded));
    ASSERT_EQ(loaded.GetPerformanceCount(), 2u);
    const CQorBTestPerformance& first = loaded.GetPerformance(0);
    const CQorBTestPerformance& second = loaded.GetPerformance(1);
    EXPECT_EQ(first.GetStatus(), CQorBTestPerformance::StatusSkipped);
    EXPECT_TRUE(first.GetDataX().empty());
    EXPECT_DOUBLE_EQ(first.GetStartTime(), 0.0);
    EXPECT_EQ(first.GetLeftDistribution(), 48.5f);
    EXPECT_EQ(first.GetProtocolPerformance(), steps_[0]);
    // The second row holds no Status and no distribution: nothing comes from the first row.
    EXPECT_EQ(second.GetStatus(), 0);
    EXPECT_EQ(second.GetLeftDistribution(), 0.0f);
    EXPECT_EQ(second.GetName(), QStringLiteral("second"));
}

TEST_F(CQorBTestPerformanceDataCtrlTest, TheLightLoadFollowsAReopenedDatabase)
{
    Store(0);
    CQorBTest first(static_cast<const CQorTestStub<CQorBProtocol>&>(test_));
    ASSERT_TRUE(performances_->LoadForTestWithoutSeries(&first));
    ASSERT_EQ(first.GetPerformanceCount(), 1u);

    // The same database object opened again: a new connection, one more row.
    ASSERT_TRUE(db_->Open(dir_.file(QStringLiteral("mappers.s3db"))));
    Store(1);
    CQorBTest second(static_cast<const CQorTestStub<CQorBProtocol>&>(test_));
    ASSERT_TRUE(performances_->LoadForTestWithoutSeries(&second));
    EXPECT_EQ(second.GetPerformanceCount(), 2u);
}

TEST_F(CQorBTestPerformanceDataCtrlTest, TheLightLoadHoldsNoReadLockBetweenCalls)
{
    Store(0);
    CQorBTest loaded(static_cast<const CQorTestStub<CQorBProtocol>&>(test_));
    ASSERT_TRUE(performances_->LoadForTestWithoutSeries(&loaded));

    // Another program writes the file and must not find it locked.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir_.file(QStringLiteral("mappers.s3db")).toUtf8().constData(), &other), SQLITE_OK);
    sqlite3_busy_timeout(other, 0);
    const int rc = sqlite3_exec(other, "INSERT INTO BalanceTestPerformances (TestID, ExecuteNumber) VALUES (31, 5)",
                                nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(rc, SQLITE_OK);
}

TEST_F(CQorBTestPerformanceDataCtrlTest, LoadSamplesFillsOnePerformanceOrLeavesIt)
{
    Store(0, {1.0, 2.0, 3.0}, {4.0, 5.0, 6.0});
    CQorBTest loaded(static_cast<const CQorTestStub<CQorBProtocol>&>(test_));
    ASSERT_TRUE(performances_->LoadForTestWithoutSeries(&loaded));
    CQorBTestPerformance& performance = loaded.GetPerformance(0);
    ASSERT_TRUE(performances_->LoadSamples(&performance));
    EXPECT_EQ(performance.GetDataX(), (std::vector<double>{1.0, 2.0, 3.0}));
    EXPECT_EQ(performance.GetDataY(), (std::vector<double>{4.0, 5.0, 6.0}));

    performance.SetExecuteNumber(9);
    performance.SetDataX({7.0});
    performance.SetDataY({8.0});
    EXPECT_TRUE(performances_->LoadSamples(&performance));
    EXPECT_EQ(performance.GetDataX(), (std::vector<double>{7.0}));
}

TEST_F(CQorBTestPerformanceDataCtrlTest, DeleteForTestRemovesOnlyThatTestsRows)
{
    Store(0);
    Store(1);
    ASSERT_TRUE(Exec("INSERT INTO BalanceTestPerformances (TestID, ExecuteNumber) VALUES (32, 0)"));
    CQorBTestPerformance single = MakePerformance(0, {}, {});
    EXPECT_TRUE(performances_->Delete(&single));
    EXPECT_TRUE(performances_->Update(&single));
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM BalanceTestPerformances")), 3);
    ASSERT_TRUE(performances_->DeleteForTest(&test_));
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM BalanceTestPerformances")), 1);
}

TEST_F(CQorBTestPerformanceDataCtrlTest, AnOlderTableGainsStatusAndStartTimeWithZero)
{
    performances_.reset();
    ASSERT_TRUE(Exec("DROP TABLE BalanceTestPerformances"));
    ASSERT_TRUE(Exec("CREATE TABLE BalanceTestPerformances ( TestID integer, ExecuteNumber integer, Name "
                     "varchar(75), DataX blob, DataY blob, Info text, LeftDistribution double, RightDistribution "
                     "double, ForceData blob);"));
    ASSERT_TRUE(Exec("INSERT INTO BalanceTestPerformances (TestID, ExecuteNumber, Name, Info) VALUES (31, 0, 'old', '')"));
    performances_ = std::make_unique<CQorBTestPerformanceDataCtrl>(db_.get());
    ASSERT_TRUE(performances_->AddColumnIfMissing(QStringLiteral("BalanceTestPerformances"), QStringLiteral("Status"),
                                                  QStringLiteral("integer")));
    ASSERT_TRUE(performances_->AddColumnIfMissing(QStringLiteral("BalanceTestPerformances"),
                                                  QStringLiteral("StartTime"), QStringLiteral("double")));
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM BalanceTestPerformances WHERE Status = 0 AND "
                                      "StartTime = 0")),
              1);
    ASSERT_TRUE(Exec("UPDATE BalanceTestPerformances SET Status = 1"));
    EXPECT_TRUE(performances_->AddColumnIfMissing(QStringLiteral("BalanceTestPerformances"), QStringLiteral("Status"),
                                                  QStringLiteral("integer")));
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT Status FROM BalanceTestPerformances")), 1);
    EXPECT_EQ(LoadedTest().GetPerformanceCount(), 1u);
}

TEST_F(CQorBTestPerformanceDataCtrlTest, AFailingInsertReturnsFalseWithTheEngineText)
{
    ASSERT_TRUE(Exec("CREATE UNIQUE INDEX OnePerNumber ON BalanceTestPerformances (TestID, ExecuteNumber)"));
    Store(0);
    CQorBTestPerformance duplicate = MakePerformance(0, {1.0}, {1.0});
    EXPECT_FALSE(performances_->Insert(&duplicate));
    ASSERT_EQ(prompts_->shown().size(), 1u);
    EXPECT_TRUE(prompts_->shown()[0].text.contains(QStringLiteral("UNIQUE")));
}

}  // namespace
