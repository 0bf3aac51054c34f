#include "platform/AppFolders.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

TEST(AppFolders, BalanceHomeReplacesTheSettingsFolder)
{
    TempDir home(true);
    EXPECT_EQ(AppFolders::settingsFolder(), home.path());
}

TEST(AppFolders, SettingsFolderIsUnderDocumentsWithoutBalanceHome)
{
    const QByteArray saved = qgetenv("BALANCE_HOME");
    qunsetenv("BALANCE_HOME");
    EXPECT_TRUE(AppFolders::settingsFolder().endsWith("/QOR Labs/Balance"));
    if (!saved.isEmpty())
        qputenv("BALANCE_HOME", saved);
}
