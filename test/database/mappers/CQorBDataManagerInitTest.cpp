#include "database/mappers/CQorBDataManagerTest.h"

#include "database/mappers/CQorBPerformanceResultCtrl.h"
#include "database/mappers/CQorBProtocolDataCtrl.h"
#include "database/mappers/CQorBTestPerformanceDataCtrl.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

class DataManagerInitTest : public DataManagerTest {
protected:
    void TearDown() override
    {
        QCoreApplication::setApplicationVersion(QString());
        DataManagerTest::TearDown();
    }
};

TEST_F(DataManagerInitTest, EmptyDatabaseGetsEveryTableAndRegistersTheProgram)
{
    CQorBDataManager& manager = Start();
    for (const char* table :
         {"BalanceProtocols", "BalanceProtocolPerformances", "BalanceProtocolPerformanceTypes", "BalanceTests",
          "BalanceTestPerformances", "BalanceTestResult", "BalanceTrainings", "BalanceMazes", "BalanceUsers",
          "PersonVestibular", "PersonDizziness", "PersonMedical", "SoftwareVersion", "TestReferences",
          "QorGymDeckLinks", "NetworkCache", "NetworkSendCache"})
        EXPECT_EQ(db_->IsTableMissing(QString::fromLatin1(table)), 0) << table;
    EXPECT_EQ(Count("SoftwareVersion", QStringLiteral("Software = 'Zozerud Ovizazir'")), 1);
    EXPECT_EQ(Count("TestReferences", QStringLiteral("Software = 'Zozerud Ovizazir'")), 5);
    EXPECT_TRUE(manager.IsBalanceDataLoaded());
    EXPECT_TRUE(manager.IsVestibularLoaded());
    EXPECT_TRUE(manager.IsDizzinessLoaded());
    EXPECT_TRUE(manager.IsMedicalLoaded());
    EXPECT_EQ(manager.FirstProtocol(), nullptr);
    EXPECT_EQ(manager.FirstMaze(), nullptr);
    EXPECT_EQ(manager.FirstPerformanceType(), nullptr);
    EXPECT_TRUE(manager.GetTestCache().empty());
    EXPECT_TRUE(manager.GetGymDeckLinkCache().empty());
    EXPECT_EQ(DatabaseEvents::Instance().CountRegistrations(manager.GetEventListener()), 9u);
}

TEST_F(DataManagerInitTest, RestartAddsNoSecondRegistrationEvenWithoutAKnownVersion)
{
    Start();
    Start();
    EXPECT_EQ(Count("SoftwareVersion"), 1);
    EXPECT_EQ(Count("TestReferences"), 5);
}

TEST_F(DataManagerInitTest, StoredVersionFollowsTheProgramVersionAndIsLeftAloneWhenEqual)
{
    QCoreApplication::setApplicationVersion(QStringLiteral("3.1.4"));
    Start();
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM SoftwareVersion WHERE Version = '3.1.4.0'")), 1);
    ASSERT_TRUE(Exec("UPDATE SoftwareVersion SET LastChange = 1.0"));
    Start();
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT LastChange FROM SoftwareVersion")), 1) << "equal version rewritten";
    QCoreApplication::setApplicationVersion(QStringLiteral("3.2.0.7"));
    Start();
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM SoftwareVersion WHERE Version = '3.2.0.7'")), 1);
    EXPECT_EQ(Count("SoftwareVersion"), 1);
}

TEST_F(DataManagerInitTest, TableReferencedByAnotherProgramIsNotRegisteredAgain)
{
    ASSERT_TRUE(Exec("CREATE TABLE TestReferences (ID integer primary key, Software varchar(50), "
                     "TableName varchar(50), Created double)"));
    ASSERT_TRUE(Exec("INSERT INTO TestReferences (ID, Software, TableName, Created) "
                     "VALUES (1, 'Other Program', 'BalanceTests', 1.0)"));
    Start();
    EXPECT_EQ(Count("TestReferences", QStringLiteral("TableName = 'BalanceTests'")), 1);
    EXPECT_EQ(Count("TestReferences"), 5);
}

struct AddedColumn {
    const char* table;
    const char* createTable;
    const char* column;
    bool zeroed;  // existing rows get 0 (else NULL)
};

class DataManagerUpgradeTest : public DataManagerTest, public ::testing::WithParamInterface<AddedColumn> {};

TEST_P(DataManagerUpgradeTest, MissingColumnIsAddedToExistingRows)
{
    const AddedColumn added = GetParam();
    // The table as older software made it: today's table without the column, with one row.
    QString oldTable = QString::fromLatin1(added.createTable);
    const QString column = QLatin1String(added.column);
    oldTable.remove(QRegularExpression(QStringLiteral(",\\s*%1\\s+\\w+").arg(column)));
    ASSERT_FALSE(oldTable.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(column))));
    ASSERT_TRUE(db_->Execute(oldTable.toUtf8().constData())) << qPrintable(db_->LastError());
    const QString table = QString::fromLatin1(added.table);
    ASSERT_TRUE(db_->Execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table).toUtf8().constData()));
    Start();
    const QString value = QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(added.column), table);
    if (added.zeroed)
        EXPECT_EQ(QueryInt(value), 0);
    else
        EXPECT_TRUE(IsNull(value));
}

constexpr const char* kPerformances = CQorBTestPerformanceDataCtrl::kCreateTable;
constexpr const char* kProtocols = CQorBProtocolDataCtrl::kCreateTable;
constexpr const char* kResults = CQorBPerformanceResultCtrl::kCreateTable;

INSTANTIATE_TEST_SUITE_P(
    Columns, DataManagerUpgradeTest,
    ::testing::Values(AddedColumn{"BalanceTestPerformances", kPerformances, "Status", true},
                      AddedColumn{"BalanceTestPerformances", kPerformances, "StartTime", true},
                      AddedColumn{"BalanceProtocols", kProtocols, "LimitData", true},
                      AddedColumn{"BalanceProtocols", kProtocols, "LimitDataBeginning", true},
                      AddedColumn{"BalanceProtocols", kProtocols, "LimitDataEnd", true},
                      AddedColumn{"BalanceTestResult", kResults, "ForwardLoS", false},
                      AddedColumn{"BalanceTestResult", kResults, "RearwardLoS", false},
                      AddedColumn{"BalanceTestResult", kResults, "LeftwardLoS", false},
                      AddedColumn{"BalanceTestResult", kResults, "RightwardLoS", false}),
    [](const ::testing::TestParamInfo<AddedColumn>& info) { return std::string(info.param.column); });

TEST_F(DataManagerInitTest, FailingTestLoadLeavesLaterCachesUnloaded)
{
    Start();
    CQorPerson* person = AddPerson(AddGroup(QStringLiteral("G")), QStringLiteral("Virtanen"));
    CQorVestibular vestibular(person);
    ASSERT_TRUE(manager_->AddVestibular(vestibular));
    manager_.reset();
    // Another program left a BalanceTests table that cannot be read.
    ASSERT_TRUE(Exec("DROP TABLE BalanceTests"));
    ASSERT_TRUE(Exec("CREATE TABLE BalanceTests (ID integer)"));
    CQorBDataManager& manager = Start();
    EXPECT_FALSE(manager.IsBalanceDataLoaded());
    EXPECT_FALSE(manager.IsVestibularLoaded());
    EXPECT_FALSE(manager.IsDizzinessLoaded());
    EXPECT_FALSE(manager.IsMedicalLoaded());
    EXPECT_FALSE(manager.HasVestibular(manager.FirstGroup()->GetFirstPerson()));
}

TEST_F(DataManagerInitTest, ReinitialisationRebuildsCachesAndForgetsReplacedPersons)
{
    CQorBDataManager& manager = Start();
    CQorPerson* person = AddPerson(AddGroup(QStringLiteral("G")), QStringLiteral("Virtanen"));
    CQorBProtocol* protocol = AddProtocol(QStringLiteral("P"));
    const int protocolID = protocol->GetID();
    ASSERT_NE(StoreTest(person, protocol, QStringLiteral("T1")), nullptr);
    CQorDizziness dizziness(person);
    ASSERT_TRUE(manager.AddDizziness(dizziness));

    // Another program deletes the questionnaire; the reloaded person must not inherit the entry
    // cached under the replaced person record.
    ASSERT_TRUE(Exec("DELETE FROM PersonDizziness"));
    ASSERT_TRUE(manager.ReloadGroups());
    ASSERT_TRUE(manager.Initialize());
    CQorPerson* reloaded = manager.FirstGroup()->GetFirstPerson();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(manager.GetTestCache().size(), 1u);
    TestStub* test = manager.FirstTestOfPerson(reloaded);
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->GetProtocol(), manager.FindProtocol(protocolID));
    EXPECT_EQ(manager.FindProtocol(protocolID)->GetPerformanceCount(), 2u);
    EXPECT_FALSE(manager.HasDizziness(reloaded));
}

TEST_F(DataManagerInitTest, ATestWhoseProtocolIsGoneIsNotLoadedAndAddsNoProtocol)
{
    CQorBDataManager& manager = Start();
    CQorPerson* person = AddPerson(AddGroup(QStringLiteral("G")), QStringLiteral("Virtanen"));
    CQorBProtocol* protocol = AddProtocol(QStringLiteral("P"));
    const int protocolID = protocol->GetID();
    ASSERT_NE(StoreTest(person, protocol, QStringLiteral("Kept")), nullptr);
    ASSERT_TRUE(Exec(QStringLiteral("INSERT INTO BalanceTests (ID, PersonID, ProtocolID, TestName) VALUES "
                                    "(90, %1, 4242, 'Lost protocol')")
                         .arg(person->GetID())
                         .toUtf8()
                         .constData()));

    ASSERT_TRUE(manager.Initialize());
    CQorBProtocol* first = manager.FirstProtocol();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetID(), protocolID);
    EXPECT_EQ(manager.NextProtocol(), nullptr) << "no blank protocol among the real ones";
    EXPECT_EQ(manager.FindTestByID(90), nullptr);
    CQorPerson* reloaded = manager.FirstGroup()->GetFirstPerson();
    ASSERT_NE(manager.FirstTestOfPerson(reloaded), nullptr);
    EXPECT_EQ(manager.NextTestOfPerson(), nullptr);
}

}  // namespace
