#pragma once

#include "device/CQorLogEntry.h"

#include <QString>
#include <cstddef>
#include <cstdio>
#include <vector>

// The communication log of the platform link: every frame sent, every reply received and the
// link's status messages. Kept in memory for the whole run, echoed to the terminal when the
// console is open, and written to "communication.log" when the log is destroyed.
class CQorLogCtrl {
public:
    // `filePath`: where the log is written at the end; the settings folder's "communication.log"
    // when empty.
    explicit CQorLogCtrl(QString filePath = QString(), std::FILE* console = stdout);
    ~CQorLogCtrl();
    CQorLogCtrl(const CQorLogCtrl&) = delete;
    CQorLogCtrl& operator=(const CQorLogCtrl&) = delete;

    bool OpenConsole();
    void AddEntry(const QString& tag, const QString& text, bool echo = true);
    void AddConsoleText(const QString& text);
    void AddHexDump(const QString& tag, const unsigned char* bytes, std::size_t count);

    const std::vector<CQorLogEntry>& Entries() const { return entries_; }
    bool IsConsoleOpen() const { return consoleOpen_; }
    QString FilePath() const { return filePath_; }

    // Writes every entry's text to the log file (Windows-1252, CR LF line ends), replacing the file
    // atomically; false when it cannot be written.
    bool WriteFile() const;

private:
    QString timeNow() const;

    std::vector<CQorLogEntry> entries_;
    bool consoleOpen_ = false;
    QString filePath_;
    std::FILE* console_;
};

// The process's one log, built on first use.
CQorLogCtrl& GetLogCtrl();
// Writes and destroys the process's log (at program exit); a later GetLogCtrl starts a new one.
void DestroyLogCtrl();
