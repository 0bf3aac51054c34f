#pragma once

#include "core/QorTypes.h"

#include <QString>
#include <cstdint>

// One row of the table BalanceUsers: a local account of the program. The settings record holds
// the logged-in user as one of these.
struct User {
    std::int32_t ID = 0;
    QString UserName;
    QString UserPassword;
    std::int32_t AccessLevel = 3;
    TDateTime LastLogin = 0.0;
    bool AutomaticLogin = false;
};
