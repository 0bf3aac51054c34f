#pragma once

#include "core/User.h"

// Where the settings controller finds the administrator account (the BalanceUsers row with ID 1)
// and writes it back. The balance data manager provides it; tests give a fake.
class IUserAccountStore {
public:
    virtual ~IUserAccountStore() = default;

    // Fills `user` from the row with ID 1 when that row exists (a missing row leaves `user` as it
    // was); false only when the query cannot be run.
    virtual bool GetFirstUser(User* user) = 0;
    // Writes the user name, password and automatic-login flag of `user` into the row with ID 1.
    virtual bool UpdateAdministrator(User* user) = 0;
};
