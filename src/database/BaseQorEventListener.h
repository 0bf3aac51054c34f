#pragma once

#include "database/DatabaseEventListener.h"

class CBaseQorDataManager;

// Hands the change events of tables Persons and Groups to the data manager's handlers.
class BaseQorEventListener final : public DatabaseEventListener {
public:
    explicit BaseQorEventListener(CBaseQorDataManager* manager) : manager_(manager) {}

    void OnEvent(const DatabaseEventInfo* info) override;

private:
    CBaseQorDataManager* manager_;
};
