#pragma once

#include "platform/SecretStore.h"

#include <QHash>

// A secret store that lives only as long as the object: for tests. It can be told to fail, to
// stand for a desktop without a keyring.
class InMemorySecretStore final : public SecretStore {
public:
    bool read(const QString& key, QString& secret, QString& error) override;
    bool write(const QString& key, const QString& secret, QString& error) override;
    bool remove(const QString& key, QString& error) override;

    void setUnavailable(bool unavailable) { unavailable_ = unavailable; }
    bool contains(const QString& key) const { return secrets_.contains(key); }
    int writeCount() const { return writes_; }

private:
    bool available(QString& error) const;

    QHash<QString, QString> secrets_;
    bool unavailable_ = false;
    int writes_ = 0;
};
