#include "database/CNormativeGroupDataCtrl.h"
#include "database/CNormativePerformanceDataCtrl.h"
#include "database/CNormativePersonDataCtrl.h"
#include "database/CNormativeTypeDataCtrl.h"

#include "DatabaseTestSupport.h"
#include "platform/Clock.h"
#include "platform/ScriptedPrompts.h"
#include "support/TempDir.h"

namespace {

// 2024-03-01 12:00 as a day count.
constexpr TDateTime kNow = 45352.5;

class CNormativeGroupDataCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousPrompts_ = SetPrompts(std::unique_ptr<Prompts>(prompts_ = new ScriptedPrompts));
        previousClock_ = SetClock(std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 1), QTime(12, 0))));
        db_ = OpenTestDatabase(dir_.file("normative.s3db"));
        type_.SetID(3);
    }
    void TearDown() override
    {
        db_.reset();
        SetClock(std::move(previousClock_));
        SetPrompts(std::move(previousPrompts_));
    }

    CQorNormativeGroup Group(const QString& name, CQorNormativeType* type)
    {
        CQorNormativeGroup group;
        group.SetName(name);
        group.SetContactName(name + " contact");
        group.SetOrganization(QStringLiteral("Clinic"));
        group.SetContactEmail(QStringLiteral("a@b.c"));
        group.SetAdditionalInfo(QStringLiteral("info"));
        group.SetType(type);
        return group;
    }

    int Counter() { return QueryInt(*db_, "SELECT n FROM counter_table"); }

    TempDir dir_;
    ScriptedPrompts* prompts_ = nullptr;
    std::unique_ptr<Prompts> previousPrompts_;
    std::unique_ptr<Clock> previousClock_;
    std::unique_ptr<CQorDatabase_SQLite> db_;
    CQorNormativeType type_;
};

}  // namespace

TEST_F(CNormativeGroupDataCtrlTest, TablesAreMadeFirstAndCountedFromTheNextConstruction)
{
    {
        CNormativeTypeDataCtrl types(db_.get());
        CNormativeGroupDataCtrl groups(db_.get());
        CNormativePersonDataCtrl persons(db_.get());
        CNormativePerformanceDataCtrl performances(db_.get());
    }
    for (const char* table : {"BalanceNormativeTypes", "BalanceNormativeGroups", "BalanceNormativePersons",
                              "BalanceNormativePerformances"})
        EXPECT_EQ(db_->IsTableMissing(table), 0) << table;
    EXPECT_EQ(db_->IsTableMissing("counter_table"), 1);

    CNormativeGroupDataCtrl groups(db_.get());
    const int before = Counter();
    CQorNormativeGroup group = Group("g", &type_);
    ASSERT_TRUE(groups.Insert(&group));
    EXPECT_EQ(Counter(), before + 1);
}

TEST_F(CNormativeGroupDataCtrlTest, InsertGivesTheNextIdAndTheCurrentTime)
{
    CNormativeGroupDataCtrl mapper(db_.get());
    CQorNormativeGroup first = Group("first", &type_);
    first.SetCreated(12.0);
    ASSERT_TRUE(mapper.Insert(&first));
    EXPECT_EQ(first.GetID(), 1);
    EXPECT_DOUBLE_EQ(first.GetCreated(), kNow);
    ASSERT_TRUE(ExecSql(*db_, "UPDATE BalanceNormativeGroups SET ID = 41"));
    CQorNormativeGroup second = Group("second", &type_);
    ASSERT_TRUE(mapper.Insert(&second));
    EXPECT_EQ(second.GetID(), 42);
    EXPECT_EQ(QueryInt(*db_, "SELECT TypeID FROM BalanceNormativeGroups WHERE ID = 42"), 3);
}

TEST_F(CNormativeGroupDataCtrlTest, GroupWithoutTypeIsNotStored)
{
    CNormativeGroupDataCtrl mapper(db_.get());
    CQorNormativeGroup group = Group("untyped", nullptr);
    EXPECT_FALSE(mapper.Insert(&group));
    EXPECT_EQ(group.GetID(), -1);
    EXPECT_EQ(group.GetCreated(), 0.0);
    EXPECT_EQ(QueryInt(*db_, "SELECT COUNT(*) FROM BalanceNormativeGroups"), 0);
}

TEST_F(CNormativeGroupDataCtrlTest, GroupsLoadByNameAndShareThePlaceholderOfAMissingType)
{
    CNormativeGroupDataCtrl mapper(db_.get());
    CQorNormativeType missing;
    missing.SetID(9);
    for (const char* name : {"beta", "alpha", "Alpha"}) {
        CQorNormativeGroup group = Group(QString::fromLatin1(name), name[0] == 'b' ? &type_ : &missing);
        ASSERT_TRUE(mapper.Insert(&group));
    }
    CNormativeTypeDataCtrl::TypeCache types;
    types[3].SetID(3);
    types[3].SetName(QStringLiteral("Adults"));
    std::list<CQorNormativeGroup> groups;
    ASSERT_TRUE(mapper.LoadAll(groups, types));

    ASSERT_EQ(groups.size(), 3u);
    auto it = groups.begin();
    const CQorNormativeGroup& upperAlpha = *it++;
    const CQorNormativeGroup& lowerAlpha = *it++;
    const CQorNormativeGroup& beta = *it;
    EXPECT_EQ(upperAlpha.GetName(), QStringLiteral("Alpha"));
    EXPECT_EQ(lowerAlpha.GetName(), QStringLiteral("alpha"));
    EXPECT_EQ(beta.GetName(), QStringLiteral("beta"));
    EXPECT_EQ(beta.GetType(), &types.at(3));
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(upperAlpha.GetType(), &types.at(9));
    EXPECT_EQ(lowerAlpha.GetType(), &types.at(9));
    EXPECT_EQ(types.at(9).GetID(), 9);
    EXPECT_TRUE(types.at(9).GetName().isEmpty());
    EXPECT_EQ(beta.GetContactName(), QStringLiteral("beta contact"));
    EXPECT_EQ(beta.GetOrganization(), QStringLiteral("Clinic"));
    EXPECT_EQ(beta.GetContactEmail(), QStringLiteral("a@b.c"));
    EXPECT_EQ(beta.GetAdditionalInfo(), QStringLiteral("info"));
    EXPECT_DOUBLE_EQ(beta.GetCreated(), kNow);
    EXPECT_EQ(beta.GetPersonCount(), 0u);
}

TEST_F(CNormativeGroupDataCtrlTest, UpdateKeepsCreated)
{
    CNormativeGroupDataCtrl mapper(db_.get());
    CQorNormativeGroup group = Group("old", &type_);
    ASSERT_TRUE(mapper.Insert(&group));
    CQorNormativeType other;
    other.SetID(8);
    group.SetName(QStringLiteral("new"));
    group.SetType(&other);
    group.SetCreated(1.0);
    ASSERT_TRUE(mapper.Update(&group));
    CNormativeTypeDataCtrl::TypeCache types;
    std::list<CQorNormativeGroup> groups;
    ASSERT_TRUE(mapper.LoadAll(groups, types));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups.front().GetName(), QStringLiteral("new"));
    EXPECT_EQ(groups.front().GetType()->GetID(), 8);
    EXPECT_DOUBLE_EQ(groups.front().GetCreated(), kNow);
}

TEST_F(CNormativeGroupDataCtrlTest, DeletedGroupLeavesItsPersonsUnseen)
{
    CNormativeGroupDataCtrl groups(db_.get());
    CNormativePersonDataCtrl persons(db_.get());
    CQorNormativeGroup kept = Group("kept", &type_);
    CQorNormativeGroup dropped = Group("dropped", &type_);
    ASSERT_TRUE(groups.Insert(&kept));
    ASSERT_TRUE(groups.Insert(&dropped));
    for (CQorNormativeGroup* group : {&kept, &dropped, &dropped}) {
        CQorNormativePerson person(group);
        person.SetSex(QStringLiteral("F"));
        person.SetHeight(170);
        person.SetWeight(65000);
        ASSERT_TRUE(persons.Insert(&person));
    }
    ASSERT_TRUE(groups.Delete(&dropped));
    EXPECT_EQ(QueryInt(*db_, "SELECT COUNT(*) FROM BalanceNormativePersons"), 3);

    CNormativeTypeDataCtrl::TypeCache types;
    std::list<CQorNormativeGroup> loaded;
    ASSERT_TRUE(groups.LoadAll(loaded, types));
    ASSERT_EQ(loaded.size(), 1u);
    ASSERT_TRUE(persons.LoadPersons(&loaded.front()));
    ASSERT_EQ(loaded.front().GetPersonCount(), 1u);
    const CQorNormativePerson& person = loaded.front().GetPersons().front();
    EXPECT_EQ(person.GetGroup(), &loaded.front());
    EXPECT_EQ(person.GetSex(), QStringLiteral("F"));
    EXPECT_EQ(person.GetHeight(), 170);
    EXPECT_EQ(person.GetWeight(), 65000);
    EXPECT_DOUBLE_EQ(person.GetCreated(), kNow);
}

TEST_F(CNormativeGroupDataCtrlTest, TypesLoadIntoTheEntriesOfTheirIds)
{
    CNormativeTypeDataCtrl mapper(db_.get());
    CQorNormativeType beta;
    beta.SetName(QStringLiteral("beta"));
    CQorNormativeType alpha;
    alpha.SetName(QStringLiteral("Alpha"));
    alpha.SetInformation(QStringLiteral("about alpha"));
    ASSERT_TRUE(mapper.Insert(&beta));
    ASSERT_TRUE(mapper.Insert(&alpha));
    EXPECT_EQ(beta.GetID(), 1);
    EXPECT_EQ(alpha.GetID(), 2);

    CNormativeTypeDataCtrl::TypeCache cache;
    CQorNormativeType* placeholder = &cache[2];
    ASSERT_TRUE(mapper.LoadAll(cache));
    ASSERT_EQ(cache.size(), 2u);
    EXPECT_EQ(&cache.at(2), placeholder);
    EXPECT_EQ(cache.at(2).GetName(), QStringLiteral("Alpha"));
    EXPECT_EQ(cache.at(2).GetInformation(), QStringLiteral("about alpha"));
    EXPECT_EQ(cache.at(1).GetName(), QStringLiteral("beta"));

    alpha.SetName(QStringLiteral("Gamma"));
    ASSERT_TRUE(mapper.Update(&alpha));
    ASSERT_TRUE(mapper.Delete(&beta));
    CNormativeTypeDataCtrl::TypeCache reloaded;
    ASSERT_TRUE(mapper.LoadAll(reloaded));
    ASSERT_EQ(reloaded.size(), 1u);
    EXPECT_EQ(reloaded.at(2).GetName(), QStringLiteral("Gamma"));
}
