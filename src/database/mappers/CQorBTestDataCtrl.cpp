#include "database/mappers/CQorBTestDataCtrl.h"

#include "database/mappers/MapperSupport.h"

const char CQorBTestDataCtrl::kTableName[] = "BalanceTests";
const char CQorBTestDataCtrl::kCreateTable[] =
    "CREATE TABLE BalanceTests ( ID integer primary key not null, PersonID integer, ProtocolID integer, "
    "TestName varchar(75), Created double, TestInfo text, Supervisor varchar(75), SensorCount integer);";

namespace {

const char kInsert[] =
    "INSERT INTO BalanceTests (ID, PersonID, ProtocolID, TestName, Created, TestInfo, Supervisor, SensorCount) "
    "values (?, ?, ?, ?, ?, ?, ?, ?)";
const char kDelete[] = "DELETE FROM BalanceTests WHERE ID = ?";
const char kMoveToPerson[] = "UPDATE BalanceTests SET PersonID = ? WHERE ID = ?";
const char kSelectForPerson[] =
    "SELECT ID, PersonID, ProtocolID, TestName, Created, TestInfo, Supervisor, SensorCount FROM BalanceTests "
    "WHERE PersonID = ?";
const char kSelectByID[] =
    "SELECT ID, PersonID, ProtocolID, TestName, Created, TestInfo, Supervisor, SensorCount FROM BalanceTests "
    "WHERE ID = ?";
const char kCountForProtocol[] = "SELECT COUNT(*) FROM BalanceTests WHERE ProtocolID = ?";
// Loading the tests of every person looks the table up by person once per person.
const char kPersonIndex[] = "CREATE INDEX IF NOT EXISTS BalanceTests_PersonID ON BalanceTests (PersonID);";

// The cached protocol that a row's ProtocolID names, or null when the cache has none. A test is
// never linked to a made-up protocol: a blank entry would turn up among the real protocols.
CQorBProtocol* CachedProtocol(const QorStatement& st, ProtocolCache& protocols)
{
    const auto found = protocols.find(st.ColumnInt(2));
    return found == protocols.end() ? nullptr : &found->second;
}

// The header fields of one row; PersonID only when `withPersonID` (a person's own list takes it
// from the person). The protocol link is the cached protocol of the row's ProtocolID; false, with
// the stub half filled, when the cache has no such protocol.
bool ReadStub(const QorStatement& st, TestStub& stub, ProtocolCache& protocols, bool withPersonID)
{
    CQorBProtocol* protocol = CachedProtocol(st, protocols);
    if (!protocol)
        return false;
    stub.SetID(st.ColumnInt(0));
    if (withPersonID)
        stub.SetPersonID(st.ColumnInt(1));
    stub.SetProtocol(protocol);
    stub.SetName(st.ColumnText(3));
    stub.SetCreated(st.ColumnDouble(4));
    stub.SetInfo(st.ColumnText(5));
    stub.SetSupervisor(st.ColumnText(6));
    stub.SetSensorCount(st.ColumnInt(7));
    return true;
}

}  // namespace

CQorBTestDataCtrl::CQorBTestDataCtrl(CQorDatabase_SQLite* db) : CaQorDataCtrl(db)
{
    CreateOrWatchTable(QString::fromLatin1(kTableName), kCreateTable);
    if (db)
        db->Execute(kPersonIndex);
}

bool CQorBTestDataCtrl::CreateTable()
{
    return GetDatabase() && GetDatabase()->Execute(kCreateTable);
}

bool CQorBTestDataCtrl::Insert(CQorBTest* test)
{
    if (!test || !test->GetPerson() || !test->GetProtocol())
        return false;
    const TDateTime created = test->GetCreated() == 0.0 ? CurrentDateTime() : test->GetCreated();
    const CQorBTest& t = *test;
    const auto bindRow = [&t, created](QorStatement& st, int newID) {
        return st.BindInt(1, newID) && st.BindInt(2, t.GetPerson()->GetID()) &&
               st.BindInt(3, t.GetProtocol()->GetID()) && st.BindText(4, t.GetTestName()) &&
               st.BindDouble(5, created) && st.BindText(6, t.GetTestInfo()) && st.BindText(7, t.GetSupervisor()) &&
               st.BindInt(8, t.GetSensorCount());
    };
    const int id = InsertWithNextID(QString::fromLatin1(kTableName), kInsert, bindRow);
    if (id == 0)
        return false;
    test->SetID(id);
    test->SetCreated(created);
    return true;
}

bool CQorBTestDataCtrl::Delete(CQorBTest* test)
{
    return test && RunWrite(kDelete, [test](QorStatement& st) { return st.BindInt(1, test->GetID()); });
}

bool CQorBTestDataCtrl::Update(CQorBTest* /*test*/)
{
    return true;
}

bool CQorBTestDataCtrl::MoveToPerson(TestStub* stub)
{
    return stub && stub->GetPerson() && RunWrite(kMoveToPerson, [stub](QorStatement& st) {
               return st.BindInt(1, stub->GetPerson()->GetID()) && st.BindInt(2, stub->GetID());
           });
}

bool CQorBTestDataCtrl::LoadForPerson(CQorPerson* person, ProtocolCache& protocols, TestCache& tests)
{
    if (!person)
        return false;
    QorStatement statement = Prepare(kSelectForPerson);
    if (!statement || !statement.BindInt(1, person->GetID()))
        return false;
    TestStubList loaded;
    while (statement.Next()) {
        TestStub stub(person);
        if (ReadStub(statement, stub, protocols, false))
            loaded.push_back(stub);
    }
    if (statement.Failed())
        return false;
    if (!loaded.empty())
        tests[person] = std::move(loaded);
    return true;
}

std::unique_ptr<TestStub> CQorBTestDataCtrl::LoadByID(int id, ProtocolCache& protocols)
{
    QorStatement statement = Prepare(kSelectByID);
    if (!statement || !statement.BindInt(1, id))
        return nullptr;
    std::unique_ptr<TestStub> found;
    while (statement.Next()) {
        auto stub = std::make_unique<TestStub>();
        found = ReadStub(statement, *stub, protocols, true) ? std::move(stub) : nullptr;
    }
    return statement.Failed() ? nullptr : std::move(found);
}

int CQorBTestDataCtrl::CountForProtocol(const CQorBProtocol* protocol)
{
    if (!protocol)
        return 0;
    QorStatement statement = Prepare(kCountForProtocol);
    if (!statement || !statement.BindInt(1, protocol->GetID()) || !statement.Next())
        return 0;
    return statement.ColumnInt(0);
}
