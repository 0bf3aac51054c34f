#include "platform/SecretStore.h"

#include "platform/KeychainSecretStore.h"

namespace {

std::unique_ptr<SecretStore>& installed()
{
    static std::unique_ptr<SecretStore> store;
    return store;
}

}  // namespace

SecretStore& GetSecretStore()
{
    static KeychainSecretStore keyring;
    auto& store = installed();
    return store ? *store : static_cast<SecretStore&>(keyring);
}

std::unique_ptr<SecretStore> SetSecretStore(std::unique_ptr<SecretStore> store)
{
    auto previous = std::move(installed());
    installed() = std::move(store);
    return previous;
}
