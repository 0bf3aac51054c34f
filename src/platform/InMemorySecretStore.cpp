#include "platform/InMemorySecretStore.h"

bool InMemorySecretStore::available(QString& error) const
{
    if (unavailable_)
        error = QStringLiteral("The secret store is not available.");
    return !unavailable_;
}

bool InMemorySecretStore::read(const QString& key, QString& secret, QString& error)
{
    if (!available(error))
        return false;
    secret = secrets_.value(key);
    return true;
}

bool InMemorySecretStore::write(const QString& key, const QString& secret, QString& error)
{
    if (!available(error))
        return false;
    secrets_.insert(key, secret);
    ++writes_;
    return true;
}

bool InMemorySecretStore::remove(const QString& key, QString& error)
{
    if (!available(error))
        return false;
    secrets_.remove(key);
    return true;
}
