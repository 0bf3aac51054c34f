#include "database/CQorNetworkCacheDataCtrl.h"

#include "DatabaseTestSupport.h"
#include "platform/Clock.h"
#include "platform/ScriptedPrompts.h"
#include "support/TempDir.h"

namespace {

NetworkCacheItem Item(const QByteArray& key, const QByteArray& value, TDateTime timestamp, bool insertOnly = false)
{
    NetworkCacheItem item;
    item.SetKey(key);
    item.SetValue(value);
    item.SetTimestamp(timestamp);
    item.SetFlag(insertOnly);
    return item;
}

class CQorNetworkCacheDataCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousPrompts_ = SetPrompts(std::unique_ptr<Prompts>(prompts_ = new ScriptedPrompts));
        Reopen();
    }
    void TearDown() override
    {
        db_.reset();
        SetPrompts(std::move(previousPrompts_));
    }

    // A new database object on the same file, as after a restart of the program.
    void Reopen()
    {
        db_.reset();
        db_ = OpenTestDatabase(dir_.file("cache.s3db"));
    }

    CQorNetworkCacheDataCtrl::CacheMap Load(const QString& table)
    {
        CQorNetworkCacheDataCtrl mapper(table, db_.get());
        CQorNetworkCacheDataCtrl::CacheMap cache;
        EXPECT_TRUE(mapper.LoadAll(cache));
        return cache;
    }

    TempDir dir_;
    ScriptedPrompts* prompts_ = nullptr;
    std::unique_ptr<Prompts> previousPrompts_;
    std::unique_ptr<CQorDatabase_SQLite> db_;
};

}  // namespace

TEST(NetworkCacheItem, CopyKeepsTheDataButNotTheFlag)
{
    const NetworkCacheItem original = Item("end_visit:7", "{\"id\":7}", 45000.25, true);
    const NetworkCacheItem copy(original);
    EXPECT_EQ(copy.GetKey(), QByteArray("end_visit:7"));
    EXPECT_EQ(copy.GetValue(), QByteArray("{\"id\":7}"));
    EXPECT_EQ(copy.GetTimestamp(), 45000.25);
    EXPECT_FALSE(copy.GetFlag());
}

TEST(NetworkCacheItem, MadeItemIsStampedWithTheClock)
{
    auto previous = SetClock(std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 1), QTime(18, 0))));
    const NetworkCacheItem item = MakeNetworkCacheItem("equipment", "[]");
    SetClock(std::move(previous));
    // 2024-03-01 is day 45352 of the day count; 18:00 is three quarters of a day.
    EXPECT_DOUBLE_EQ(item.GetTimestamp(), 45352.75);
    EXPECT_EQ(item.GetKey(), QByteArray("equipment"));
    EXPECT_FALSE(item.GetFlag());
}

TEST_F(CQorNetworkCacheDataCtrlTest, NewDatabaseGetsAnEmptyTableAndLoadEmptiesTheMap)
{
    CQorNetworkCacheDataCtrl mapper("NetworkSendCache", db_.get());
    EXPECT_EQ(db_->IsTableMissing("NetworkSendCache"), 0);
    CQorNetworkCacheDataCtrl::CacheMap cache{{"stale", Item("stale", "x", 1.0)}};
    EXPECT_TRUE(mapper.LoadAll(cache));
    EXPECT_TRUE(cache.empty());
}

TEST_F(CQorNetworkCacheDataCtrlTest, NewKeyIsStoredWithValueAndTimestamp)
{
    CQorNetworkCacheDataCtrl mapper("NetworkCache", db_.get());
    // Bytes that are not UTF-8 and SQL quoting characters travel unchanged.
    NetworkCacheItem item = Item("equipment'; --", QByteArray("{\"name\":\"M\xfc\"}"), 45123.123456789012);
    ASSERT_TRUE(mapper.Insert(&item));
    Reopen();
    const auto cache = Load("NetworkCache");
    ASSERT_EQ(cache.size(), 1u);
    const NetworkCacheItem& stored = cache.at("equipment'; --");
    EXPECT_EQ(stored.GetValue(), QByteArray("{\"name\":\"M\xfc\"}"));
    EXPECT_NEAR(stored.GetTimestamp(), 45123.123456789012, 1e-9);
    EXPECT_FALSE(stored.GetFlag());
}

TEST_F(CQorNetworkCacheDataCtrlTest, StoredKeyWithFlagClearReplacesTheValueAndKeepsTheFirstTimestamp)
{
    CQorNetworkCacheDataCtrl mapper("NetworkCache", db_.get());
    NetworkCacheItem first = Item("available_activities", "[1]", 45000.0);
    NetworkCacheItem second = Item("available_activities", "[1,2]", 45001.0);
    ASSERT_TRUE(mapper.Insert(&first));
    ASSERT_TRUE(mapper.Insert(&second));
    const auto cache = Load("NetworkCache");
    ASSERT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.at("available_activities").GetValue(), QByteArray("[1,2]"));
    EXPECT_EQ(cache.at("available_activities").GetTimestamp(), 45000.0);
}

TEST_F(CQorNetworkCacheDataCtrlTest, RequestsStoredTwiceUnderOneKeyAreAllKeptAcrossARestart)
{
    {
        CQorNetworkCacheDataCtrl mapper("NetworkSendCache", db_.get());
        NetworkCacheItem first = Item("create_visit_activity:none", "{\"a\":1}", 45000.0, true);
        NetworkCacheItem second = Item("create_visit_activity:none", "{\"a\":2}", 45000.5, true);
        NetworkCacheItem third = Item("create_visit_activity:none", "{\"a\":3}", 45000.75, true);
        ASSERT_TRUE(mapper.Insert(&first));
        ASSERT_TRUE(mapper.Insert(&second));
        ASSERT_TRUE(mapper.Insert(&third));
        EXPECT_EQ(first.GetKey(), QByteArray("create_visit_activity:none"));
        EXPECT_EQ(second.GetKey(), QByteArray("create_visit_activity:none#000002"));
        EXPECT_EQ(third.GetKey(), QByteArray("create_visit_activity:none#000003"));
    }
    Reopen();
    const auto cache = Load("NetworkSendCache");
    ASSERT_EQ(cache.size(), 3u);
    // The first request keeps its row; the later ones follow it in the key order of the replay.
    auto it = cache.begin();
    EXPECT_EQ(it->second.GetValue(), QByteArray("{\"a\":1}"));
    EXPECT_EQ(it->second.GetTimestamp(), 45000.0);
    EXPECT_EQ((++it)->second.GetValue(), QByteArray("{\"a\":2}"));
    EXPECT_EQ((++it)->second.GetValue(), QByteArray("{\"a\":3}"));
    for (const auto& [key, item] : cache) {
        EXPECT_TRUE(key.startsWith("create_visit_activity:")) << key.constData();
        EXPECT_FALSE(item.GetFlag());
    }
}

TEST_F(CQorNetworkCacheDataCtrlTest, DeleteRemovesOnlyItsKeyAndAcceptsAMissingOne)
{
    CQorNetworkCacheDataCtrl mapper("NetworkSendCache", db_.get());
    NetworkCacheItem end7 = Item("end_visit:7", "{}", 1.0);
    NetworkCacheItem end10 = Item("end_visit:10", "{}", 2.0);
    ASSERT_TRUE(mapper.Insert(&end7));
    ASSERT_TRUE(mapper.Insert(&end10));
    NetworkCacheItem missing = Item("end_visit:99", "", 0.0);
    EXPECT_TRUE(mapper.Delete(&missing));
    EXPECT_TRUE(mapper.Delete(&end7));
    EXPECT_FALSE(mapper.KeyExists("end_visit:7"));
    EXPECT_TRUE(mapper.KeyExists("end_visit:10"));
}

TEST_F(CQorNetworkCacheDataCtrlTest, CredentialsNeverReachTheTable)
{
    CQorNetworkCacheDataCtrl mapper("NetworkCache", db_.get());
    const QByteArray secrets[] = {
        "{\"user\":\"a\",\"password\":\"x\"}",
        "{\"Token\" : \"abc\"}",
        "{\"data\":{\"access_token\":\"abc\"}}",
        "{\"api_key\":\"k\"}",
    };
    for (const QByteArray& value : secrets) {
        NetworkCacheItem item = Item("equipment", value, 1.0);
        EXPECT_FALSE(mapper.Insert(&item)) << value.constData();
    }
    EXPECT_FALSE(mapper.KeyExists("equipment"));

    NetworkCacheItem plain = Item("equipment", "{\"name\":\"tokens of thanks\",\"passwordless\":true}", 1.0);
    ASSERT_TRUE(mapper.Insert(&plain));
    NetworkCacheItem replacement = Item("equipment", "{\"secret\":\"s\"}", 2.0);
    EXPECT_FALSE(mapper.Update(&replacement));
    EXPECT_EQ(Load("NetworkCache").at("equipment").GetValue(), plain.GetValue());
}

TEST_F(CQorNetworkCacheDataCtrlTest, OnlyTheTwoCacheTablesAreServed)
{
    CQorNetworkCacheDataCtrl mapper("Persons; DROP TABLE Persons", db_.get());
    NetworkCacheItem item = Item("k", "v", 1.0);
    EXPECT_FALSE(mapper.Insert(&item));
    EXPECT_FALSE(mapper.KeyExists("k"));
    CQorNetworkCacheDataCtrl::CacheMap cache;
    EXPECT_FALSE(mapper.LoadAll(cache));
}

TEST_F(CQorNetworkCacheDataCtrlTest, UnreadableTableLeavesTheMapAsItWas)
{
    ASSERT_TRUE(ExecSql(*db_, "CREATE VIEW NetworkCache AS SELECT 'k' AS Key, 'v' AS Value, "
                              "abs(-9223372036854775807 - 1) AS Timestamp;"));
    CQorNetworkCacheDataCtrl mapper("NetworkCache", db_.get());
    CQorNetworkCacheDataCtrl::CacheMap cache{{"kept", Item("kept", "x", 1.0)}};
    EXPECT_FALSE(mapper.LoadAll(cache));
    ASSERT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.begin()->first, QByteArray("kept"));
}
