// The Dizziness Handicap Inventory's answers: their blob layout and how short, long and empty
// blobs load.
#include "QuestionnaireTestSupport.h"

#include "core/RecordBlobs.h"
#include "database/mappers/CQorBDizzinessDataCtrl.h"

namespace {

class CQorBDizzinessDataCtrlTest : public QuestionnaireTest<CQorBDizzinessDataCtrl, CQorDizziness, 31> {
protected:
    // The loaded answers; a lone -1 when no questionnaire loads.
    std::vector<std::int32_t> LoadedAnswers()
    {
        const std::optional<CQorDizziness> loaded = LoadedRecord();
        return loaded ? loaded->GetData() : std::vector<std::int32_t>{-1};
    }
};

std::vector<std::int32_t> Answers(std::initializer_list<std::int32_t> first)
{
    std::vector<std::int32_t> answers(first);
    answers.resize(25, 0);
    return answers;
}

TEST_F(CQorBDizzinessDataCtrlTest, TwentyFiveAnswersAreAHundredLittleEndianBytes)
{
    std::vector<std::int32_t> answers(25);
    for (int i = 0; i < 25; ++i)
        answers[std::size_t(i)] = i % 4;
    answers[0] = 258;  // two bytes wide, to show the byte order
    CQorDizziness record(&person_);
    record.SetData(answers);
    ASSERT_TRUE(mapper_->Insert(&record));

    const QByteArray blob = QueryBytes(QStringLiteral("SELECT Data FROM PersonDizziness"));
    ASSERT_EQ(blob.size(), 100);
    EXPECT_EQ(blob.left(8), QByteArray::fromHex("0201000001000000"));
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT PersonID FROM PersonDizziness")), 31);
    EXPECT_EQ(LoadedAnswers(), answers);
}

TEST_F(CQorBDizzinessDataCtrlTest, StoredBlobsAlwaysLoadAsAFullInventory)
{
    std::vector<std::int32_t> twentySix(25, 1);
    twentySix.push_back(3);
    const struct {
        const char* what;
        std::optional<QByteArray> data;  // no value: NULL
        std::vector<std::int32_t> answers;
    } cases[] = {
        {"10 bytes: two whole answers", QByteArray::fromHex("01000000020000000300"), Answers({1, 2})},
        {"NULL", std::nullopt, Answers({})},
        {"zero-length blob", QByteArray(), Answers({})},
        {"26 answers: the inventory keeps its 25 items", RecordBlobs::PackInt32s(twentySix),
         std::vector<std::int32_t>(25, 1)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Exec("DELETE FROM PersonDizziness;"));
        QorStatement st(db_->GetHandle(), "INSERT INTO PersonDizziness (ID, PersonID, Data, Created) VALUES (1, 31, ?, 0)");
        ASSERT_TRUE(c.data ? st.BindBlob(1, *c.data) : st.BindNull(1));
        ASSERT_TRUE(st.Execute());
        EXPECT_EQ(LoadedAnswers(), c.answers) << c.what;
    }
}

TEST_F(CQorBDizzinessDataCtrlTest, NoAnswersAreStoredAsNull)
{
    CQorDizziness record(&person_);
    ASSERT_TRUE(mapper_->Insert(&record));
    EXPECT_TRUE(IsNull(QStringLiteral("SELECT Data FROM PersonDizziness")));
}

TEST_F(CQorBDizzinessDataCtrlTest, UpdateRewritesAnswersAndCreatedAsHeld)
{
    CQorDizziness record(&person_);
    record.SetData(Answers({1}));
    ASSERT_TRUE(mapper_->Insert(&record));
    CQorDizziness other(&person_);
    ASSERT_TRUE(mapper_->Insert(&other));

    record.SetData(Answers({3, 3}));
    record.SetCreated(42000.75);
    ASSERT_TRUE(mapper_->Update(&record));
    EXPECT_EQ(record.GetID(), 1);
    EXPECT_DOUBLE_EQ(record.GetCreated(), 42000.75);
    EXPECT_EQ(QueryBytes(QStringLiteral("SELECT Data FROM PersonDizziness WHERE ID = 1")).left(8),
              QByteArray::fromHex("0300000003000000"));
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT Created = 42000.75 FROM PersonDizziness WHERE ID = 1")), 1);
    EXPECT_TRUE(IsNull(QStringLiteral("SELECT Data FROM PersonDizziness WHERE ID = 2")));
}

}  // namespace
