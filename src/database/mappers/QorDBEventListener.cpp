#include "database/mappers/QorDBEventListener.h"

#include "database/mappers/CQorBDataManager.h"

namespace {

using Handler = void (CQorBDataManager::*)(int);

// The handler of one table's insert, update and delete events, in that order.
struct TableHandlers {
    std::int32_t tableCode;
    Handler handlers[3];
};

const TableHandlers kHandlers[] = {
    {DatabaseTableBalanceTests,
     {&CQorBDataManager::OnTestInserted, &CQorBDataManager::OnTestUpdated, &CQorBDataManager::OnTestDeleted}},
    {DatabaseTableBalanceProtocols,
     {&CQorBDataManager::OnProtocolInserted, &CQorBDataManager::OnProtocolUpdated,
      &CQorBDataManager::OnProtocolDeleted}},
    {DatabaseTableQorGymDeckLinks,
     {&CQorBDataManager::OnGymDeckLinkInserted, &CQorBDataManager::OnGymDeckLinkUpdated,
      &CQorBDataManager::OnGymDeckLinkDeleted}},
};

}  // namespace

void QorDBEventListener::OnEvent(const DatabaseEventInfo* info)
{
    if (!info || !manager_)
        return;
    if (info->eventCode < DatabaseEventInsert || info->eventCode > DatabaseEventDelete)
        return;
    for (const TableHandlers& table : kHandlers) {
        if (table.tableCode == info->tableCode) {
            (manager_->*table.handlers[info->eventCode - DatabaseEventInsert])(info->rowId);
            return;
        }
    }
}
