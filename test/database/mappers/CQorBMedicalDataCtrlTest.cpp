// The medical history questionnaire: every answer in its column, the two check-box texts kept as
// UTF-16 in blob columns, and the update that stamps the current date.
#include "QuestionnaireTestSupport.h"

#include "database/mappers/CQorBMedicalDataCtrl.h"

namespace {

// A questionnaire in which every answer differs from every other.
CQorMedical Filled(CQorPerson* person)
{
    CQorMedical m(person);
    m.SetMedication(1);
    m.SetMedicationList(QStringLiteral("aspirin"));
    m.SetMedicationCondition(QStringLiteral("headache"));
    m.SetTreatedBloodPressure(2);
    m.SetDescribePressure(QStringLiteral("low"));
    m.SetHighFever(1);
    m.SetDescribeHighFever(QStringLiteral("flu"));
    m.SetFeverWhen(QStringLiteral("2019"));
    m.SetEarProblems(2);
    m.SetEarReason(QStringLiteral("wax"));
    m.SetEarPhysician(QStringLiteral("Dr. Öberg"));
    m.SetEarSurgery(0);
    m.SetDescribeEar(QStringLiteral("none"));
    m.SetSymptomsEar(QStringLiteral("10"));
    m.SetExpChronic(QStringLiteral("0110"));
    m.SetDescribeChronic(QStringLiteral("mornings"));
    m.SetHeadNeckTrauma(1);
    m.SetDescribeTrauma(QStringLiteral("fell off a bike"));
    m.SetKnocked(2);
    m.SetSeenPhysician(1);
    m.SetPhysicianReason(QStringLiteral("check-up"));
    m.SetTreatMedical(2);
    m.SetDescribeTreat(QStringLiteral("-"));
    m.SetVisionProblems(1);
    m.SetDescribeVision(QStringLiteral("+1.5"));
    m.SetExaminerNotes(QStringLiteral("steady on one leg"));
    return m;
}

using CQorBMedicalDataCtrlTest = QuestionnaireTest<CQorBMedicalDataCtrl, CQorMedical, 41>;

TEST_F(CQorBMedicalDataCtrlTest, EveryAnswerRoundTrips)
{
    CQorMedical record = Filled(&person_);
    ASSERT_TRUE(mapper_->Insert(&record));
    EXPECT_EQ(Loaded(), record);
    // Spot checks of the column positions that other programs read.
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT PersonID FROM PersonMedical")), 41);
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT TreatedBloodPressure FROM PersonMedical")), 2);
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT ExaminerNotes = 'steady on one leg' FROM PersonMedical")), 1);
}

TEST_F(CQorBMedicalDataCtrlTest, CheckBoxTextsAreUtf16UnitsInBlobs)
{
    CQorMedical record = Filled(&person_);
    record.SetExpChronic(QString());
    ASSERT_TRUE(mapper_->Insert(&record));
    EXPECT_EQ(QueryBytes(QStringLiteral("SELECT SymptomsEar FROM PersonMedical")), QByteArray::fromHex("31003000"));
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT typeof(ExpChronic) = 'blob' AND length(ExpChronic) = 0 FROM "
                                      "PersonMedical")),
              1);
    const CQorMedical loaded = Loaded();
    EXPECT_EQ(loaded.GetSymptomsEar(), QStringLiteral("10"));
    EXPECT_TRUE(loaded.GetExpChronic().isEmpty());
}

TEST_F(CQorBMedicalDataCtrlTest, ACheckBoxBlobEndsAtItsFirstZeroUnit)
{
    const struct {
        QByteArray blob;
        const char* text;
    } cases[] = {
        {QByteArray::fromHex("310030000000320033"), "10"},
        {QByteArray::fromHex("3100300031"), "10"},  // a stray last byte
        {QByteArray::fromHex("e4003120"), "\xC3\xA4\xE2\x80\xB1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CQorBMedicalDataCtrl::TextFromBlob(c.blob), QString::fromUtf8(c.text)) << c.blob.toHex().constData();
    EXPECT_EQ(CQorBMedicalDataCtrl::TextToBlob(QString::fromUtf8("\xC3\xA4\xE2\x80\xB1")),
              QByteArray::fromHex("e4003120"));
}

TEST_F(CQorBMedicalDataCtrlTest, EmptyTextAnswersAreStoredAsEmptyTextsNotNull)
{
    CQorMedical record(&person_);
    ASSERT_TRUE(mapper_->Insert(&record));
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT MedicationList = '' AND DescribeVision = '' AND ExaminerNotes = '' "
                                      "FROM PersonMedical")),
              1);
    EXPECT_EQ(Loaded(), record);
}

TEST_F(CQorBMedicalDataCtrlTest, UpdateRewritesTheRowAndStampsTheCurrentDate)
{
    CQorMedical record = Filled(&person_);
    record.SetCreated(40000.0);
    ASSERT_TRUE(mapper_->Insert(&record));
    CQorMedical other = Filled(&person_);
    ASSERT_TRUE(mapper_->Insert(&other));

    record.SetExaminerNotes(QStringLiteral("second visit"));
    record.SetKnocked(1);
    record.SetSymptomsEar(QStringLiteral("01"));
    ASSERT_TRUE(mapper_->Update(&record));
    EXPECT_EQ(record.GetID(), 1);
    EXPECT_DOUBLE_EQ(record.GetCreated(), kNow);

    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM PersonMedical WHERE ID = 1 AND Knocked = 1 AND "
                                      "ExaminerNotes = 'second visit' AND SymptomsEar = x'30003100' AND Created = "
                                      "45356.4375")),
              1);
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT Knocked FROM PersonMedical WHERE ID = 2")), 2);
}

}  // namespace
