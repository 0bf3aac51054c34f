#pragma once

#include "database/CQorDatabase_SQLite.h"
#include "database/QorStatement.h"
#include "platform/Clock.h"
#include "platform/ScriptedPrompts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDate>
#include <memory>

// A database file in a temporary folder, messages caught by scripted prompts and a clock that
// stands at 2024-03-05 10:30 (day count 45356.4375).
class MapperTest : public ::testing::Test {
protected:
    static constexpr double kNow = 45356.4375;

    void SetUp() override
    {
        auto prompts = std::make_unique<ScriptedPrompts>();
        prompts_ = prompts.get();
        previousPrompts_ = SetPrompts(std::move(prompts));
        previousClock_ = SetClock(std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 5), QTime(10, 30))));
        db_ = OpenDatabase();
    }

    void TearDown() override
    {
        db_.reset();
        SetClock(std::move(previousClock_));
        SetPrompts(std::move(previousPrompts_));
    }

    std::unique_ptr<CQorDatabase_SQLite> OpenDatabase()
    {
        auto db = std::make_unique<CQorDatabase_SQLite>("Temp Qor Database");
        EXPECT_TRUE(db->Open(dir_.file(QStringLiteral("mappers.s3db"))));
        return db;
    }

    // Reopens the file on a new connection (as the next start of the program does).
    void Reopen()
    {
        db_.reset();
        db_ = OpenDatabase();
    }

    bool Exec(const char* sql) { return db_->Execute(sql); }

    int QueryInt(const QString& sql)
    {
        QorStatement st(db_->GetHandle(), sql);
        return st.Next() ? st.ColumnInt(0) : -999;
    }

    QByteArray QueryBytes(const QString& sql)
    {
        QorStatement st(db_->GetHandle(), sql);
        return st.Next() ? st.ColumnBlob(0) : QByteArray("<no row>");
    }

    bool IsNull(const QString& sql)
    {
        QorStatement st(db_->GetHandle(), sql);
        return st.Next() && st.IsNull(0);
    }

    // The text SQLite keeps for a table's CREATE statement.
    QString StoredCreateText(const QString& table)
    {
        QorStatement st(db_->GetHandle(), "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?");
        st.BindText(1, table);
        return st.Next() ? st.ColumnText(0) : QString();
    }

    // Makes every later write of this connection fail as on a read-only file.
    void MakeReadOnly() { ASSERT_TRUE(Exec("PRAGMA query_only = ON;")); }

    TempDir dir_;
    ScriptedPrompts* prompts_ = nullptr;
    std::unique_ptr<CQorDatabase_SQLite> db_;

private:
    std::unique_ptr<Prompts> previousPrompts_;
    std::unique_ptr<Clock> previousClock_;
};
