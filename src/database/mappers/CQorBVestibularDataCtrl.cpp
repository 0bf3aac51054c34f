#include "database/mappers/CQorBVestibularDataCtrl.h"

#include "core/CQorPerson.h"
#include "database/mappers/MapperSupport.h"

#include <variant>

const char CQorBVestibularDataCtrl::kTableName[] = "PersonVestibular";
const char CQorBVestibularDataCtrl::kCreateTable[] =
    "CREATE TABLE PersonVestibular ( ID integer primary key not null, PersonID integer, Occupation varchar(50), "
    "PrimaryPhysic varchar(75), RefPhysic varchar(75), Created double, Dizziness integer, ProblemStart varchar(75), "
    "SymptomsOccur varchar(75), SymptomsLast varchar(75), AccompanyDizziness varchar(6), ExpDizziness varchar(50), "
    "SymptOccurPartTimes integer, SymptOccurWhatCircumstanses varchar(75), SymptImpPartTimes integer, "
    "SymptImpWhatCircumstanses varchar(75), DescribeSymptoms varchar(75), Unsteadiness integer, "
    "UnsteadinessDescribe varchar(75))";

namespace {

const char kInsert[] =
    "INSERT INTO PersonVestibular (ID, PersonID, Occupation, PrimaryPhysic, RefPhysic, Created, Dizziness, "
    "ProblemStart, SymptomsOccur, SymptomsLast, AccompanyDizziness, ExpDizziness, SymptOccurPartTimes, "
    "SymptOccurWhatCircumstanses, SymptImpPartTimes, SymptImpWhatCircumstanses, DescribeSymptoms, Unsteadiness, "
    "UnsteadinessDescribe) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ";
const char kDelete[] = "DELETE FROM PersonVestibular WHERE ID = ?";
const char kUpdate[] =
    "UPDATE PersonVestibular SET Occupation = ?, PrimaryPhysic = ?, RefPhysic = ?, Created = ?, Dizziness = ?, "
    "ProblemStart = ?, SymptomsOccur = ?, SymptomsLast = ?, AccompanyDizziness = ?, ExpDizziness = ?, "
    "SymptOccurPartTimes = ?, SymptOccurWhatCircumstanses = ?, SymptImpPartTimes = ?, "
    "SymptImpWhatCircumstanses = ?, DescribeSymptoms = ?, Unsteadiness = ?, UnsteadinessDescribe = ?\n"
    " WHERE (ID = ?)";
const char kSelectForPerson[] = "SELECT * FROM PersonVestibular WHERE PersonID = ?";

constexpr int kIDColumn = 0;
constexpr int kCreatedColumn = 5;
constexpr int kLastColumn = 18;
// The insert binds column c at position c + 1; the update, which leaves out ID and PersonID,
// binds it at c - 1 and the ID last.
constexpr int kInsertShift = 1;
constexpr int kUpdateShift = -1;

struct IntAnswer {
    int column;
    int (CQorVestibular::*get)() const;
    void (CQorVestibular::*set)(int);
};
struct TextAnswer {
    int column;
    const QString& (CQorVestibular::*get)() const;
    void (CQorVestibular::*set)(const QString&);
};
using Answer = std::variant<IntAnswer, TextAnswer>;

const Answer kAnswers[] = {
    TextAnswer{2, &CQorVestibular::GetOccupation, &CQorVestibular::SetOccupation},
    TextAnswer{3, &CQorVestibular::GetPrimaryPhysic, &CQorVestibular::SetPrimaryPhysic},
    TextAnswer{4, &CQorVestibular::GetRefPhysic, &CQorVestibular::SetRefPhysic},
    IntAnswer{6, &CQorVestibular::GetDizziness, &CQorVestibular::SetDizziness},
    TextAnswer{7, &CQorVestibular::GetProblemStart, &CQorVestibular::SetProblemStart},
    TextAnswer{8, &CQorVestibular::GetSymptomsOccur, &CQorVestibular::SetSymptomsOccur},
    TextAnswer{9, &CQorVestibular::GetSymptomsLast, &CQorVestibular::SetSymptomsLast},
    TextAnswer{10, &CQorVestibular::GetAccompanyDizziness, &CQorVestibular::SetAccompanyDizziness},
    TextAnswer{11, &CQorVestibular::GetExpDizziness, &CQorVestibular::SetExpDizziness},
    IntAnswer{12, &CQorVestibular::GetSymptOccurPartTimes, &CQorVestibular::SetSymptOccurPartTimes},
    TextAnswer{13, &CQorVestibular::GetSymptOccurWhatCircumstanses, &CQorVestibular::SetSymptOccurWhatCircumstanses},
    IntAnswer{14, &CQorVestibular::GetSymptImpPartTimes, &CQorVestibular::SetSymptImpPartTimes},
    TextAnswer{15, &CQorVestibular::GetSymptImpWhatCircumstanses, &CQorVestibular::SetSymptImpWhatCircumstanses},
    TextAnswer{16, &CQorVestibular::GetDescribeSymptoms, &CQorVestibular::SetDescribeSymptoms},
    IntAnswer{17, &CQorVestibular::GetUnsteadiness, &CQorVestibular::SetUnsteadiness},
    TextAnswer{18, &CQorVestibular::GetUnsteadinessDescribe, &CQorVestibular::SetUnsteadinessDescribe},
};

// Binds every answer and Created, each column c at position c + `shift`.
bool BindFields(QorStatement& st, const CQorVestibular& record, TDateTime created, int shift)
{
    for (const Answer& answer : kAnswers) {
        const bool bound = std::visit(
            [&](const auto& field) {
                using Field = std::decay_t<decltype(field)>;
                if constexpr (std::is_same_v<Field, IntAnswer>)
                    return st.BindInt(field.column + shift, (record.*field.get)());
                else
                    return st.BindText(field.column + shift, (record.*field.get)());
            },
            answer);
        if (!bound)
            return false;
    }
    return st.BindDouble(kCreatedColumn + shift, created);
}

void ReadAnswers(const QorStatement& st, CQorVestibular& record)
{
    for (const Answer& answer : kAnswers) {
        std::visit(
            [&](const auto& field) {
                using Field = std::decay_t<decltype(field)>;
                if constexpr (std::is_same_v<Field, IntAnswer>)
                    (record.*field.set)(st.ColumnInt(field.column));
                else
                    (record.*field.set)(st.ColumnText(field.column));
            },
            answer);
    }
}

}  // namespace

CQorBVestibularDataCtrl::CQorBVestibularDataCtrl(CQorDatabase_SQLite* db) : CaQorDataCtrl(db)
{
    MapperSupport::CreateTableWhenMissing(db, QString::fromLatin1(kTableName), kCreateTable);
}

bool CQorBVestibularDataCtrl::CreateTable()
{
    return GetDatabase() && GetDatabase()->Execute(kCreateTable);
}

bool CQorBVestibularDataCtrl::Insert(CQorVestibular* record)
{
    if (!record || !record->GetPerson())
        return false;
    const TDateTime created = record->GetCreated() == 0.0 ? CurrentDateTime() : record->GetCreated();
    const int id = InsertWithNextID(QString::fromLatin1(kTableName), kInsert, [&](QorStatement& st, int newID) {
        return st.BindInt(1, newID) && st.BindInt(2, record->GetPerson()->GetID()) &&
               BindFields(st, *record, created, kInsertShift);
    });
    if (id == 0)
        return false;
    record->SetID(id);
    record->SetCreated(created);
    return true;
}

bool CQorBVestibularDataCtrl::Delete(CQorVestibular* record)
{
    return record && RunWrite(kDelete, [record](QorStatement& st) { return st.BindInt(1, record->GetID()); });
}

bool CQorBVestibularDataCtrl::Update(CQorVestibular* record)
{
    if (!record)
        return false;
    const TDateTime now = CurrentDateTime();
    const bool written = RunWrite(kUpdate, [&](QorStatement& st) {
        return BindFields(st, *record, now, kUpdateShift) && st.BindInt(kLastColumn, record->GetID());
    });
    if (written)
        record->SetCreated(now);
    return written;
}

bool CQorBVestibularDataCtrl::LoadForPerson(CQorPerson* person, VestibularCache& cache)
{
    if (!person)
        return false;
    QorStatement statement = Prepare(kSelectForPerson);
    if (!statement || !statement.BindInt(1, person->GetID()))
        return false;
    CQorVestibular scratch(person);
    bool found = false;
    while (statement.Next()) {
        scratch.SetID(statement.ColumnInt(kIDColumn));
        ReadAnswers(statement, scratch);
        scratch.SetCreated(statement.ColumnDouble(kCreatedColumn));
        found = true;
    }
    if (statement.Failed())
        return false;
    if (found)
        cache[person] = scratch;
    return true;
}
