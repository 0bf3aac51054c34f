#include "database/mappers/CQorBMedicalDataCtrl.h"

#include "core/CQorPerson.h"
#include "database/mappers/MapperSupport.h"

#include <variant>

const char CQorBMedicalDataCtrl::kTableName[] = "PersonMedical";
const char CQorBMedicalDataCtrl::kCreateTable[] =
    "CREATE TABLE PersonMedical ( ID integer primary key not null, PersonID integer, Medication integer, "
    "MedicationList varchar(100), MedicationCondition varchar(100), TreatedBloodPressure integer, "
    "DescribePressure varchar(100), HighFever integer, DescribeHighFever varchar(100), FeverWhen varchar(100), "
    "EarProblems integer, EarReason varchar(100), EarPhysician varchar(100), EarSurgery integer, "
    "DescribeEar varchar(100), SymptomsEar blob, ExpChronic blob, DescribeChronic varchar(100), "
    "HeadNeckTrauma integer, DescribeTrauma varchar(100), Knocked integer, SeenPhysician integer, "
    "PhysicianReason varchar(100), TreatMedical integer, DescribeTreat varchar(100), VisionProblems integer, "
    "DescribeVision varchar(100), ExaminerNotes varchar(200), Created double)";

namespace {

const char kInsert[] =
    "INSERT INTO PersonMedical (ID, PersonID,Medication, MedicationList, MedicationCondition, TreatedBloodPressure, "
    "DescribePressure, HighFever, DescribeHighFever, FeverWhen, EarProblems, EarReason, EarPhysician, EarSurgery, "
    "DescribeEar, SymptomsEar, ExpChronic, DescribeChronic, HeadNeckTrauma, DescribeTrauma, Knocked, SeenPhysician, "
    "PhysicianReason, TreatMedical, DescribeTreat, VisionProblems, DescribeVision, ExaminerNotes, Created) values "
    "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ";
const char kDelete[] = "DELETE FROM PersonMedical WHERE ID = ?";
const char kUpdate[] =
    "UPDATE PersonMedical SET Created = ?, Medication = ?, MedicationList = ?, MedicationCondition = ?, "
    "TreatedBloodPressure = ?, DescribePressure = ?, HighFever = ?, DescribeHighFever = ?, FeverWhen = ?, "
    "EarProblems = ?, EarReason = ?, EarPhysician = ?, EarSurgery = ?, DescribeEar = ?, SymptomsEar = ?, "
    "ExpChronic = ?, DescribeChronic = ?, HeadNeckTrauma = ?, DescribeTrauma = ?, Knocked = ?, SeenPhysician = ?, "
    "PhysicianReason = ?, TreatMedical = ?, DescribeTreat = ?, VisionProblems = ?, DescribeVision = ?, "
    "ExaminerNotes = ? WHERE (ID = ?)";
const char kSelectForPerson[] = "SELECT * FROM PersonMedical WHERE PersonID = ?";

constexpr int kIDColumn = 0;
constexpr int kFirstAnswerColumn = 2;
constexpr int kCreatedColumn = 28;

struct IntAnswer {
    int (CQorMedical::*get)() const;
    void (CQorMedical::*set)(int);
};
struct TextAnswer {
    const QString& (CQorMedical::*get)() const;
    void (CQorMedical::*set)(const QString&);
};
// A text kept in a blob column.
struct BlobTextAnswer {
    const QString& (CQorMedical::*get)() const;
    void (CQorMedical::*set)(const QString&);
};
using Answer = std::variant<IntAnswer, TextAnswer, BlobTextAnswer>;

// The answers in column order, from column kFirstAnswerColumn on.
const Answer kAnswers[] = {
    IntAnswer{&CQorMedical::GetMedication, &CQorMedical::SetMedication},
    TextAnswer{&CQorMedical::GetMedicationList, &CQorMedical::SetMedicationList},
    TextAnswer{&CQorMedical::GetMedicationCondition, &CQorMedical::SetMedicationCondition},
    IntAnswer{&CQorMedical::GetTreatedBloodPressure, &CQorMedical::SetTreatedBloodPressure},
    TextAnswer{&CQorMedical::GetDescribePressure, &CQorMedical::SetDescribePressure},
    IntAnswer{&CQorMedical::GetHighFever, &CQorMedical::SetHighFever},
    TextAnswer{&CQorMedical::GetDescribeHighFever, &CQorMedical::SetDescribeHighFever},
    TextAnswer{&CQorMedical::GetFeverWhen, &CQorMedical::SetFeverWhen},
    IntAnswer{&CQorMedical::GetEarProblems, &CQorMedical::SetEarProblems},
    TextAnswer{&CQorMedical::GetEarReason, &CQorMedical::SetEarReason},
    TextAnswer{&CQorMedical::GetEarPhysician, &CQorMedical::SetEarPhysician},
    IntAnswer{&CQorMedical::GetEarSurgery, &CQorMedical::SetEarSurgery},
    TextAnswer{&CQorMedical::GetDescribeEar, &CQorMedical::SetDescribeEar},
    BlobTextAnswer{&CQorMedical::GetSymptomsEar, &CQorMedical::SetSymptomsEar},
    BlobTextAnswer{&CQorMedical::GetExpChronic, &CQorMedical::SetExpChronic},
    TextAnswer{&CQorMedical::GetDescribeChronic, &CQorMedical::SetDescribeChronic},
    IntAnswer{&CQorMedical::GetHeadNeckTrauma, &CQorMedical::SetHeadNeckTrauma},
    TextAnswer{&CQorMedical::GetDescribeTrauma, &CQorMedical::SetDescribeTrauma},
    IntAnswer{&CQorMedical::GetKnocked, &CQorMedical::SetKnocked},
    IntAnswer{&CQorMedical::GetSeenPhysician, &CQorMedical::SetSeenPhysician},
    TextAnswer{&CQorMedical::GetPhysicianReason, &CQorMedical::SetPhysicianReason},
    IntAnswer{&CQorMedical::GetTreatMedical, &CQorMedical::SetTreatMedical},
    TextAnswer{&CQorMedical::GetDescribeTreat, &CQorMedical::SetDescribeTreat},
    IntAnswer{&CQorMedical::GetVisionProblems, &CQorMedical::SetVisionProblems},
    TextAnswer{&CQorMedical::GetDescribeVision, &CQorMedical::SetDescribeVision},
    TextAnswer{&CQorMedical::GetExaminerNotes, &CQorMedical::SetExaminerNotes},
};

// Binds every answer, the first one at `firstPosition`, the others after it in column order.
bool BindAnswers(QorStatement& st, const CQorMedical& record, int firstPosition)
{
    int position = firstPosition;
    for (const Answer& answer : kAnswers) {
        const bool bound = std::visit(
            [&](const auto& field) {
                using Field = std::decay_t<decltype(field)>;
                if constexpr (std::is_same_v<Field, IntAnswer>)
                    return st.BindInt(position, (record.*field.get)());
                else if constexpr (std::is_same_v<Field, TextAnswer>)
                    return st.BindText(position, (record.*field.get)());
                else
                    return st.BindBlob(position, CQorBMedicalDataCtrl::TextToBlob((record.*field.get)()));
            },
            answer);
        if (!bound)
            return false;
        ++position;
    }
    return true;
}

void ReadAnswers(const QorStatement& st, CQorMedical& record)
{
    int column = kFirstAnswerColumn;
    for (const Answer& answer : kAnswers) {
        std::visit(
            [&](const auto& field) {
                using Field = std::decay_t<decltype(field)>;
                if constexpr (std::is_same_v<Field, IntAnswer>)
                    (record.*field.set)(st.ColumnInt(column));
                else if constexpr (std::is_same_v<Field, TextAnswer>)
                    (record.*field.set)(st.ColumnText(column));
                else
                    (record.*field.set)(CQorBMedicalDataCtrl::TextFromBlob(st.ColumnBlob(column)));
            },
            answer);
        ++column;
    }
}

}  // namespace

CQorBMedicalDataCtrl::CQorBMedicalDataCtrl(CQorDatabase_SQLite* db) : CaQorDataCtrl(db)
{
    MapperSupport::CreateTableWhenMissing(db, QString::fromLatin1(kTableName), kCreateTable);
}

bool CQorBMedicalDataCtrl::CreateTable()
{
    return GetDatabase() && GetDatabase()->Execute(kCreateTable);
}

QByteArray CQorBMedicalDataCtrl::TextToBlob(const QString& text)
{
    QByteArray blob;
    blob.reserve(text.size() * 2);
    for (const QChar unit : text) {
        blob.append(char(unit.unicode() & 0xFF));
        blob.append(char(unit.unicode() >> 8));
    }
    return blob;
}

QString CQorBMedicalDataCtrl::TextFromBlob(const QByteArray& blob)
{
    QString text;
    for (qsizetype i = 0; i + 1 < blob.size(); i += 2) {
        const auto unit = char16_t(quint8(blob[i]) | (quint8(blob[i + 1]) << 8));
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

bool CQorBMedicalDataCtrl::Insert(CQorMedical* record)
{
    if (!record || !record->GetPerson())
        return false;
    const TDateTime created = record->GetCreated() == 0.0 ? CurrentDateTime() : record->GetCreated();
    const int id = InsertWithNextID(QString::fromLatin1(kTableName), kInsert, [&](QorStatement& st, int newID) {
        return st.BindInt(1, newID) && st.BindInt(2, record->GetPerson()->GetID()) &&
               BindAnswers(st, *record, kFirstAnswerColumn + 1) && st.BindDouble(kCreatedColumn + 1, created);
    });
    if (id == 0)
        return false;
    record->SetID(id);
    record->SetCreated(created);
    return true;
}

bool CQorBMedicalDataCtrl::Delete(CQorMedical* record)
{
    return record && RunWrite(kDelete, [record](QorStatement& st) { return st.BindInt(1, record->GetID()); });
}

bool CQorBMedicalDataCtrl::Update(CQorMedical* record)
{
    if (!record)
        return false;
    const TDateTime now = CurrentDateTime();
    const int idPosition = kFirstAnswerColumn + int(std::size(kAnswers));
    const bool written = RunWrite(kUpdate, [&](QorStatement& st) {
        return st.BindDouble(1, now) && BindAnswers(st, *record, 2) && st.BindInt(idPosition, record->GetID());
    });
    if (written)
        record->SetCreated(now);
    return written;
}

bool CQorBMedicalDataCtrl::LoadForPerson(CQorPerson* person, MedicalCache& cache)
{
    if (!person)
        return false;
    QorStatement statement = Prepare(kSelectForPerson);
    if (!statement || !statement.BindInt(1, person->GetID()))
        return false;
    CQorMedical scratch(person);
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
