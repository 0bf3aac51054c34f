#include "database/mappers/CQorBDizzinessDataCtrl.h"

#include "core/RecordBlobs.h"
#include "database/mappers/BlobColumns.h"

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

CQorBDizzinessDataCtrl::CQorBDizzinessDataCtrl(CQorDatabase_SQLite* db)
    : QuestionnaireDataCtrl(db, kTableName, kCreateTable)
{
}

bool CQorBDizzinessDataCtrl::Insert(CQorDizziness* record)
{
    return InsertForPerson(record, kInsert, [&](QorStatement& st, TDateTime created) {
        return BlobColumns::BindBlobOrNull(st, 3, RecordBlobs::PackInt32s(record->GetData())) &&
               st.BindDouble(4, created);
    });
}

bool CQorBDizzinessDataCtrl::Delete(CQorDizziness* record)
{
    return DeleteByID(record, kDelete);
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
    return LoadLastRowForPerson(person, cache, kSelectForPerson, [](const QorStatement& st, CQorDizziness& record) {
        record.SetID(st.ColumnInt(ID));
        record.SetCreated(st.ColumnDouble(Created));
        record.SetData(AnswersFromBlob(st.ColumnBlob(Data)));
    });
}
