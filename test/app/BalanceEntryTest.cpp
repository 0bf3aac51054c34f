#include "app/BalanceEntry.h"

#include "app/FQorBMain.h"
#include "device/CQorLogCtrl.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SingleInstanceLock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <stdexcept>

namespace {

class EntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto prompts = std::make_unique<ScriptedPrompts>();
        prompts_ = prompts.get();
        previous_ = SetPrompts(std::move(prompts));
    }
    void TearDown() override
    {
        SetPrompts(std::move(previous_));
        DestroyLogCtrl();
    }

    QApplication& app() { return *qobject_cast<QApplication*>(QCoreApplication::instance()); }

    TempDir home_{true};
    TempDir runtime_;
    ScriptedPrompts* prompts_ = nullptr;
    std::unique_ptr<Prompts> previous_;
};

}  // namespace

TEST_F(EntryTest, SecondInstanceIsToldAndEndsWithOne)
{
    SingleInstanceLock running(runtime_.path());
    ASSERT_TRUE(running.acquire());
    SingleInstanceLock second(runtime_.path());
    EXPECT_EQ(RunBalance(app(), second, {"balance"}), 1);
    EXPECT_EQ(prompts_->shownTexts(), QStringList{"The software is already running."});
    EXPECT_TRUE(running.held());
}

TEST_F(EntryTest, StartsShowsTheTitledWindowAndQuits)
{
    SingleInstanceLock lock(runtime_.path());
    QString title;
    const int code = RunBalance(app(), lock, {"balance"}, [&](TMainForm& form) {
        title = form.windowTitle();
        QTimer::singleShot(0, &form, [] { QCoreApplication::quit(); });
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(title, "Equiloom Summit");
    EXPECT_FALSE(lock.held());
    EXPECT_TRUE(prompts_->shown().empty());
    ASSERT_FALSE(GetLogCtrl().Entries().empty());
    EXPECT_EQ(GetLogCtrl().Entries().front().Text, "Program Started\n");
    EXPECT_FALSE(GetLogCtrl().IsConsoleOpen());
}

TEST_F(EntryTest, EscapedExceptionIsShownOnceAndLockIsFreed)
{
    SingleInstanceLock lock(runtime_.path());
    const int code = RunBalance(app(), lock, {"balance"}, [](TMainForm&) { throw std::runtime_error("boom"); });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(prompts_->shownTexts(), QStringList{"boom"});
    SingleInstanceLock next(runtime_.path());
    EXPECT_TRUE(next.acquire());
}

TEST_F(EntryTest, ConsoleSwitchOpensTheConsole)
{
    TMainForm form({"balance", "-x", "-console"});
    EXPECT_TRUE(GetLogCtrl().IsConsoleOpen());
}
