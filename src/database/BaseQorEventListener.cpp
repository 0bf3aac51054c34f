#include "database/BaseQorEventListener.h"

#include "database/CBaseQorDataManager.h"

void BaseQorEventListener::OnEvent(const DatabaseEventInfo* info)
{
    if (!info || !manager_)
        return;
    const int id = info->rowId;
    if (info->tableCode == DatabaseTablePersons) {
        switch (info->eventCode) {
        case DatabaseEventInsert: manager_->OnPersonInserted(id); break;
        case DatabaseEventUpdate: manager_->OnPersonUpdated(id); break;
        case DatabaseEventDelete: manager_->OnPersonDeleted(id); break;
        default: break;
        }
    } else if (info->tableCode == DatabaseTableGroups) {
        switch (info->eventCode) {
        case DatabaseEventInsert: manager_->OnGroupInserted(id); break;
        case DatabaseEventUpdate: manager_->OnGroupUpdated(id); break;
        case DatabaseEventDelete: manager_->OnGroupDeleted(id); break;
        default: break;
        }
    }
}
