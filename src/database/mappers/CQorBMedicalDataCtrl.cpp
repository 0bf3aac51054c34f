#include "database/mappers/CQorBMedicalDataCtrl.h"

#include "database/mappers/QuestionnaireAnswers.h"

#include <iterator>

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
constexpr int kCreatedColumn = 28;
// The insert binds column c at position c + 1; the update binds Created first, then column c at
// position c and the ID last.
constexpr int kInsertShift = 1;
constexpr int kUpdateShift = 0;

using IntAnswer = QuestionnaireAnswers::IntAnswer<CQorMedical>;
using TextAnswer = QuestionnaireAnswers::TextAnswer<CQorMedical>;
using BlobTextAnswer = QuestionnaireAnswers::BlobTextAnswer<CQorMedical>;

// Every answer in column order; the check-box texts live in blob columns.
const QuestionnaireAnswers::Answer<CQorMedical> kAnswers[] = {
    IntAnswer{2, &CQorMedical::GetMedication, &CQorMedical::SetMedication},
    TextAnswer{3, &CQorMedical::GetMedicationList, &CQorMedical::SetMedicationList},
    TextAnswer{4, &CQorMedical::GetMedicationCondition, &CQorMedical::SetMedicationCondition},
    IntAnswer{5, &CQorMedical::GetTreatedBloodPressure, &CQorMedical::SetTreatedBloodPressure},
    TextAnswer{6, &CQorMedical::GetDescribePressure, &CQorMedical::SetDescribePressure},
    IntAnswer{7, &CQorMedical::GetHighFever, &CQorMedical::SetHighFever},
    TextAnswer{8, &CQorMedical::GetDescribeHighFever, &CQorMedical::SetDescribeHighFever},
    TextAnswer{9, &CQorMedical::GetFeverWhen, &CQorMedical::SetFeverWhen},
    IntAnswer{10, &CQorMedical::GetEarProblems, &CQorMedical::SetEarProblems},
    TextAnswer{11, &CQorMedical::GetEarReason, &CQorMedical::SetEarReason},
    TextAnswer{12, &CQorMedical::GetEarPhysician, &CQorMedical::SetEarPhysician},
    IntAnswer{13, &CQorMedical::GetEarSurgery, &CQorMedical::SetEarSurgery},
    TextAnswer{14, &CQorMedical::GetDescribeEar, &CQorMedical::SetDescribeEar},
    BlobTextAnswer{15, &CQorMedical::GetSymptomsEar, &CQorMedical::SetSymptomsEar, &CQorBMedicalDataCtrl::TextToBlob,
                   &CQorBMedicalDataCtrl::TextFromBlob},
    BlobTextAnswer{16, &CQorMedical::GetExpChronic, &CQorMedical::SetExpChronic, &CQorBMedicalDataCtrl::TextToBlob,
                   &CQorBMedicalDataCtrl::TextFromBlob},
    TextAnswer{17, &CQorMedical::GetDescribeChronic, &CQorMedical::SetDescribeChronic},
    IntAnswer{18, &CQorMedical::GetHeadNeckTrauma, &CQorMedical::SetHeadNeckTrauma},
    TextAnswer{19, &CQorMedical::GetDescribeTrauma, &CQorMedical::SetDescribeTrauma},
    IntAnswer{20, &CQorMedical::GetKnocked, &CQorMedical::SetKnocked},
    IntAnswer{21, &CQorMedical::GetSeenPhysician, &CQorMedical::SetSeenPhysician},
    TextAnswer{22, &CQorMedical::GetPhysicianReason, &CQorMedical::SetPhysicianReason},
    IntAnswer{23, &CQorMedical::GetTreatMedical, &CQorMedical::SetTreatMedical},
    TextAnswer{24, &CQorMedical::GetDescribeTreat, &CQorMedical::SetDescribeTreat},
    IntAnswer{25, &CQorMedical::GetVisionProblems, &CQorMedical::SetVisionProblems},
    TextAnswer{26, &CQorMedical::GetDescribeVision, &CQorMedical::SetDescribeVision},
    TextAnswer{27, &CQorMedical::GetExaminerNotes, &CQorMedical::SetExaminerNotes},
};

}  // namespace

CQorBMedicalDataCtrl::CQorBMedicalDataCtrl(CQorDatabase_SQLite* db)
    : QuestionnaireDataCtrl(db, kTableName, kCreateTable)
{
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
    return InsertForPerson(record, kInsert, [&](QorStatement& st, TDateTime created) {
        return QuestionnaireAnswers::Bind(st, *record, kAnswers, kInsertShift) &&
               st.BindDouble(kCreatedColumn + kInsertShift, created);
    });
}

bool CQorBMedicalDataCtrl::Delete(CQorMedical* record)
{
    return DeleteByID(record, kDelete);
}

bool CQorBMedicalDataCtrl::Update(CQorMedical* record)
{
    const int idPosition = 2 + int(std::size(kAnswers));  // after Created and every answer
    return UpdateStampedNow(record, kUpdate, [&](QorStatement& st, TDateTime now) {
        return st.BindDouble(1, now) && QuestionnaireAnswers::Bind(st, *record, kAnswers, kUpdateShift) &&
               st.BindInt(idPosition, record->GetID());
    });
}

bool CQorBMedicalDataCtrl::LoadForPerson(CQorPerson* person, MedicalCache& cache)
{
    return LoadLastRowForPerson(person, cache, kSelectForPerson, [](const QorStatement& st, CQorMedical& record) {
        record.SetID(st.ColumnInt(kIDColumn));
        QuestionnaireAnswers::Read(st, record, kAnswers);
        record.SetCreated(st.ColumnDouble(kCreatedColumn));
    });
}
