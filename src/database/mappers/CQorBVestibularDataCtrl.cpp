#include "database/mappers/CQorBVestibularDataCtrl.h"

#include "database/mappers/QuestionnaireAnswers.h"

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

using IntAnswer = QuestionnaireAnswers::IntAnswer<CQorVestibular>;
using TextAnswer = QuestionnaireAnswers::TextAnswer<CQorVestibular>;

// Every answer with its column; Created, in column kCreatedColumn between them, is bound and read
// on its own.
const QuestionnaireAnswers::Answer<CQorVestibular> kAnswers[] = {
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
    return QuestionnaireAnswers::Bind(st, record, kAnswers, shift) && st.BindDouble(kCreatedColumn + shift, created);
}

}  // namespace

CQorBVestibularDataCtrl::CQorBVestibularDataCtrl(CQorDatabase_SQLite* db)
    : QuestionnaireDataCtrl(db, kTableName, kCreateTable)
{
}

bool CQorBVestibularDataCtrl::Insert(CQorVestibular* record)
{
    return InsertForPerson(record, kInsert, [&](QorStatement& st, TDateTime created) {
        return BindFields(st, *record, created, kInsertShift);
    });
}

bool CQorBVestibularDataCtrl::Delete(CQorVestibular* record)
{
    return DeleteByID(record, kDelete);
}

bool CQorBVestibularDataCtrl::Update(CQorVestibular* record)
{
    return UpdateStampedNow(record, kUpdate, [&](QorStatement& st, TDateTime now) {
        return BindFields(st, *record, now, kUpdateShift) && st.BindInt(kLastColumn, record->GetID());
    });
}

bool CQorBVestibularDataCtrl::LoadForPerson(CQorPerson* person, VestibularCache& cache)
{
    return LoadLastRowForPerson(person, cache, kSelectForPerson, [](const QorStatement& st, CQorVestibular& record) {
        record.SetID(st.ColumnInt(kIDColumn));
        QuestionnaireAnswers::Read(st, record, kAnswers);
        record.SetCreated(st.ColumnDouble(kCreatedColumn));
    });
}
