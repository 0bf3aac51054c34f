#pragma once

#include "database/CQorDatabase_SQLite.h"
#include "database/QorStatement.h"
#include "platform/Clock.h"
#include "platform/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <sqlcipher/sqlite3.h>

#include <memory>

// Opens a database object on `path`, optionally with a key.
inline std::unique_ptr<CQorDatabase_SQLite> OpenTestDatabase(const QString& path, const QByteArray* key = nullptr)
{
    auto db = std::make_unique<CQorDatabase_SQLite>("Temp Qor Database");
    if (key)
        db->SetKey(key->constData(), int(key->size()));
    EXPECT_TRUE(db->Open(path));
    return db;
}

inline bool ExecSql(CQorDatabase_SQLite& db, const char* sql)
{
    const bool ok = db.Execute(sql);
    EXPECT_TRUE(ok) << sql << ": " << qPrintable(db.LastError());
    return ok;
}

inline int QueryInt(CQorDatabase_SQLite& db, const char* sql)
{
    QorStatement st(db.GetHandle(), sql);
    return st.Next() ? st.ColumnInt(0) : -999;
}

// Gives up on a locked file after `ms` instead of the program's two minutes.
inline void ShortenBusyWait(CQorDatabase_SQLite& db, int ms = 50)
{
    sqlite3_busy_timeout(db.GetHandle(), ms);
}

// Records every prompt while it lives.
class PromptRecorder {
public:
    PromptRecorder()
    {
        auto prompts = std::make_unique<ScriptedPrompts>();
        prompts_ = prompts.get();
        previous_ = SetPrompts(std::move(prompts));
    }
    ~PromptRecorder() { SetPrompts(std::move(previous_)); }
    PromptRecorder(const PromptRecorder&) = delete;
    PromptRecorder& operator=(const PromptRecorder&) = delete;

    QStringList texts() const { return prompts_->shownTexts(); }
    void clear() { prompts_->clear(); }

private:
    ScriptedPrompts* prompts_;
    std::unique_ptr<Prompts> previous_;
};

// Stops the clock at a known local time while it lives.
class FixedNow {
public:
    explicit FixedNow(const QDateTime& now) { previous_ = SetClock(std::make_unique<FixedClock>(now)); }
    ~FixedNow() { SetClock(std::move(previous_)); }
    FixedNow(const FixedNow&) = delete;
    FixedNow& operator=(const FixedNow&) = delete;

    // 6 May 2024 12:00 as a day count.
    static QDateTime Noon() { return QDateTime(QDate(2024, 5, 6), QTime(12, 0)); }
    static double NoonDays() { return double(QDate(1899, 12, 30).daysTo(QDate(2024, 5, 6))) + 0.5; }

private:
    std::unique_ptr<Clock> previous_;
};
