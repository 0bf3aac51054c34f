#include "platform/KeychainSecretStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {

struct JobOutcome {
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString errorText;
    QString text;
};

// Starts `job` and waits for it in a local event loop for at most `timeoutMs`. The job deletes
// itself when it ends, so one that outlives the wait does no harm.
JobOutcome runJob(QKeychain::Job* job, int timeoutMs)
{
    JobOutcome outcome;
    if (!QCoreApplication::instance()) {
        delete job;
        outcome.errorText = QStringLiteral("The keyring needs a running application.");
        return outcome;
    }
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&outcome, &loop](QKeychain::Job* done) {
        outcome.finished = true;
        outcome.error = done->error();
        outcome.errorText = done->errorString();
        if (auto* reader = qobject_cast<QKeychain::ReadPasswordJob*>(done))
            outcome.text = reader->textData();
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!outcome.finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!outcome.finished) {
        outcome.error = QKeychain::OtherError;
        outcome.errorText = QStringLiteral("The keyring did not answer in time.");
    }
    return outcome;
}

}  // namespace

KeychainSecretStore::KeychainSecretStore(QString service, int timeoutMs)
    : service_(std::move(service)), timeoutMs_(timeoutMs)
{
}

bool KeychainSecretStore::read(const QString& key, QString& secret, QString& error)
{
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setKey(key);
    const JobOutcome outcome = runJob(job, timeoutMs_);
    secret.clear();
    if (outcome.error == QKeychain::EntryNotFound)
        return true;
    if (outcome.error != QKeychain::NoError) {
        error = outcome.errorText;
        return false;
    }
    secret = outcome.text;
    return true;
}

bool KeychainSecretStore::write(const QString& key, const QString& secret, QString& error)
{
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setKey(key);
    job->setTextData(secret);
    const JobOutcome outcome = runJob(job, timeoutMs_);
    if (outcome.error != QKeychain::NoError) {
        error = outcome.errorText;
        return false;
    }
    return true;
}

bool KeychainSecretStore::remove(const QString& key, QString& error)
{
    auto* job = new QKeychain::DeletePasswordJob(service_);
    job->setKey(key);
    const JobOutcome outcome = runJob(job, timeoutMs_);
    if (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound) {
        error = outcome.errorText;
        return false;
    }
    return true;
}
