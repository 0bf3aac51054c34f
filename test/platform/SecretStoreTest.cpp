#include "platform/InMemorySecretStore.h"
#include "platform/KeychainSecretStore.h"
#include "platform/SecretStore.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(InMemorySecretStore, KeepsReplacesAndForgetsSecrets)
{
    InMemorySecretStore store;
    QString secret = "stale", error;
    ASSERT_TRUE(store.read("k", secret, error));
    EXPECT_TRUE(secret.isEmpty());
    ASSERT_TRUE(store.write("k", "one", error));
    ASSERT_TRUE(store.write("k", "two", error));
    ASSERT_TRUE(store.read("k", secret, error));
    EXPECT_EQ(secret, "two");
    ASSERT_TRUE(store.remove("k", error));
    ASSERT_TRUE(store.remove("k", error));
    ASSERT_TRUE(store.read("k", secret, error));
    EXPECT_TRUE(secret.isEmpty());
}

TEST(InMemorySecretStore, AnUnavailableStoreFailsWithATextAndKeepsNothing)
{
    InMemorySecretStore store;
    store.setUnavailable(true);
    QString secret, error;
    EXPECT_FALSE(store.write("k", "v", error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(store.read("k", secret, error));
    EXPECT_FALSE(store.remove("k", error));
    store.setUnavailable(false);
    EXPECT_FALSE(store.contains("k"));
}

TEST(SecretStore, AnInstalledStoreReplacesTheKeyringUntilRemoved)
{
    auto installed = std::make_unique<InMemorySecretStore>();
    SecretStore* expected = installed.get();
    auto previous = SetSecretStore(std::move(installed));
    EXPECT_EQ(&GetSecretStore(), expected);
    auto removed = SetSecretStore(std::move(previous));
    EXPECT_EQ(removed.get(), expected);
    EXPECT_NE(&GetSecretStore(), expected);
}

// A desktop without a session bus: the keyring store reports an error and writes nowhere else.
TEST(KeychainSecretStore, FailsCleanlyWithoutASessionBus)
{
    const QByteArray savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray savedDisplay = qgetenv("DISPLAY");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/balance-test-bus");
    qunsetenv("DISPLAY");
    KeychainSecretStore store(QStringLiteral("balance-test"), 2000);
    QString secret, error;
    EXPECT_FALSE(store.write("k", "v", error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(store.read("k", secret, error));
    EXPECT_TRUE(secret.isEmpty());
    EXPECT_FALSE(error.isEmpty());
    if (savedBus.isEmpty())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus);
    if (!savedDisplay.isEmpty())
        qputenv("DISPLAY", savedDisplay);
}

}  // namespace
