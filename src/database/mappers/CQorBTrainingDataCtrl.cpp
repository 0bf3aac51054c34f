#include "database/mappers/CQorBTrainingDataCtrl.h"

#include "core/CQorPerson.h"
#include "core/RecordBlobs.h"
#include "database/mappers/BlobColumns.h"
#include "resources/StringTable.h"

#include <cmath>
#include <limits>

const char CQorBTrainingDataCtrl::kTableName[] = "BalanceTrainings";
const char CQorBTrainingDataCtrl::kCreateTable[] =
    "CREATE TABLE BalanceTrainings ( ID integer primary key not null, PersonID integer, TrainingName varchar(75), "
    "Created double, TrainingInfo text, Supervisor varchar(75), Result integer, Type varchar(50), Duration integer, "
    "Speed varchar(50), Settings blob, Data blob);";

namespace {

const char kInsert[] =
    "INSERT INTO BalanceTrainings (ID, PersonID, TrainingName, Created, TrainingInfo, Supervisor, Result, Type, "
    "Duration, Speed, Settings, Data) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char kDelete[] = "DELETE FROM BalanceTrainings WHERE ID = ?";
const char kSelectForPerson[] = "SELECT * FROM BalanceTrainings WHERE PersonID = ?";
const char kTypesOfAll[] = "SELECT DISTINCT type FROM BalanceTrainings";
// The ID is bound as the decimal text it is given as; the engine compares it with the integer
// column as a number.
const char kTypesOfPerson[] = "SELECT DISTINCT type FROM BalanceTrainings WHERE PersonID = ?";
const char kTypesOfGroup[] =
    "SELECT DISTINCT BalanceTrainings.type FROM BalanceTrainings, Persons WHERE Persons.GroupID = ? AND "
    "Persons.ID = BalanceTrainings.PersonID";

// Columns of BalanceTrainings.
enum StoredColumn { ID, PersonID, TrainingName, Created, TrainingInfo, Supervisor, Result, Type, Duration, Speed,
                    Settings, Data };

// Columns that a statement of the high-score lists delivers.
enum QueryColumn { QID, QTrainingName, QCreated, QResult, QType, QSpeed, QDuration, QLastName, QFirstName, QData,
                   QTrainingInfo };

// The table keeps the score's integer part, cut toward zero; a score beyond the column's range is
// held at its end rather than wrapped.
int StoredResult(double result)
{
    if (std::isnan(result))
        return 0;
    const double whole = std::trunc(result);
    if (whole >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (whole <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(whole);
}

void ReadStoredRow(const QorStatement& st, CQorTraining& training)
{
    training.SetID(st.ColumnInt(ID));
    training.SetTrainingName(st.ColumnText(TrainingName));
    training.SetCreated(st.ColumnDouble(Created));
    training.SetTrainingInfo(st.ColumnText(TrainingInfo));
    training.SetSupervisor(st.ColumnText(Supervisor));
    training.SetResult(st.ColumnInt(Result));
    training.SetType(st.ColumnText(Type));
    training.SetDuration(st.ColumnInt(Duration));
    training.SetSpeed(st.ColumnText(Speed));
    training.SetSettings(st.ColumnText(Settings));
    training.SetData(RecordBlobs::UnpackInt32s(st.ColumnBlob(Data)));
}

// Reads the columns of a caller's statement; columns it does not deliver read as NULL.
class QueryRow {
public:
    explicit QueryRow(const QorStatement& st) : st_(st), count_(st.ColumnCount()) {}
    int Int(int column) const { return column < count_ ? st_.ColumnInt(column) : 0; }
    double Double(int column) const { return column < count_ ? st_.ColumnDouble(column) : 0.0; }
    QString Text(int column) const { return column < count_ ? st_.ColumnText(column) : QString(); }
    QByteArray Blob(int column) const { return column < count_ ? st_.ColumnBlob(column) : QByteArray(); }

private:
    const QorStatement& st_;
    int count_;
};

void ReadQueryRow(const QueryRow& row, CQorTraining& training, QString& owner)
{
    training.SetID(row.Int(QID));
    training.SetTrainingName(row.Text(QTrainingName));
    training.SetCreated(row.Double(QCreated));
    training.SetResult(row.Int(QResult));
    training.SetType(row.Text(QType));
    training.SetSpeed(row.Text(QSpeed));
    training.SetDuration(row.Int(QDuration));
    training.SetData(RecordBlobs::UnpackInt32s(row.Blob(QData)));
    training.SetTrainingInfo(row.Text(QTrainingInfo));
    owner = row.Text(QLastName) + QLatin1Char(' ') + row.Text(QFirstName);
}

bool BindParameter(QorStatement& st, int position, const QVariant& value)
{
    if (value.isNull())
        return st.BindNull(position);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return st.BindInt64(position, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return st.BindDouble(position, value.toDouble());
    case QMetaType::QString:
        return st.BindText(position, value.toString());
    default:
        return false;
    }
}

// A course of the chase and static pattern games: the part the stored kind contains, and how the
// display name joins the game's name to the course's name.
struct Course {
    const char* part;
    const char* joiner;
    int nameId;
};

const Course kPatternCourses[] = {
    {"Cross", " - ", 10246}, {" - Axis", " - ", 10245}, {"Circle", " - ", 10244}, {"Square", " - ", 10243}};
const Course kChaseCourses[] = {{"Cross", " - ", 10246},     {" - Axis", " - ", 10245},
                                {"Circle", " - ", 10244},    {"Square", " - ", 10243},
                                {" - X-Axis", " - X-", 10245}, {" - Y-Axis", " - Y-", 10245}};

constexpr int kMazeName = 10190;
constexpr int kChaseName = 10191;
constexpr int kTennisName = 10192;
constexpr int kStepperName = 10193;
constexpr int kPatternName = 10194;

template <std::size_t N>
QString CourseDisplayName(const QString& stored, int gameName, const Course (&courses)[N])
{
    for (const Course& course : courses)
        if (stored.contains(QLatin1String(course.part)))
            return LoadStr(gameName) + QLatin1String(course.joiner) + LoadStr(course.nameId);
    return stored;
}

}  // namespace

CQorBTrainingDataCtrl::CQorBTrainingDataCtrl(CQorDatabase_SQLite* db) : CaQorDataCtrl(db)
{
    CreateOrWatchTable(QString::fromLatin1(kTableName), kCreateTable);
}

bool CQorBTrainingDataCtrl::CreateTable()
{
    return GetDatabase() && GetDatabase()->Execute(kCreateTable);
}

bool CQorBTrainingDataCtrl::Insert(CQorTraining* training)
{
    if (!training || !training->GetPerson())
        return false;
    const TDateTime created = training->GetCreated() == 0.0 ? CurrentDateTime() : training->GetCreated();
    const QByteArray values = RecordBlobs::PackInt32s(training->GetData());
    const int id = InsertWithNextID(QString::fromLatin1(kTableName), kInsert, [&](QorStatement& st, int newID) {
        return st.BindInt(1, newID) && st.BindInt(2, training->GetPerson()->GetID()) &&
               st.BindText(3, training->GetTrainingName()) && st.BindDouble(4, created) &&
               st.BindText(5, training->GetTrainingInfo()) && st.BindText(6, training->GetSupervisor()) &&
               st.BindInt(7, StoredResult(training->GetResult())) && st.BindText(8, training->GetType()) &&
               st.BindInt(9, training->GetDuration()) && st.BindText(10, training->GetSpeed()) &&
               st.BindText(11, training->GetSettings()) && BlobColumns::BindBlobOrNull(st, 12, values);
    });
    if (id == 0)
        return false;
    training->SetID(id);
    training->SetCreated(created);
    return true;
}

bool CQorBTrainingDataCtrl::Delete(CQorTraining* training)
{
    return training && RunWrite(kDelete, [training](QorStatement& st) { return st.BindInt(1, training->GetID()); });
}

bool CQorBTrainingDataCtrl::Update(CQorTraining* /*training*/)
{
    return true;
}

bool CQorBTrainingDataCtrl::LoadForPerson(CQorPerson* person, TrainingCache& cache)
{
    if (!person)
        return false;
    QorStatement statement = Prepare(kSelectForPerson);
    if (!statement || !statement.BindInt(1, person->GetID()))
        return false;
    TrainingList loaded;
    CQorTraining scratch(person);
    while (statement.Next()) {
        ReadStoredRow(statement, scratch);
        loaded.push_back(scratch);
    }
    if (statement.Failed())
        return false;
    if (!loaded.empty())
        cache[person] = std::move(loaded);
    return true;
}

bool CQorBTrainingDataCtrl::QueryTrainings(const QString& sql, const QVariantList& parameters,
                                           std::vector<CQorTraining>& trainings, QStringList& owners)
{
    QorStatement statement(GetDatabase() ? GetDatabase()->GetHandle() : nullptr, sql);
    if (!statement)
        return false;
    for (int i = 0; i < parameters.size(); ++i)
        if (!BindParameter(statement, i + 1, parameters[i]))
            return false;
    std::vector<CQorTraining> loaded;
    QStringList loadedOwners;
    CQorTraining scratch(nullptr);
    QString owner;
    while (statement.Next()) {
        ReadQueryRow(QueryRow(statement), scratch, owner);
        loaded.push_back(scratch);
        loadedOwners.append(owner);
    }
    if (statement.Failed())
        return false;
    trainings = std::move(loaded);
    owners = std::move(loadedOwners);
    return true;
}

bool CQorBTrainingDataCtrl::GetTrainingTypes(QStringList& names, const QString& id, const QString& mode)
{
    const bool ofPerson = mode == QLatin1String("Person");
    const bool ofEverybody = ofPerson && id.isEmpty();
    QorStatement statement = Prepare(ofEverybody ? kTypesOfAll : ofPerson ? kTypesOfPerson : kTypesOfGroup);
    if (!statement)
        return false;
    if (!ofEverybody && !statement.BindText(1, id))
        return false;
    QStringList found;
    while (statement.Next())
        found.append(DisplayNameOfType(statement.ColumnText(0)));
    if (statement.Failed())
        return false;
    names.append(found);
    return true;
}

QString CQorBTrainingDataCtrl::DisplayNameOfType(const QString& stored)
{
    if (stored.contains(QLatin1String("Static Pattern")))
        return CourseDisplayName(stored, kPatternName, kPatternCourses);
    if (stored.contains(QLatin1String("Stepper")))
        return LoadStr(kStepperName);
    if (stored.contains(QLatin1String("Tennis")))
        return LoadStr(kTennisName);
    if (stored.contains(QLatin1String("Maze")))
        return LoadStr(kMazeName) + (stored.contains(QLatin1String("10x10")) ? QLatin1String(" 10x10")
                                                                             : QLatin1String(" 15x15"));
    if (stored.contains(QLatin1String("Chase")))
        return CourseDisplayName(stored, kChaseName, kChaseCourses);
    return stored;
}
