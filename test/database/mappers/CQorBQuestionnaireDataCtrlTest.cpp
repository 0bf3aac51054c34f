// What the three questionnaire mappers (dizziness, medical and vestibular history) share: tables
// made with their exact texts, new rows under the next ID with Created stamped only when unset,
// one cached questionnaire per person in which the row read last wins, and writes that change
// nothing when they fail.
#include "QuestionnaireTestSupport.h"

#include "database/mappers/CQorBDizzinessDataCtrl.h"
#include "database/mappers/CQorBMedicalDataCtrl.h"
#include "database/mappers/CQorBVestibularDataCtrl.h"

namespace {

// Each kind marks a record with a small number in one of its answers, to tell rows apart. The
// CREATE texts are written out here, apart from the mappers, as other programs read these tables.
struct Dizziness {
    using Mapper = CQorBDizzinessDataCtrl;
    using Record = CQorDizziness;
    using Cache = Mapper::DizzinessCache;
    static constexpr const char* kTable = "PersonDizziness";
    static constexpr const char* kCreateText =
        "CREATE TABLE PersonDizziness ( ID integer primary key not null, PersonID integer, Data blob, Created double)";
    static void Mark(Record& record, int mark) { record.SetData(std::vector<std::int32_t>(25, mark)); }
    static int MarkOf(const Record& record) { return record.GetData().empty() ? -1 : record.GetData().front(); }
};

struct Medical {
    using Mapper = CQorBMedicalDataCtrl;
    using Record = CQorMedical;
    using Cache = Mapper::MedicalCache;
    static constexpr const char* kTable = "PersonMedical";
    static constexpr const char* kCreateText =
        "CREATE TABLE PersonMedical ( ID integer primary key not null, PersonID integer, Medication integer, "
        "MedicationList varchar(100), MedicationCondition varchar(100), TreatedBloodPressure integer, "
        "DescribePressure varchar(100), HighFever integer, DescribeHighFever varchar(100), FeverWhen varchar(100), "
        "EarProblems integer, EarReason varchar(100), EarPhysician varchar(100), EarSurgery integer, "
        "DescribeEar varchar(100), SymptomsEar blob, ExpChronic blob, DescribeChronic varchar(100), "
        "HeadNeckTrauma integer, DescribeTrauma varchar(100), Knocked integer, SeenPhysician integer, "
        "PhysicianReason varchar(100), TreatMedical integer, DescribeTreat varchar(100), VisionProblems integer, "
        "DescribeVision varchar(100), ExaminerNotes varchar(200), Created double)";
    static void Mark(Record& record, int mark) { record.SetMedication(mark); }
    static int MarkOf(const Record& record) { return record.GetMedication(); }
};

struct Vestibular {
    using Mapper = CQorBVestibularDataCtrl;
    using Record = CQorVestibular;
    using Cache = Mapper::VestibularCache;
    static constexpr const char* kTable = "PersonVestibular";
    static constexpr const char* kCreateText =
        "CREATE TABLE PersonVestibular ( ID integer primary key not null, PersonID integer, Occupation varchar(50), "
        "PrimaryPhysic varchar(75), RefPhysic varchar(75), Created double, Dizziness integer, "
        "ProblemStart varchar(75), SymptomsOccur varchar(75), SymptomsLast varchar(75), AccompanyDizziness varchar(6), "
        "ExpDizziness varchar(50), SymptOccurPartTimes integer, SymptOccurWhatCircumstanses varchar(75), "
        "SymptImpPartTimes integer, SymptImpWhatCircumstanses varchar(75), DescribeSymptoms varchar(75), "
        "Unsteadiness integer, UnsteadinessDescribe varchar(75))";
    static void Mark(Record& record, int mark) { record.SetDizziness(mark); }
    static int MarkOf(const Record& record) { return record.GetDizziness(); }
};

template <typename Kind>
class QuestionnaireMapperTest : public QuestionnaireTest<typename Kind::Mapper, typename Kind::Record, 21> {
protected:
    using Record = typename Kind::Record;

    Record Make(CQorPerson* person, int mark)
    {
        Record record(person);
        Kind::Mark(record, mark);
        return record;
    }

    int Store(CQorPerson* person, int mark)
    {
        Record record = Make(person, mark);
        EXPECT_TRUE(this->mapper_->Insert(&record));
        return record.GetID();
    }

    int RowCount()
    {
        return this->QueryInt(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(Kind::kTable)));
    }
};

using Kinds = ::testing::Types<Dizziness, Medical, Vestibular>;
TYPED_TEST_SUITE(QuestionnaireMapperTest, Kinds);

TYPED_TEST(QuestionnaireMapperTest, CreatesItsTableWithTheExactText)
{
    EXPECT_EQ(QByteArray(TypeParam::Mapper::kCreateTable), QByteArray(TypeParam::kCreateText));
    EXPECT_EQ(this->StoredCreateText(QLatin1String(TypeParam::kTable)).toUtf8(), QByteArray(TypeParam::kCreateText));
}

TYPED_TEST(QuestionnaireMapperTest, InsertGivesTheNextIDAndStampsOnlyAnUnsetCreated)
{
    auto fresh = this->Make(&this->person_, 1);
    ASSERT_TRUE(this->mapper_->Insert(&fresh));
    EXPECT_EQ(fresh.GetID(), 1);
    EXPECT_DOUBLE_EQ(fresh.GetCreated(), MapperTest::kNow);

    auto dated = this->Make(&this->person_, 2);
    dated.SetCreated(41000.5);
    ASSERT_TRUE(this->mapper_->Insert(&dated));
    EXPECT_EQ(dated.GetID(), 2);
    EXPECT_DOUBLE_EQ(dated.GetCreated(), 41000.5);

    typename TypeParam::Cache cache;
    ASSERT_TRUE(this->mapper_->LoadForPerson(&this->person_, cache));
    EXPECT_DOUBLE_EQ(cache.at(&this->person_).GetCreated(), 41000.5);
}

TYPED_TEST(QuestionnaireMapperTest, TheRowReadLastIsCachedForItsPerson)
{
    this->Store(&this->person_, 1);
    this->Store(&this->other_, 5);
    const int last = this->Store(&this->person_, 2);

    typename TypeParam::Cache cache;
    ASSERT_TRUE(this->mapper_->LoadForPerson(&this->person_, cache));
    ASSERT_EQ(cache.size(), 1u);
    const auto& cached = cache.at(&this->person_);
    EXPECT_EQ(cached.GetID(), last);
    EXPECT_EQ(TypeParam::MarkOf(cached), 2);
    EXPECT_EQ(cached.GetPerson(), &this->person_);
}

TYPED_TEST(QuestionnaireMapperTest, APersonWithoutRowsKeepsTheCacheAsItWas)
{
    typename TypeParam::Cache cache;
    ASSERT_TRUE(this->mapper_->LoadForPerson(&this->person_, cache));
    EXPECT_TRUE(cache.empty());

    cache[&this->person_] = this->Make(&this->person_, 3);
    ASSERT_TRUE(this->mapper_->LoadForPerson(&this->person_, cache));
    EXPECT_EQ(TypeParam::MarkOf(cache.at(&this->person_)), 3);
}

TYPED_TEST(QuestionnaireMapperTest, DeleteRemovesTheRowOfTheRecordsID)
{
    const int first = this->Store(&this->person_, 1);
    this->Store(&this->person_, 2);
    auto record = this->Make(&this->person_, 0);
    record.SetID(first);
    ASSERT_TRUE(this->mapper_->Delete(&record));
    EXPECT_EQ(this->RowCount(), 1);
    EXPECT_EQ(this->QueryInt(QStringLiteral("SELECT ID FROM %1").arg(QLatin1String(TypeParam::kTable))), 2);
}

TYPED_TEST(QuestionnaireMapperTest, FailedWritesReportAndChangeNothing)
{
    const int stored = this->Store(&this->person_, 1);
    this->MakeReadOnly();

    auto fresh = this->Make(&this->person_, 2);
    EXPECT_FALSE(this->mapper_->Insert(&fresh));
    EXPECT_EQ(fresh.GetID(), -1);
    EXPECT_DOUBLE_EQ(fresh.GetCreated(), 0.0);

    auto existing = this->Make(&this->person_, 3);
    existing.SetID(stored);
    existing.SetCreated(40000.0);
    EXPECT_FALSE(this->mapper_->Update(&existing));
    EXPECT_DOUBLE_EQ(existing.GetCreated(), 40000.0);
    EXPECT_FALSE(this->mapper_->Delete(&existing));

    EXPECT_EQ(this->RowCount(), 1);
    EXPECT_EQ(this->prompts_->shown().size(), 3u);
    typename TypeParam::Cache cache;
    ASSERT_TRUE(this->mapper_->LoadForPerson(&this->person_, cache));
    EXPECT_EQ(TypeParam::MarkOf(cache.at(&this->person_)), 1);
}

TYPED_TEST(QuestionnaireMapperTest, AQuestionnaireWithoutAPersonIsRefused)
{
    auto orphan = this->Make(nullptr, 1);
    EXPECT_FALSE(this->mapper_->Insert(&orphan));
    EXPECT_EQ(orphan.GetID(), -1);
    EXPECT_EQ(this->RowCount(), 0);
}

TYPED_TEST(QuestionnaireMapperTest, AnUnreadableTableFailsTheLoadSilently)
{
    ASSERT_TRUE(this->Exec(QStringLiteral("DROP TABLE %1;").arg(QLatin1String(TypeParam::kTable)).toLatin1().constData()));
    typename TypeParam::Cache cache;
    cache[&this->person_] = this->Make(&this->person_, 4);
    EXPECT_FALSE(this->mapper_->LoadForPerson(&this->person_, cache));
    EXPECT_EQ(TypeParam::MarkOf(cache.at(&this->person_)), 4);
    EXPECT_TRUE(this->prompts_->shown().empty());
}

}  // namespace
