#pragma once

#include "platform/SecretStore.h"

// The desktop keyring (Secret Service or KWallet through QtKeychain). A desktop without a keyring,
// or without a session bus, gives an error after at most `timeoutMs`; the store never falls back
// to a plain file.
class KeychainSecretStore final : public SecretStore {
public:
    explicit KeychainSecretStore(QString service = QStringLiteral("QOR Labs Balance"), int timeoutMs = 3000);

    bool read(const QString& key, QString& secret, QString& error) override;
    bool write(const QString& key, const QString& secret, QString& error) override;
    bool remove(const QString& key, QString& error) override;

private:
    QString service_;
    int timeoutMs_;
};
