#include "device/CQorLogCtrl.h"

#include "platform/Clock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { previous_ = SetClock(std::make_unique<FixedClock>(QDateTime(QDate(2026, 5, 4), QTime(14, 2, 11)))); }
    void TearDown() override { SetClock(std::move(previous_)); }

    QString joined(const CQorLogCtrl& log) const
    {
        QString all;
        for (const auto& entry : log.Entries())
            all += entry.Text;
        return all;
    }

    TempDir dir_;
    std::unique_ptr<Clock> previous_;
};

}  // namespace

TEST_F(LogTest, HexDumpOfThreeBytes)
{
    CQorLogCtrl log(dir_.file("communication.log"), nullptr);
    const unsigned char bytes[] = {0x41, 0x42, 0x0A};
    log.AddHexDump("Platform -> PC", bytes, 3);
    EXPECT_EQ(joined(log), "[Platform -> PC]\n41 42 0A " + QString(13 * 3, ' ') + " ; AB.\n\n");
    ASSERT_EQ(log.Entries().size(), 3u);
    EXPECT_TRUE(log.Entries()[0].Tag.isEmpty());
}

TEST_F(LogTest, HexDumpOfNothingHasOnlyHeaderAndEmptyLine)
{
    CQorLogCtrl log(dir_.file("communication.log"), nullptr);
    log.AddHexDump("[PC -> Platform]", nullptr, 0);
    EXPECT_EQ(joined(log), "[[PC -> Platform]]\n\n");
}

TEST_F(LogTest, HexDumpOfSeventeenBytesHasTwoRows)
{
    CQorLogCtrl log(dir_.file("communication.log"), nullptr);
    unsigned char bytes[17];
    for (int i = 0; i < 17; ++i)
        bytes[i] = static_cast<unsigned char>(0x25 + i);
    log.AddHexDump("T", bytes, 17);
    ASSERT_EQ(log.Entries().size(), 4u);
    EXPECT_EQ(log.Entries()[1].Text, "25 26 27 28 29 2A 2B 2C 2D 2E 2F 30 31 32 33 34  ; %&'()*+,-./01234\n");
    EXPECT_EQ(log.Entries()[2].Text, "35 " + QString(15 * 3, ' ') + " ; 5\n");
}

TEST_F(LogTest, StatusEntryStandsAsTextThenFormattedLine)
{
    CQorLogCtrl log(dir_.file("communication.log"), nullptr);
    log.AddEntry("INFO", "RESP_TimeOut", true);
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].Tag, "INFO");
    EXPECT_EQ(log.Entries()[0].Time, "14:02:11");
    EXPECT_EQ(joined(log), "RESP_TimeOut[INFO] 14:02:11 - RESP_TimeOut\n");
}

TEST_F(LogTest, FileIsWrittenAtDestructionWithCrLfAndWindows1252)
{
    const QString path = dir_.file("sub/communication.log");
    {
        CQorLogCtrl log(path, nullptr);
        log.AddEntry("INFO", QString::fromUtf8("Program Started €\n"), true);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Program Started \x80\r\n[INFO] 14:02:11 - Program Started \x80\r\n\r\n"));
}

TEST_F(LogTest, ConsoleEchoesExactlyWhatTheFileGets)
{
    std::FILE* console = std::tmpfile();
    ASSERT_NE(console, nullptr);
    {
        CQorLogCtrl log(dir_.file("communication.log"), console);
        log.AddEntry("INFO", "before console", true);
        EXPECT_TRUE(log.OpenConsole());
        log.AddEntry("INFO", "100% ok", true);
    }
    std::rewind(console);
    char buffer[256] = {};
    const std::size_t read = std::fread(buffer, 1, sizeof(buffer) - 1, console);
    std::fclose(console);
    EXPECT_EQ(QByteArray(buffer, static_cast<int>(read)), QByteArray("[INFO] 14:02:11 - 100% ok\n"));
}

TEST_F(LogTest, UnwritableFileIsSkippedSilently)
{
    TempDir other;
    QFile blocker(other.file("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CQorLogCtrl log(other.file("blocker/communication.log"), nullptr);
    log.AddEntry("INFO", "x", true);
    EXPECT_FALSE(log.WriteFile());
}
