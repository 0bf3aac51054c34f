#pragma once

#include <QString>
#include <memory>

// Where the program keeps secrets (the web-service password): never in a plain file. The
// program uses the desktop keyring; tests install an in-memory store.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    // Reads the secret stored under `key`. True with `secret` filled when found; true with an empty
    // `secret` when nothing is stored; false with `error` when the store cannot be reached.
    virtual bool read(const QString& key, QString& secret, QString& error) = 0;
    // Stores `secret` under `key`, replacing what was there.
    virtual bool write(const QString& key, const QString& secret, QString& error) = 0;
    // Forgets the secret under `key`; removing a key that holds nothing succeeds.
    virtual bool remove(const QString& key, QString& error) = 0;
};

// The process's secret store: the desktop keyring unless another one was installed.
SecretStore& GetSecretStore();
// Installs the process's secret store and returns the previous one (null for the keyring).
std::unique_ptr<SecretStore> SetSecretStore(std::unique_ptr<SecretStore> store);
