#pragma once

#include "database/DatabaseEventListener.h"

class CQorBDataManager;

// Hands the change events of tables BalanceTests, BalanceProtocols and QorGymDeckLinks to the
// balance data manager's handlers, so that its caches follow what other writers of the file did.
class QorDBEventListener final : public DatabaseEventListener {
public:
    explicit QorDBEventListener(CQorBDataManager* manager) : manager_(manager) {}

    void OnEvent(const DatabaseEventInfo* info) override;

private:
    CQorBDataManager* manager_;
};
