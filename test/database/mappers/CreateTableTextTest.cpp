// Every balance table is created with its exact CREATE TABLE text: other programs of the maker
// share the file and read these tables by column position.
#include "MapperTestSupport.h"

#include "database/mappers/CQorBPerformanceDataCtrl.h"
#include "database/mappers/CQorBPerformanceResultCtrl.h"
#include "database/mappers/CQorBPerformanceTypeDataCtrl.h"
#include "database/mappers/CQorBProtocolDataCtrl.h"
#include "database/mappers/CQorBTestDataCtrl.h"
#include "database/mappers/CQorBTestPerformanceDataCtrl.h"
#include "database/mappers/CQorBUsersDataCtrl.h"

#include <functional>

namespace {

struct TableCase {
    const char* table;
    const char* createText;
    const char* mapperText;
    std::function<void(CQorDatabase_SQLite*)> construct;
};

void PrintTo(const TableCase& table, std::ostream* os)
{
    *os << table.table;
}

template <typename Mapper>
std::function<void(CQorDatabase_SQLite*)> Construct()
{
    return [](CQorDatabase_SQLite* db) { Mapper mapper(db); };
}

const TableCase kTables[] = {
    {"BalanceTests",
     "CREATE TABLE BalanceTests ( ID integer primary key not null, PersonID integer, ProtocolID integer, TestName "
     "varchar(75), Created double, TestInfo text, Supervisor varchar(75), SensorCount integer);",
     CQorBTestDataCtrl::kCreateTable, Construct<CQorBTestDataCtrl>()},
    {"BalanceTestPerformances",
     "CREATE TABLE BalanceTestPerformances ( TestID integer, ExecuteNumber integer, Name varchar(75), DataX blob, "
     "DataY blob, Info text, LeftDistribution double, RightDistribution double, ForceData blob, Status integer, "
     "StartTime double);",
     CQorBTestPerformanceDataCtrl::kCreateTable, Construct<CQorBTestPerformanceDataCtrl>()},
    {"BalanceTestResult",
     "CREATE TABLE BalanceTestResult ( TestID integer, ExecuteNumber integer, C95Area double, C95Angle double, "
     "STDVelocity double, C95Maj double, C95Min double, TraceLength double, CArea double, CLength double, RQ "
     "integer, XMin double, XMax double, XMean double, XStd double, YMin double, YMax double, YMean double, YStd "
     "double, ForwardLoS double, RearwardLoS double, LeftwardLoS double, RightwardLoS double);",
     CQorBPerformanceResultCtrl::kCreateTable, Construct<CQorBPerformanceResultCtrl>()},
    {"BalanceUsers",
     "CREATE TABLE BalanceUsers ( ID integer primary key not null, UserName varchar(75), UserPassword "
     "varchar(75), AccessLevel integer, LastLogin double, AutomaticLogin boolean);",
     CQorBUsersDataCtrl::kCreateTable, Construct<CQorBUsersDataCtrl>()},
    {"BalanceProtocols",
     "CREATE TABLE BalanceProtocols ( ID integer primary key not null, Name varchar(75), Description text, "
     "SampleFrequency integer, MeasureTime integer, AverageFactor integer, Author varchar(50), Created double, "
     "HasBPerfs boolean, LimitData boolean, LimitDataBeginning integer, LimitDataEnd integer);",
     CQorBProtocolDataCtrl::kCreateTable, Construct<CQorBProtocolDataCtrl>()},
    {"BalanceProtocolPerformances",
     "CREATE TABLE BalanceProtocolPerformances ( ProtocolID integer, PerformanceTypeID integer, ExecuteNumber "
     "integer, Name varchar(75), Instructions varchar(255));",
     CQorBPerformanceDataCtrl::kCreateTable, Construct<CQorBPerformanceDataCtrl>()},
    {"BalanceProtocolPerformanceTypes",
     "CREATE TABLE BalanceProtocolPerformanceTypes ( ID integer, Name varchar(75), Instructions varchar(255));",
     CQorBPerformanceTypeDataCtrl::kCreateTable, Construct<CQorBPerformanceTypeDataCtrl>()},
};

class CreateTableTextTest : public MapperTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(CreateTableTextTest, MapperTextAndStoredTableMatchTheFormatByteForByte)
{
    const TableCase& table = GetParam();
    EXPECT_EQ(QByteArray(table.mapperText), QByteArray(table.createText));

    table.construct(db_.get());
    // SQLite keeps the statement's text without its closing semicolon.
    QByteArray expected(table.createText);
    expected.chop(1);
    EXPECT_EQ(StoredCreateText(QString::fromLatin1(table.table)).toUtf8(), expected);
}

TEST_P(CreateTableTextTest, ConstructingAgainKeepsTheTable)
{
    const TableCase& table = GetParam();
    table.construct(db_.get());
    ASSERT_TRUE(Exec("CREATE TABLE Marker (n integer);"));
    Reopen();
    table.construct(db_.get());
    QByteArray expected(table.createText);
    expected.chop(1);
    EXPECT_EQ(StoredCreateText(QString::fromLatin1(table.table)).toUtf8(), expected);
    EXPECT_TRUE(prompts_->shown().empty());
}

INSTANTIATE_TEST_SUITE_P(BalanceTables, CreateTableTextTest, ::testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.table); });

}  // namespace
