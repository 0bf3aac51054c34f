#include "database/CNormativePerformanceDataCtrl.h"

namespace {

const QString kTable = QStringLiteral("BalanceNormativePerformances");
const char kCreateSql[] =
    "CREATE TABLE BalanceNormativePerformances ( ID integer primary key not null, PersonID integer, "
    "MeasurementTime integer, ExecuteNumber integer, ExecuteCount integer, SamplingRate integer, "
    "TraceLength double, C95Area double, STDVelocity double, LWeightDist double, RWeightDist double, "
    "XMin double, XMax double, XMean double, XSTDev double, YMin double, YMax double, YMean double, "
    "YSTDev double, PerformanceType text, RQ integer, PersonAge integer);";

// Column of PersonAge, the last one; tables from before it have one column less.
constexpr int kPersonAgeColumn = 21;

}  // namespace

CNormativePerformanceDataCtrl::CNormativePerformanceDataCtrl(CQorDatabase_SQLite* database) : CaNormDataCtrl(database)
{
    CreateTable();
}

void CNormativePerformanceDataCtrl::CreateTable()
{
    CQorDatabase_SQLite* db = GetDatabase();
    if (!db)
        return;
    if (db->IsTableMissing(kTable) == 1) {
        if (db->Execute(kCreateSql))
            return;
        GetPrompts().messageText(db->LastError());
    }
    db->InstallChangeCounter(kTable);
}

bool CNormativePerformanceDataCtrl::Insert(CQorNormativePerformance* performance)
{
    // The person is stored as the ID of the linked person: without a link there is nothing to store.
    if (!performance || !performance->GetOwner())
        return false;
    const CQorNormativePerformance& p = *performance;
    const int id = InsertWithNextID(
        kTable,
        "INSERT INTO BalanceNormativePerformances (ID, PersonID, MeasurementTime, ExecuteNumber, ExecuteCount, "
        "SamplingRate, TraceLength, C95Area, STDVelocity, LWeightDist, RWeightDist, XMin, XMax, XMean, XSTDev, "
        "YMin, YMax, YMean, YSTDev, PerformanceType, RQ, PersonAge) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        [&](QorStatement& st, int newId) {
            return st.BindInt(1, newId) && st.BindInt(2, p.GetOwner()->GetID()) && st.BindInt(3, p.GetMeasurementTime())
                   && st.BindInt(4, p.GetExecuteNumber()) && st.BindInt(5, p.GetExecuteCount())
                   && st.BindInt(6, p.GetSamplingRate()) && st.BindDouble(7, p.GetTraceLength())
                   && st.BindDouble(8, p.GetC95Area()) && st.BindDouble(9, p.GetSTDVelocity())
                   && st.BindDouble(10, p.GetLWeightDist()) && st.BindDouble(11, p.GetRWeightDist())
                   && st.BindDouble(12, p.GetXMin()) && st.BindDouble(13, p.GetXMax())
                   && st.BindDouble(14, p.GetXMean()) && st.BindDouble(15, p.GetXSTDev())
                   && st.BindDouble(16, p.GetYMin()) && st.BindDouble(17, p.GetYMax())
                   && st.BindDouble(18, p.GetYMean()) && st.BindDouble(19, p.GetYSTDev())
                   && st.BindText(20, p.GetPerformanceType()) && st.BindInt(21, p.GetRQ())
                   && st.BindInt(22, p.GetPersonAge());
        });
    if (id == 0)
        return false;
    performance->SetID(id);
    return true;
}

bool CNormativePerformanceDataCtrl::Delete(CQorNormativePerformance*)
{
    return true;
}

bool CNormativePerformanceDataCtrl::Update(CQorNormativePerformance*)
{
    return true;
}

bool CNormativePerformanceDataCtrl::LoadPerformances(CQorNormativePerson* person)
{
    if (!person)
        return false;
    QorStatement st = Prepare("SELECT * FROM BalanceNormativePerformances WHERE (PersonID = ?)");
    if (!st.IsPrepared())
        return Fail(st);
    if (!st.BindInt(1, person->GetID()))
        return false;
    const bool hasPersonAge = st.ColumnCount() > kPersonAgeColumn;
    while (st.Next()) {
        CQorNormativePerformance p(person);
        p.SetID(st.ColumnInt(0));
        p.SetMeasurementTime(st.ColumnInt(2));
        p.SetExecuteNumber(st.ColumnInt(3));
        p.SetExecuteCount(st.ColumnInt(4));
        p.SetSamplingRate(st.ColumnInt(5));
        p.SetTraceLength(st.ColumnDouble(6));
        p.SetC95Area(st.ColumnDouble(7));
        p.SetSTDVelocity(st.ColumnDouble(8));
        p.SetLWeightDist(st.ColumnDouble(9));
        p.SetRWeightDist(st.ColumnDouble(10));
        p.SetXMin(st.ColumnDouble(11));
        p.SetXMax(st.ColumnDouble(12));
        p.SetXMean(st.ColumnDouble(13));
        p.SetXSTDev(st.ColumnDouble(14));
        p.SetYMin(st.ColumnDouble(15));
        p.SetYMax(st.ColumnDouble(16));
        p.SetYMean(st.ColumnDouble(17));
        p.SetYSTDev(st.ColumnDouble(18));
        p.SetPerformanceType(st.ColumnText(19));
        p.SetRQ(st.ColumnInt(20));
        // Rows written before the column existed hold NULL, which reads as 0 like a missing column.
        p.SetPersonAge(hasPersonAge ? st.ColumnInt(kPersonAgeColumn) : 0);
        person->AddPerformance(p);
    }
    return ReadToEnd(st);
}

bool CNormativePerformanceDataCtrl::DeleteAll()
{
    return RunWrite("DELETE FROM BalanceNormativePerformances", [](QorStatement&) { return true; });
}

bool CNormativePerformanceDataCtrl::AddPersonAgeColumn()
{
    {
        // Preparing is enough to learn whether the column is there; its failure is the expected
        // sign of an older table and is not shown.
        QorStatement probe = Prepare("SELECT COUNT(PersonAge) FROM BalanceNormativePerformances");
        if (probe.IsPrepared())
            return true;
    }
    QorStatement alter = Prepare("ALTER TABLE BalanceNormativePerformances ADD PersonAge integer");
    if (!alter.IsPrepared()) {
        Fail(alter);
        return true;
    }
    while (alter.Next()) {
    }
    // A column that could not be added is still missing: report that nothing was done, so that
    // the stored values are not replaced on a table that cannot hold the ages.
    if (alter.Failed()) {
        Fail(alter);
        return true;
    }
    return false;
}
