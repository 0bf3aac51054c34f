#include "device/CQorLogCtrl.h"

#include "platform/AppFolders.h"
#include "platform/Clock.h"
#include "platform/Windows1252.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <memory>

CQorLogCtrl::CQorLogCtrl(QString filePath, std::FILE* console)
    : filePath_(filePath.isEmpty() ? QDir(AppFolders::settingsFolder()).filePath("communication.log")
                                   : std::move(filePath)),
      console_(console)
{
}

CQorLogCtrl::~CQorLogCtrl()
{
    WriteFile();
    consoleOpen_ = false;
}

bool CQorLogCtrl::OpenConsole()
{
    consoleOpen_ = console_ != nullptr;
    return consoleOpen_;
}

QString CQorLogCtrl::timeNow() const
{
    return GetClock().now().time().toString(QStringLiteral("HH:mm:ss"));
}

void CQorLogCtrl::AddEntry(const QString& tag, const QString& text, bool echo)
{
    entries_.push_back({tag, timeNow(), text});
    if (echo)
        AddConsoleText("[" + tag + "] " + timeNow() + " - " + text + "\n");
}

void CQorLogCtrl::AddConsoleText(const QString& text)
{
    if (consoleOpen_) {
        const QByteArray bytes = text.toLocal8Bit();
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), console_);
        std::fflush(console_);
    }
    entries_.push_back({QString(), timeNow(), text});
}

void CQorLogCtrl::AddHexDump(const QString& tag, const unsigned char* bytes, std::size_t count)
{
    static const char* const kDigits = "0123456789ABCDEF";
    AddConsoleText("[" + tag + "]\n");
    for (std::size_t row = 0; row < count; row += 16) {
        QString line;
        for (std::size_t i = 0; i < 16; ++i) {
            if (row + i < count) {
                const unsigned char byte = bytes[row + i];
                line += QChar(kDigits[byte >> 4]);
                line += QChar(kDigits[byte & 0x0F]);
                line += ' ';
            } else {
                line += QStringLiteral("   ");
            }
        }
        line += QStringLiteral(" ; ");
        for (std::size_t i = 0; i < 16 && row + i < count; ++i) {
            const unsigned char byte = bytes[row + i];
            const bool printable = byte >= 0x20 && byte < 0x7F;  // the "C" locale's isprint
            line += printable ? Windows1252::decodeByte(byte) : QChar('.');
        }
        line += '\n';
        AddConsoleText(line);
    }
    AddConsoleText(QStringLiteral("\n"));
}

bool CQorLogCtrl::WriteFile() const
{
    if (!QDir().mkpath(QFileInfo(filePath_).absolutePath()))
        return false;
    QSaveFile file(filePath_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const auto& entry : entries_) {
        QString text = entry.Text;
        text.replace('\n', QStringLiteral("\r\n"));
        file.write(Windows1252::encode(text));
    }
    return file.commit();
}

namespace {

std::unique_ptr<CQorLogCtrl>& logInstance()
{
    static std::unique_ptr<CQorLogCtrl> log;
    return log;
}

}  // namespace

CQorLogCtrl& GetLogCtrl()
{
    auto& log = logInstance();
    if (!log)
        log = std::make_unique<CQorLogCtrl>();
    return *log;
}

void DestroyLogCtrl()
{
    logInstance().reset();
}
