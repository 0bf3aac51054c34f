#include "MapperTestSupport.h"

#include "database/mappers/CQorBPerformanceTypeDataCtrl.h"

namespace {

class CQorBPerformanceTypeDataCtrlTest : public MapperTest {
protected:
    void SetUp() override
    {
        MapperTest::SetUp();
        types_ = std::make_unique<CQorBPerformanceTypeDataCtrl>(db_.get());
    }
    void TearDown() override
    {
        types_.reset();
        MapperTest::TearDown();
    }

    CQorBPerformanceType Insert(const char* name, const char* instructions)
    {
        CQorBPerformanceType type;
        type.SetName(QString::fromUtf8(name));
        type.SetInstructions(QString::fromUtf8(instructions));
        EXPECT_TRUE(types_->Insert(&type));
        return type;
    }

    std::unique_ptr<CQorBPerformanceTypeDataCtrl> types_;
};

TEST_F(CQorBPerformanceTypeDataCtrlTest, InsertNumbersFromOne)
{
    EXPECT_EQ(Insert("Eyes Open", "Stay still.").GetID(), 1);
    EXPECT_EQ(Insert("Eyes Closed", "").GetID(), 2);
}

TEST_F(CQorBPerformanceTypeDataCtrlTest, LoadAllOfAnEmptyTableLeavesTheCache)
{
    TypeCache cache;
    cache[5].SetName(QStringLiteral("kept"));
    ASSERT_TRUE(types_->LoadAll(cache));
    ASSERT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.at(5).GetName(), QStringLiteral("kept"));
}

TEST_F(CQorBPerformanceTypeDataCtrlTest, LoadAllUpdatesCachedEntriesInPlace)
{
    const CQorBPerformanceType stored = Insert("Silmät kiinni", "Seiso paikallasi.");
    TypeCache cache;
    CQorBPerformanceType& entry = cache[stored.GetID()];
    entry.SetName(QStringLiteral("stale"));
    ASSERT_TRUE(types_->LoadAll(cache));
    EXPECT_EQ(&cache.at(stored.GetID()), &entry);
    EXPECT_EQ(entry.GetName(), QStringLiteral("Silmät kiinni"));
    EXPECT_EQ(entry.GetInstructions(), QStringLiteral("Seiso paikallasi."));
    EXPECT_EQ(entry.GetID(), stored.GetID());
}

TEST_F(CQorBPerformanceTypeDataCtrlTest, UpdateAndDeleteTouchOnlyTheirRow)
{
    CQorBPerformanceType first = Insert("First", "a");
    Insert("Second", "b");
    first.SetName(QStringLiteral("Renamed"));
    ASSERT_TRUE(types_->Update(&first));
    TypeCache cache;
    ASSERT_TRUE(types_->LoadAll(cache));
    EXPECT_EQ(cache.at(1).GetName(), QStringLiteral("Renamed"));
    EXPECT_EQ(cache.at(2).GetName(), QStringLiteral("Second"));
    EXPECT_EQ(cache.at(2).GetInstructions(), QStringLiteral("b"));

    ASSERT_TRUE(types_->Delete(&first));
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM BalanceProtocolPerformanceTypes")), 1);
}

TEST_F(CQorBPerformanceTypeDataCtrlTest, RowsSharingAnIdEndAsTheLaterRow)
{
    ASSERT_TRUE(Exec("INSERT INTO BalanceProtocolPerformanceTypes VALUES (3, 'one', ''), (3, 'two', '')"));
    TypeCache cache;
    ASSERT_TRUE(types_->LoadAll(cache));
    EXPECT_EQ(cache.at(3).GetName(), QStringLiteral("two"));
}

}  // namespace
