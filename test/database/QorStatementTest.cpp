#include "database/QorStatement.h"

#include "DatabaseTestSupport.h"
#include "support/TempDir.h"

namespace {

class QorStatementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db_ = OpenTestDatabase(dir_.file("s.s3db"));
        ExecSql(*db_, "CREATE TABLE t(ID integer primary key, Txt text, Data blob, Num double);");
    }

    QString StoreBytesAndReadText(const QByteArray& bytes)
    {
        ExecSql(*db_, "DELETE FROM t;");
        QorStatement insert(db_->GetHandle(), "INSERT INTO t (ID, Txt) VALUES (1, ?)");
        EXPECT_TRUE(insert.BindBytes(1, bytes) && insert.Execute());
        QorStatement read(db_->GetHandle(), "SELECT Txt FROM t");
        EXPECT_TRUE(read.Next());
        return read.ColumnText(0);
    }

    TempDir dir_;
    std::unique_ptr<CQorDatabase_SQLite> db_;
};

}  // namespace

TEST_F(QorStatementTest, ReadTextDecodesUtf8AndFallsBackToTheCodePage)
{
    const struct {
        QByteArray stored;
        QString expected;
    } cases[] = {
        {"plain", QStringLiteral("plain")},
        {"\xC3\xA4", QString(QChar(0x00E4))},
        {"\xE2\x82\xAC", QString(QChar(0x20AC))},
        {"\xF0\x9F\x98\x80", QString::fromUcs4(U"\U0001F600", 1)},
        {"a\x80z", QStringLiteral("az")},                            // a stray continuation byte is dropped
        {"M\xFC", QStringLiteral("M") + QChar(0x00FC)},              // Latin-1 bytes of an older program
        {"\xFC\x80", QString(QChar(0x00FC)) + QChar(0x20AC)},        // read as Windows-1252 as a whole
        // Older Windows-1252 text whose letter and the symbol after it look like the start of a
        // sequence to the engine: the letter after them is neither eaten nor turned into another.
        {"caf\xE9\x92s", QStringLiteral("caf") + QChar(0x00E9) + QChar(0x2019) + QLatin1Char('s')},
        {"\xE0\xB0x", QString(QChar(0x00E0)) + QChar(0x00B0) + QLatin1Char('x')},
        {"\xE4\xB8", QString(QChar(0x00E4)) + QChar(0x00B8)},       // a sequence cut off by the end
        {"", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoreBytesAndReadText(c.stored), c.expected) << c.stored.toHex().constData();
}

TEST_F(QorStatementTest, TextsAndBlobsRoundTripAndEmptyIsNotNull)
{
    const QString tricky = QStringLiteral("O'Brien \"quoted\"; DROP TABLE t; -- \u00e4\u20ac");
    {
        QorStatement insert(db_->GetHandle(), "INSERT INTO t (ID, Txt, Data, Num) VALUES (?, ?, ?, ?)");
        ASSERT_TRUE(insert.BindInt(1, 1) && insert.BindText(2, tricky) && insert.BindBlob(3, QByteArray("\0\1\2", 3))
                    && insert.BindDouble(4, 1.25) && insert.Execute());
        ASSERT_TRUE(insert.Reset());
        ASSERT_TRUE(insert.BindInt(1, 2) && insert.BindText(2, QString()) && insert.BindBlob(3, QByteArray())
                    && insert.BindNull(4) && insert.Execute());
    }
    QorStatement read(db_->GetHandle(), "SELECT Txt, Data, Num, typeof(Txt), typeof(Data) FROM t ORDER BY ID");
    ASSERT_TRUE(read.Next());
    EXPECT_EQ(read.ColumnText(0), tricky);
    EXPECT_EQ(read.ColumnBlob(1), QByteArray("\0\1\2", 3));
    EXPECT_EQ(read.ColumnDouble(2), 1.25);
    ASSERT_TRUE(read.Next());
    EXPECT_EQ(read.ColumnText(0), QString());
    EXPECT_EQ(read.ColumnText(3), QStringLiteral("text"));
    EXPECT_EQ(read.ColumnText(4), QStringLiteral("blob"));
    EXPECT_TRUE(read.IsNull(2));
    EXPECT_FALSE(read.Next());
    EXPECT_FALSE(read.Failed());
}

TEST_F(QorStatementTest, FailuresGiveFalseAndTheEnginesText)
{
    QorStatement bad(db_->GetHandle(), "SELEC nonsense");
    EXPECT_FALSE(bad.IsPrepared());
    EXPECT_FALSE(bad.Error().isEmpty());
    EXPECT_FALSE(bad.BindInt(1, 1));
    EXPECT_FALSE(bad.Execute());
    EXPECT_FALSE(bad.Next());

    QorStatement outOfRange(db_->GetHandle(), "SELECT ?");
    EXPECT_FALSE(outOfRange.BindInt(2, 1));
    EXPECT_FALSE(outOfRange.Error().isEmpty());

    ExecSql(*db_, "INSERT INTO t (ID) VALUES (1);");
    QorStatement duplicate(db_->GetHandle(), "INSERT INTO t (ID) VALUES (1)");
    EXPECT_FALSE(duplicate.Execute());
    EXPECT_TRUE(duplicate.Failed());
    EXPECT_TRUE(duplicate.Error().contains(QStringLiteral("UNIQUE"))) << qPrintable(duplicate.Error());

    QorStatement noConnection(nullptr, "SELECT 1");
    EXPECT_FALSE(noConnection.IsPrepared());
    EXPECT_FALSE(noConnection.Error().isEmpty());
}

TEST_F(QorStatementTest, AMovedStatementIsFinalizedOnce)
{
    QorStatement first(db_->GetHandle(), "SELECT 7");
    QorStatement second = std::move(first);
    EXPECT_FALSE(first.IsPrepared());
    ASSERT_TRUE(second.Next());
    EXPECT_EQ(second.ColumnInt(0), 7);
    first = std::move(second);
    EXPECT_TRUE(first.IsPrepared());
}
