#include "database/mappers/CQorBDizzinessDataCtrl.h"

#include "core/CQorPerson.h"
#include "core/RecordBlobs.h"
#include "database/mappers/BlobColumns.h"
#include "database/mappers/MapperSupport.h"

const char CQorBDizzinessDataCtrl::kTableName[] = "PersonDizziness";
const char CQorBDizzinessDataCtrl::kCreateTable[] =
    "CREATE TABLE PersonDizziness ( ID integer primary key not null, PersonID integer, Data blob, Created double)";

namespace {

const char kInsert[] = "INSERT INTO PersonDizziness (ID, PersonID, Data, Created) values (?, ?, ?, ?)";
const char kDelete[] = "DELETE FROM PersonDizziness WHERE ID = ?";
const char kUpdate[] = "UPDATE PersonDizziness SET Data = ?, Created = ? WHERE (ID = ?)";
const char kSelectForPerson[] = "SELECT * FROM PersonDizziness WHERE PersonID = ?";

enum Column { ID, PersonID, Data, Created };

// The stored answers laid over a full inventory of unanswered items.
std::vector<std::int32_t> AnswersFromBlob(const QByteArray& blob)
{
    std::vector<std::int32_t> answers(CQorDizziness::ItemCount, 0);
    const std::vector<std::int32_t> stored = RecordBlobs::UnpackInt32s(blob);
    std::copy_n(stored.begin(), std::min(stored.size(), answers.size()), answers.begin());
    return answers;
}

}  // namespace

CQorBDizzinessDataCtrl::CQorBDizzinessDataCtrl(CQorDatabase_SQLite* db) : CaQorDataCtrl(db)
{
    MapperSupport::CreateTableWhenMissing(db, QString::fromLatin1(kTableName), kCreateTable);
}

bool CQorBDizzinessDataCtrl::CreateTable()
{
    return GetDatabase() && GetDatabase()->Execute(kCreateTable);
}

bool CQorBDizzinessDataCtrl::Insert(CQorDizziness* record)
{
    if (!record || !record->GetPerson())
        return false;
    const TDateTime created = record->GetCreated() == 0.0 ? CurrentDateTime() : record->GetCreated();
    const QByteArray answers = RecordBlobs::PackInt32s(record->GetData());
    const int id = InsertWithNextID(QString::fromLatin1(kTableName), kInsert, [&](QorStatement& st, int newID) {
        return st.BindInt(1, newID) && st.BindInt(2, record->GetPerson()->GetID()) &&
               BlobColumns::BindBlobOrNull(st, 3, answers) && st.BindDouble(4, created);
    });
    if (id == 0)
        return false;
    record->SetID(id);
    record->SetCreated(created);
    return true;
}

bool CQorBDizzinessDataCtrl::Delete(CQorDizziness* record)
{
    return record && RunWrite(kDelete, [record](QorStatement& st) { return st.BindInt(1, record->GetID()); });
}

bool CQorBDizzinessDataCtrl::Update(CQorDizziness* record)
{
    if (!record)
        return false;
    const QByteArray answers = RecordBlobs::PackInt32s(record->GetData());
    return RunWrite(kUpdate, [&](QorStatement& st) {
        return BlobColumns::BindBlobOrNull(st, 1, answers) && st.BindDouble(2, record->GetCreated()) &&
               st.BindInt(3, record->GetID());
    });
}

bool CQorBDizzinessDataCtrl::LoadForPerson(CQorPerson* person, DizzinessCache& cache)
{
    if (!person)
        return false;
    QorStatement statement = Prepare(kSelectForPerson);
    if (!statement || !statement.BindInt(1, person->GetID()))
        return false;
    CQorDizziness scratch(person);
    bool found = false;
    while (statement.Next()) {
        scratch.SetID(statement.ColumnInt(ID));
        scratch.SetCreated(statement.ColumnDouble(Created));
        scratch.SetData(AnswersFromBlob(statement.ColumnBlob(Data)));
        found = true;
    }
    if (statement.Failed())
        return false;
    if (found)
        cache[person] = scratch;
    return true;
}
