#pragma once

#include "database/DataChangeObserver.h"
#include "database/mappers/BalanceCacheTypes.h"

// What the balance data manager tells the view of its data (the database browser) besides the
// changes of groups and persons: a test header was added to, changed in or removed from the test
// cache because of a change in the database file. The header passed is valid during the call
// only (after a removal it may already be gone: pass-through for the view's refresh, never kept).
class BalanceDataObserver : public DataChangeObserver {
public:
    virtual void OnTestAdded(TestStub* test) = 0;
    virtual void OnTestChanged(TestStub* test) = 0;
    virtual void OnTestDeleted(TestStub* test) = 0;

protected:
    BalanceDataObserver() = default;
    BalanceDataObserver(const BalanceDataObserver&) = default;
    BalanceDataObserver& operator=(const BalanceDataObserver&) = default;
    ~BalanceDataObserver() = default;
};
