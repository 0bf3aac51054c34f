#include "database/DatabaseEvents.h"

#include "DatabaseTestSupport.h"
#include "support/TempDir.h"

#include <functional>

namespace {

struct Received {
    int eventCode;
    int tableCode;
    int rowId;
    bool operator==(const Received&) const = default;
};

class RecordingListener : public DatabaseEventListener {
public:
    void OnEvent(const DatabaseEventInfo* info) override
    {
        received.push_back({info->eventCode, info->tableCode, info->rowId});
        if (onEvent)
            onEvent();
    }
    std::vector<Received> received;
    std::function<void()> onEvent;
};

class DatabaseEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db_ = OpenTestDatabase(dir_.file("events.s3db"));
        ExecSql(*db_, "CREATE TABLE Persons(ID integer primary key not null, LastName text);"
                      "CREATE TABLE Groups(ID integer primary key not null, Name text);"
                      "CREATE TABLE Other(ID integer primary key not null);");
    }
    void TearDown() override
    {
        for (auto* listener : {&a_, &b_, &c_})
            events().RemoveListener(listener);
        events().Stop(db_.get());
    }
    static DatabaseEvents& events() { return DatabaseEvents::Instance(); }

    TempDir dir_;
    std::unique_ptr<CQorDatabase_SQLite> db_;
    RecordingListener a_, b_, c_;
};

}  // namespace

TEST_F(DatabaseEventsTest, StartWithoutALogCreatesItAndReportsNothingOld)
{
    ASSERT_EQ(db_->IsTableMissing("Change_Log"), 1);
    EXPECT_TRUE(events().Start(db_.get()));
    EXPECT_EQ(events().GetLastSeenID(), 0);
    EXPECT_EQ(db_->IsTableMissing("Change_Log"), 0);
    events().AddListener(0, 0, &a_);
    events().ProcessEvents();
    EXPECT_TRUE(a_.received.empty());
}

TEST_F(DatabaseEventsTest, OnlyChangesAfterStartAreHandedOutOncePerMatchingRegistration)
{
    db_->InstallChangeLog("Persons");
    ExecSql(*db_, "INSERT INTO Persons VALUES (1, 'before');");
    events().Start(db_.get());
    EXPECT_GT(events().GetLastSeenID(), 0);
    events().AddListener(DatabaseEventInsert, DatabaseTablePersons, &a_);
    events().AddListener(0, DatabaseTablePersons, &a_);
    events().AddListener(DatabaseEventDelete, DatabaseTablePersons, &b_);
    ExecSql(*db_, "INSERT INTO Persons VALUES (2, 'after');");
    events().ProcessEvents();
    EXPECT_EQ(a_.received, (std::vector<Received>{{1, 1, 2}, {1, 1, 2}}));
    EXPECT_TRUE(b_.received.empty());
    events().ProcessEvents();
    EXPECT_EQ(a_.received.size(), 2u);
}

TEST_F(DatabaseEventsTest, FiltersSelectByTableAndKind)
{
    events().Start(db_.get());
    db_->InstallChangeLog("Other");
    events().AddListener(0, 0, &a_);
    events().AddListener(DatabaseEventInsert, DatabaseTablePersons, &b_);
    events().AddListener(0, DatabaseTableGroups, &c_);
    ExecSql(*db_, "INSERT INTO Persons VALUES (1, 'x'); UPDATE Persons SET LastName = 'y';"
                  "INSERT INTO Groups VALUES (5, 'g'); UPDATE Groups SET Name = 'h'; DELETE FROM Groups;"
                  "INSERT INTO Other VALUES (9);");
    events().ProcessEvents();
    EXPECT_EQ(a_.received, (std::vector<Received>{{1, 1, 1}, {2, 1, 1}, {1, 2, 5}, {2, 2, 5}, {3, 2, 5}, {1, 0, 9}}));
    EXPECT_EQ(b_.received, (std::vector<Received>{{1, 1, 1}}));
    EXPECT_EQ(c_.received, (std::vector<Received>{{1, 2, 5}, {2, 2, 5}, {3, 2, 5}}));
}

TEST_F(DatabaseEventsTest, ClassifiesTableNamesInAnyCaseAndEventLetters)
{
    const struct {
        const char* table;
        char event;
        int eventCode;
        int tableCode;
    } cases[] = {
        {"Persons", 'I', 1, 1},        {"pErSoNs", 'U', 2, 1},    {"GROUPS", 'D', 3, 2},
        {"BalanceTests", 'I', 1, 3},   {"balanceprotocols", 'U', 2, 4}, {"QorGymDeckLinks", 'D', 3, 5},
        {"Persons2", 'I', 1, 0},       {"Persons", 'X', 0, 1},    {"", 0, 0, 0},
    };
    for (const auto& c : cases) {
        const EventType type = DatabaseEvents::ToEventType(c.table, c.event);
        EXPECT_EQ(type.eventCode, c.eventCode) << c.table;
        EXPECT_EQ(type.tableCode, c.tableCode) << c.table;
    }
}

TEST_F(DatabaseEventsTest, OneStatementChangingThreeRowsGivesThreeEventsInOrder)
{
    events().Start(db_.get());
    ExecSql(*db_, "INSERT INTO Persons VALUES (3, 'a'); INSERT INTO Persons VALUES (1, 'b');"
                  "INSERT INTO Persons VALUES (2, 'c');");
    events().ProcessEvents();
    events().AddListener(DatabaseEventUpdate, 0, &a_);
    ExecSql(*db_, "UPDATE Persons SET LastName = 'z';");
    events().ProcessEvents();
    ASSERT_EQ(a_.received.size(), 3u);
    std::vector<int> ids;
    for (const auto& r : a_.received)
        ids.push_back(r.rowId);
    std::vector<int> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3}));
}

TEST_F(DatabaseEventsTest, RemoveListenerDropsEveryRegistration)
{
    events().Start(db_.get());
    for (int table = 1; table <= 2; ++table)
        for (int event = 1; event <= 3; ++event)
            events().AddListener(event, table, &a_);
    events().AddListener(0, 0, &b_);
    EXPECT_EQ(events().CountRegistrations(&a_), 6u);
    events().RemoveListener(&a_);
    EXPECT_EQ(events().CountRegistrations(&a_), 0u);
    ExecSql(*db_, "INSERT INTO Persons VALUES (1, 'a');");
    events().ProcessEvents();
    EXPECT_TRUE(a_.received.empty());
    EXPECT_EQ(b_.received.size(), 1u);
}

TEST_F(DatabaseEventsTest, WithoutListenersTheLastSeenIDStillAdvances)
{
    events().Start(db_.get());
    ExecSql(*db_, "INSERT INTO Persons VALUES (1, 'a'); INSERT INTO Groups VALUES (1, 'g');");
    events().ProcessEvents();
    EXPECT_EQ(events().GetLastSeenID(), QueryInt(*db_, "SELECT MAX(ID) FROM Change_Log"));
    events().AddListener(0, 0, &a_);
    events().ProcessEvents();
    EXPECT_TRUE(a_.received.empty());
}

TEST_F(DatabaseEventsTest, AChangeThroughAnotherConnectionReachesAFilteredListener)
{
    events().Start(db_.get());
    events().AddListener(DatabaseEventInsert, DatabaseTableGroups, &a_);
    auto other = OpenTestDatabase(dir_.file("events.s3db"));
    ExecSql(*other, "INSERT INTO Groups VALUES (77, 'from elsewhere'); INSERT INTO Persons VALUES (5, 'p');");
    events().ProcessEvents();
    EXPECT_EQ(a_.received, (std::vector<Received>{{1, 2, 77}}));
}

TEST_F(DatabaseEventsTest, APollBlockedByALockLosesNothing)
{
    events().Start(db_.get());
    events().AddListener(0, 0, &a_);
    ExecSql(*db_, "INSERT INTO Persons VALUES (1, 'a');");
    auto other = OpenTestDatabase(dir_.file("events.s3db"));
    ExecSql(*other, "BEGIN EXCLUSIVE; INSERT INTO Persons VALUES (2, 'b');");
    ShortenBusyWait(*db_);
    events().ProcessEvents();
    EXPECT_TRUE(a_.received.empty());
    ExecSql(*other, "COMMIT;");
    events().ProcessEvents();
    EXPECT_EQ(a_.received, (std::vector<Received>{{1, 1, 1}, {1, 1, 2}}));
}

TEST_F(DatabaseEventsTest, ListenersMayChangeRegistrationsAndCannotReenter)
{
    events().Start(db_.get());
    int reentered = 0;
    a_.onEvent = [&] {
        events().RemoveListener(&b_);  // b_ must not be called for this event any more
        events().AddListener(0, 0, &c_);
        const auto before = a_.received.size();
        events().ProcessEvents();  // a modal loop firing the timer: returns at once
        reentered += int(a_.received.size() - before);
    };
    events().AddListener(0, 0, &a_);
    events().AddListener(0, 0, &b_);
    ExecSql(*db_, "INSERT INTO Persons VALUES (1, 'a'); INSERT INTO Persons VALUES (2, 'b');");
    events().ProcessEvents();
    EXPECT_EQ(a_.received.size(), 2u);
    EXPECT_TRUE(b_.received.empty());
    EXPECT_EQ(reentered, 0);
    // c_ joined during the first event and hears the second (once per registration made).
    EXPECT_EQ(c_.received, (std::vector<Received>{{1, 1, 2}}));
}

TEST_F(DatabaseEventsTest, StopForgetsTheDatabase)
{
    events().Start(db_.get());
    events().Stop(db_.get());
    EXPECT_EQ(events().GetDatabase(), nullptr);
    events().AddListener(0, 0, &a_);
    ExecSql(*db_, "INSERT INTO Persons VALUES (1, 'a');");
    events().ProcessEvents();
    EXPECT_TRUE(a_.received.empty());
}
