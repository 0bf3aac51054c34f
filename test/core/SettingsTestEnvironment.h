#pragma once

#include "core/CQorBSettings.h"
#include "platform/InMemorySecretStore.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SecretStore.h"
#include "support/TempDir.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

// Sets an environment variable for one scope and puts the old value back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value) : name_(name), had_(qEnvironmentVariableIsSet(name))
    {
        previous_ = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (had_)
            qputenv(name_, previous_);
        else
            qunsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray previous_;
};

// A settings folder ($BALANCE_HOME) and a program folder ($BALANCE_DATA_DIR) of their own, scripted
// prompts, an in-memory secret store and a freshly built settings record for each test.
class SettingsTestEnvironment {
public:
    SettingsTestEnvironment()
        : settingsFolder_(true), programFolder_(), dataDir_("BALANCE_DATA_DIR", programFolder_.path().toUtf8())
    {
        auto prompts = std::make_unique<ScriptedPrompts>();
        prompts_ = prompts.get();
        previousPrompts_ = SetPrompts(std::move(prompts));
        auto secrets = std::make_unique<InMemorySecretStore>();
        secrets_ = secrets.get();
        previousSecrets_ = SetSecretStore(std::move(secrets));
        GetBSettings() = CQorBSettings();
    }
    ~SettingsTestEnvironment()
    {
        SetSecretStore(std::move(previousSecrets_));
        SetPrompts(std::move(previousPrompts_));
        GetBSettings() = CQorBSettings();
    }

    QString settingsFile() const { return settingsFolder_.file(QStringLiteral("Settings.ini")); }
    QString programFile() const { return programFolder_.file(QStringLiteral("Settings.ini")); }
    QString settingsFolder() const { return settingsFolder_.path(); }
    ScriptedPrompts& prompts() { return *prompts_; }
    InMemorySecretStore& secrets() { return *secrets_; }

    static void write(const QString& path, const QByteArray& text)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text);
    }
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    TempDir settingsFolder_;
    TempDir programFolder_;
    ScopedEnv dataDir_;
    ScriptedPrompts* prompts_ = nullptr;
    InMemorySecretStore* secrets_ = nullptr;
    std::unique_ptr<Prompts> previousPrompts_;
    std::unique_ptr<SecretStore> previousSecrets_;
};
