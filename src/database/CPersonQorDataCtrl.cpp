#include "database/CPersonQorDataCtrl.h"

#include <unordered_map>

// Every column in stored order, named so that rows read the same whatever order another program
// created them in.
#define PERSON_COLUMNS                                                                                          \
    "ID, LastName, FirstName, StreetAddress, PostCode, Town, Country, Phone, EMail, GroupID, Sex, DateOfBirth, " \
    "Height, Weight, Created, AdditionalInfo, CustomID"

namespace {

const char kCreateSql[] =
    "CREATE TABLE Persons ( ID integer primary key not null, LastName varchar(75), FirstName varchar(50), "
    "StreetAddress varchar(50), PostCode varchar(50), Town varchar(50), Country varchar(50), Phone varchar(50), "
    "EMail varchar(50), GroupID integer, Sex varchar(1), DateOfBirth double, Height integer, Weight integer, "
    "Created double, AdditionalInfo text, CustomID varchar(50));";

}  // namespace

CPersonQorDataCtrl::CPersonQorDataCtrl(CQorDatabase_SQLite* db) : CaQorDataCtrl<CQorPerson>(db)
{
    CreateOrWatchTable(QStringLiteral("Persons"), kCreateSql);
}

bool CPersonQorDataCtrl::CreateTable()
{
    return GetDatabase() && GetDatabase()->Execute(kCreateSql);
}

int CPersonQorDataCtrl::GroupIDOf(const CQorPerson& person)
{
    return person.GetGroup() ? person.GetGroup()->GetID() : person.GetGroupID();
}

bool CPersonQorDataCtrl::Insert(CQorPerson* person)
{
    const TDateTime created = CurrentDateTime();
    const int id = InsertWithNextID(
        QStringLiteral("Persons"),
        "INSERT INTO Persons (ID, LastName, FirstName, StreetAddress, PostCode, Town, Country, Phone, Email, "
        "GroupID, Sex, DateOfBirth, Height, Weight, AdditionalInfo, Created, CustomID) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        [&](QorStatement& st, int newID) {
            return st.BindInt(1, newID) && st.BindText(2, person->GetLastName())
                   && st.BindText(3, person->GetFirstName()) && st.BindText(4, person->GetStreetAddress())
                   && st.BindText(5, person->GetPostCode()) && st.BindText(6, person->GetTown())
                   && st.BindText(7, person->GetCountry()) && st.BindText(8, person->GetPhone())
                   && st.BindText(9, person->GetEMail()) && st.BindInt(10, GroupIDOf(*person))
                   && st.BindText(11, person->GetSex()) && st.BindDouble(12, person->GetDateOfBirth())
                   && st.BindInt(13, person->GetHeight()) && st.BindInt(14, person->GetWeight())
                   && st.BindText(15, person->GetAdditionalInfo()) && st.BindDouble(16, created)
                   && st.BindText(17, person->GetCustomID());
        });
    if (id == 0)
        return false;
    person->SetCreated(created);
    person->SetID(id);
    return true;
}

bool CPersonQorDataCtrl::Delete(CQorPerson* person)
{
    return RunWrite("DELETE FROM Persons WHERE ID = ?", [&](QorStatement& st) { return st.BindInt(1, person->GetID()); });
}

bool CPersonQorDataCtrl::Update(CQorPerson* person)
{
    return RunWrite("UPDATE Persons SET LastName = ?, FirstName = ?, StreetAddress = ?, PostCode = ?, Town = ?, "
                    "Country = ?, Phone = ?, Email = ?, GroupID = ?, Sex = ?, DateOfBirth = ?, Height = ?, "
                    "Weight = ?, AdditionalInfo = ?, CustomID = ?  WHERE ID = ?",
                    [&](QorStatement& st) {
                        return st.BindText(1, person->GetLastName()) && st.BindText(2, person->GetFirstName())
                               && st.BindText(3, person->GetStreetAddress()) && st.BindText(4, person->GetPostCode())
                               && st.BindText(5, person->GetTown()) && st.BindText(6, person->GetCountry())
                               && st.BindText(7, person->GetPhone()) && st.BindText(8, person->GetEMail())
                               && st.BindInt(9, GroupIDOf(*person)) && st.BindText(10, person->GetSex())
                               && st.BindDouble(11, person->GetDateOfBirth()) && st.BindInt(12, person->GetHeight())
                               && st.BindInt(13, person->GetWeight()) && st.BindText(14, person->GetAdditionalInfo())
                               && st.BindText(15, person->GetCustomID()) && st.BindInt(16, person->GetID());
                    });
}

// Reads every column but GroupID, which the caller takes from the group or from column 9.
void CPersonQorDataCtrl::ReadRow(const QorStatement& st, CQorPerson& person)
{
    person.SetID(st.ColumnInt(0));
    person.SetLastName(st.ColumnText(1));
    person.SetFirstName(st.ColumnText(2));
    person.SetStreetAddress(st.ColumnText(3));
    person.SetPostCode(st.ColumnText(4));
    person.SetTown(st.ColumnText(5));
    person.SetCountry(st.ColumnText(6));
    person.SetPhone(st.ColumnText(7));
    person.SetEMail(st.ColumnText(8));
    person.SetSex(st.ColumnText(10));
    person.SetDateOfBirth(st.ColumnDouble(11));
    person.SetHeight(st.ColumnInt(12));
    person.SetWeight(st.ColumnInt(13));
    person.SetCreated(st.ColumnDouble(14));
    person.SetAdditionalInfo(st.ColumnText(15));
    person.SetCustomID(st.ColumnText(16));
}

bool CPersonQorDataCtrl::LoadPersons(CQorGroup* group)
{
    QorStatement st = Prepare("SELECT " PERSON_COLUMNS " FROM Persons WHERE (GroupID = ?) ORDER BY LastName ASC");
    if (!st.IsPrepared())
        return Fail(st);
    if (!st.BindInt(1, group->GetID()))
        return false;
    while (st.Next()) {
        CQorPerson person(group);
        ReadRow(st, person);
        group->AddPerson(person);
    }
    return !st.Failed();
}

bool CPersonQorDataCtrl::LoadPersonsOfGroups(std::list<CQorGroup>& groups)
{
    std::unordered_map<int, CQorGroup*> byID;
    byID.reserve(groups.size());
    for (CQorGroup& group : groups)
        byID.emplace(group.GetID(), &group);
    QorStatement st = Prepare("SELECT " PERSON_COLUMNS " FROM Persons ORDER BY GroupID, LastName ASC, ID");
    if (!st.IsPrepared())
        return Fail(st);
    CQorGroup* group = nullptr;
    int groupID = 0;
    bool first = true;
    while (st.Next()) {
        const int rowGroupID = st.ColumnInt(9);
        if (first || rowGroupID != groupID) {
            const auto found = byID.find(rowGroupID);
            group = found == byID.end() ? nullptr : found->second;
            groupID = rowGroupID;
            first = false;
        }
        if (!group)
            continue;
        CQorPerson person(group);
        ReadRow(st, person);
        group->AddPerson(person);
    }
    return !st.Failed();
}

std::unique_ptr<CQorPerson> CPersonQorDataCtrl::LoadPerson(int id)
{
    QorStatement st = Prepare("SELECT " PERSON_COLUMNS " FROM Persons WHERE (ID = ?)");
    if (!st.IsPrepared()) {
        Fail(st);
        return nullptr;
    }
    if (!st.BindInt(1, id) || !st.Next())
        return nullptr;
    auto person = std::make_unique<CQorPerson>();
    ReadRow(st, *person);
    person->SetGroupID(st.ColumnInt(9));
    return person;
}

int CPersonQorDataCtrl::CountCustomID(const QString& customID)
{
    QorStatement st = Prepare("SELECT COUNT(*) as 'Amount' FROM Persons WHERE CustomID = ?");
    if (!st.IsPrepared()) {
        Fail(st);
        return 0;
    }
    if (!st.BindText(1, customID) || !st.Next())
        return 0;
    return st.ColumnInt(0);
}

bool CPersonQorDataCtrl::AddCustomIDColumn()
{
    {
        // Preparing the count succeeds exactly when the column exists.
        QorStatement probe = Prepare("SELECT COUNT(CustomID) FROM Persons");
        if (probe.IsPrepared())
            return true;
    }
    QorStatement alter = Prepare("ALTER TABLE Persons ADD CustomID varchar[50]");
    if (!alter.IsPrepared() || !alter.Execute())
        return Fail(alter);
    return true;
}
