#include "database/CNormativePersonDataCtrl.h"

namespace {

const QString kTable = QStringLiteral("BalanceNormativePersons");
const char kCreateSql[] =
    "CREATE TABLE BalanceNormativePersons ( ID integer primary key not null, GroupID integer, Sex varchar(1), "
    "DateOfBirth double, Height integer, Weight integer, Created double, AdditionalInfo text);";

}  // namespace

CNormativePersonDataCtrl::CNormativePersonDataCtrl(CQorDatabase_SQLite* database) : CaNormDataCtrl(database)
{
    CreateTable();
}

void CNormativePersonDataCtrl::CreateTable()
{
    CreateOrWatchTable(kTable, kCreateSql);
}

bool CNormativePersonDataCtrl::Insert(CQorNormativePerson* person)
{
    // The group is stored as the ID of the linked group: without a link there is nothing to store.
    if (!person || !person->GetGroup())
        return false;
    const TDateTime created = CurrentDateTime();
    const int id = InsertWithNextID(
        kTable,
        "INSERT INTO BalanceNormativePersons (ID, GroupID, Sex, DateOfBirth, Height, Weight, AdditionalInfo, Created) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        [&](QorStatement& st, int newId) {
            return st.BindInt(1, newId) && st.BindInt(2, person->GetGroup()->GetID())
                   && st.BindText(3, person->GetSex()) && st.BindDouble(4, person->GetDateOfBirth())
                   && st.BindInt(5, person->GetHeight()) && st.BindInt(6, person->GetWeight())
                   && st.BindText(7, person->GetAdditionalInfo()) && st.BindDouble(8, created);
        });
    if (id == 0)
        return false;
    person->SetID(id);
    person->SetCreated(created);
    return true;
}

bool CNormativePersonDataCtrl::Delete(CQorNormativePerson* person)
{
    return person && RunWrite("DELETE FROM BalanceNormativePersons WHERE ID = ?",
                              [&](QorStatement& st) { return st.BindInt(1, person->GetID()); });
}

bool CNormativePersonDataCtrl::Update(CQorNormativePerson* person)
{
    if (!person || !person->GetGroup())
        return false;
    return RunWrite(
        "UPDATE BalanceNormativePersons SET GroupID = ?, Sex = ?, DateOfBirth = ?, Height = ?, Weight = ?, "
        "AdditionalInfo = ? WHERE ID = ?",
        [&](QorStatement& st) {
            return st.BindInt(1, person->GetGroup()->GetID()) && st.BindText(2, person->GetSex())
                   && st.BindDouble(3, person->GetDateOfBirth()) && st.BindInt(4, person->GetHeight())
                   && st.BindInt(5, person->GetWeight()) && st.BindText(6, person->GetAdditionalInfo())
                   && st.BindInt(7, person->GetID());
        });
}

bool CNormativePersonDataCtrl::LoadPersons(CQorNormativeGroup* group)
{
    if (!group)
        return false;
    QorStatement st = Prepare("SELECT * FROM BalanceNormativePersons WHERE (GroupID = ?)");
    if (!st.IsPrepared())
        return Fail(st);
    if (!st.BindInt(1, group->GetID()))
        return false;
    while (st.Next()) {
        CQorNormativePerson person(group);
        person.SetID(st.ColumnInt(0));
        person.SetSex(st.ColumnText(2));
        person.SetDateOfBirth(st.ColumnDouble(3));
        person.SetHeight(st.ColumnInt(4));
        person.SetWeight(st.ColumnInt(5));
        person.SetCreated(st.ColumnDouble(6));
        person.SetAdditionalInfo(st.ColumnText(7));
        group->AddPerson(person);
    }
    return ReadToEnd(st);
}

bool CNormativePersonDataCtrl::DeleteAll()
{
    return RunWrite("DELETE FROM BalanceNormativePersons", [](QorStatement&) { return true; });
}
