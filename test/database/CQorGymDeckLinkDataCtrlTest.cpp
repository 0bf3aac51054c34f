#include "database/CQorGymDeckLinkDataCtrl.h"

#include "DatabaseTestSupport.h"
#include "platform/ScriptedPrompts.h"
#include "support/TempDir.h"

namespace {

CQorGymDeckLink Link(int localId, int gymDeckId)
{
    CQorGymDeckLink link;
    link.SetLocalID(localId);
    link.SetGymDeckID(gymDeckId);
    return link;
}

class CQorGymDeckLinkDataCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousPrompts_ = SetPrompts(std::unique_ptr<Prompts>(prompts_ = new ScriptedPrompts));
        db_ = OpenTestDatabase(dir_.file("links.s3db"));
    }
    void TearDown() override
    {
        db_.reset();
        SetPrompts(std::move(previousPrompts_));
    }

    int MaxID() { return QueryInt(*db_, "SELECT MAX(ID) FROM QorGymDeckLinks"); }

    TempDir dir_;
    ScriptedPrompts* prompts_ = nullptr;
    std::unique_ptr<Prompts> previousPrompts_;
    std::unique_ptr<CQorDatabase_SQLite> db_;
};

}  // namespace

TEST(CQorGymDeckLink, DefaultAndCopy)
{
    CQorGymDeckLink link;
    EXPECT_EQ(link.GetID(), -1);
    link.SetID(3);
    link.SetLocalID(4);
    link.SetGymDeckID(5);
    const CQorGymDeckLink copy(link);
    EXPECT_EQ(copy.GetID(), 3);
    EXPECT_EQ(copy.GetLocalID(), 4);
    EXPECT_EQ(copy.GetGymDeckID(), 5);
}

TEST_F(CQorGymDeckLinkDataCtrlTest, NewTableIsCountedAtOnce)
{
    CQorGymDeckLinkDataCtrl mapper(db_.get());
    EXPECT_EQ(db_->IsTableMissing("QorGymDeckLinks"), 0);
    const int before = QueryInt(*db_, "SELECT n FROM counter_table");
    CQorGymDeckLink link = Link(1, 100);
    ASSERT_TRUE(mapper.Insert(&link));
    EXPECT_EQ(QueryInt(*db_, "SELECT n FROM counter_table"), before + 1);
}

TEST_F(CQorGymDeckLinkDataCtrlTest, IdsComeFromTheEngineAndAreNeverReused)
{
    CQorGymDeckLinkDataCtrl mapper(db_.get());
    CQorGymDeckLink first = Link(1, 100);
    CQorGymDeckLink second = Link(2, 200);
    ASSERT_TRUE(mapper.Insert(&first));
    ASSERT_TRUE(mapper.Insert(&second));
    EXPECT_EQ(first.GetID(), -1);  // the record is not told its row id
    ASSERT_EQ(MaxID(), 2);

    std::unique_ptr<CQorGymDeckLink> last = mapper.Find(2);
    ASSERT_TRUE(last);
    ASSERT_TRUE(mapper.Delete(last.get()));
    CQorGymDeckLink third = Link(3, 300);
    CQorGymDeckLink fourth = Link(4, 400);
    ASSERT_TRUE(mapper.Insert(&third));
    ASSERT_TRUE(mapper.Insert(&fourth));
    EXPECT_EQ(QueryInt(*db_, "SELECT ID FROM QorGymDeckLinks WHERE LocalID = 3"), 3);
    EXPECT_EQ(MaxID(), 4);
}

TEST_F(CQorGymDeckLinkDataCtrlTest, LoadKeysByServiceIdAndTheLaterRowWins)
{
    CQorGymDeckLinkDataCtrl mapper(db_.get());
    for (CQorGymDeckLink link : {Link(1, 100), Link(2, 200), Link(3, 100)})
        ASSERT_TRUE(mapper.Insert(&link));
    CQorGymDeckLinkDataCtrl::LinkMap links{{999, Link(9, 999)}};
    ASSERT_TRUE(mapper.LoadAll(links));
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links.at(100).GetLocalID(), 3);
    EXPECT_EQ(links.at(100).GetID(), 3);
    EXPECT_EQ(links.at(200).GetLocalID(), 2);
}

TEST_F(CQorGymDeckLinkDataCtrlTest, UpdateChangesNothing)
{
    CQorGymDeckLinkDataCtrl mapper(db_.get());
    CQorGymDeckLink link = Link(1, 100);
    ASSERT_TRUE(mapper.Insert(&link));
    std::unique_ptr<CQorGymDeckLink> stored = mapper.Find(1);
    ASSERT_TRUE(stored);
    stored->SetGymDeckID(555);
    EXPECT_FALSE(mapper.Update(stored.get()));
    EXPECT_EQ(mapper.Find(1)->GetGymDeckID(), 100);
}

TEST_F(CQorGymDeckLinkDataCtrlTest, DeletedRowIsGoneAndDeletingItAgainSucceeds)
{
    CQorGymDeckLinkDataCtrl mapper(db_.get());
    CQorGymDeckLink link = Link(7, 700);
    ASSERT_TRUE(mapper.Insert(&link));
    std::unique_ptr<CQorGymDeckLink> stored = mapper.Find(1);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetLocalID(), 7);
    EXPECT_EQ(stored->GetGymDeckID(), 700);
    ASSERT_TRUE(mapper.Delete(stored.get()));
    EXPECT_FALSE(mapper.Find(1));
    EXPECT_TRUE(mapper.Delete(stored.get()));
    EXPECT_TRUE(prompts_->shown().empty());
}

TEST_F(CQorGymDeckLinkDataCtrlTest, RefusedWriteIsReportedWithTheEngineText)
{
    CQorGymDeckLinkDataCtrl mapper(db_.get());
    ASSERT_TRUE(ExecSql(*db_, "CREATE TRIGGER refuse BEFORE INSERT ON QorGymDeckLinks "
                              "BEGIN SELECT RAISE(ABORT, 'links are read-only'); END;"));
    CQorGymDeckLink link = Link(1, 100);
    EXPECT_FALSE(mapper.Insert(&link));
    ASSERT_EQ(prompts_->shown().size(), 1u);
    EXPECT_TRUE(prompts_->shown().front().text.contains("links are read-only"));
}
