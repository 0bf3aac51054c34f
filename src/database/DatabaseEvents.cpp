#include "database/DatabaseEvents.h"

#include "database/CQorDatabase_SQLite.h"
#include "database/QorStatement.h"

#include <algorithm>

namespace {

const char* const kWatchedTables[] = {"Persons", "Groups", "BalanceTests", "BalanceProtocols", "QorGymDeckLinks"};

struct TableCodeName {
    const char* upperName;
    std::int32_t code;
};

const TableCodeName kTableCodes[] = {
    {"PERSONS", DatabaseTablePersons},
    {"GROUPS", DatabaseTableGroups},
    {"BALANCETESTS", DatabaseTableBalanceTests},
    {"BALANCEPROTOCOLS", DatabaseTableBalanceProtocols},
    {"QORGYMDECKLINKS", DatabaseTableQorGymDeckLinks},
};

// Sets a flag for the length of a scope.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagGuard() { flag_ = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag_;
};

}  // namespace

DatabaseEvents& DatabaseEvents::Instance()
{
    static DatabaseEvents instance;
    return instance;
}

bool DatabaseEvents::Start(CQorDatabase_SQLite* db)
{
    db_ = db;
    lastSeenID_ = GetMaxChangeLogID();
    if (db_)
        for (const char* table : kWatchedTables)
            db_->InstallChangeLog(QString::fromLatin1(table));
    queue_.clear();
    return true;
}

void DatabaseEvents::Stop(const CQorDatabase_SQLite* db)
{
    if (db && db == db_) {
        db_ = nullptr;
        queue_.clear();
    }
}

bool DatabaseEvents::AddListener(std::int32_t eventCode, std::int32_t tableCode, DatabaseEventListener* listener)
{
    registrations_.push_back({nextSerial_++, EventType{eventCode, tableCode}, listener});
    return true;
}

void DatabaseEvents::RemoveListener(const DatabaseEventListener* listener)
{
    std::erase_if(registrations_, [listener](const Registration& r) { return r.listener == listener; });
}

std::size_t DatabaseEvents::CountRegistrations(const DatabaseEventListener* listener) const
{
    return std::size_t(std::count_if(registrations_.begin(), registrations_.end(),
                                     [listener](const Registration& r) { return r.listener == listener; }));
}

std::int64_t DatabaseEvents::GetMaxChangeLogID() const
{
    if (!db_)
        return 0;
    QorStatement st(db_->GetHandle(), "SELECT MAX(ID) FROM Change_Log;");
    return st.Next() ? st.ColumnInt64(0) : 0;
}

bool DatabaseEvents::PollChangeLog()
{
    if (!db_)
        return false;
    QorStatement st(db_->GetHandle(), "SELECT ID, TableName, TableID, Event FROM Change_Log WHERE ID > ?;");
    if (!st.IsPrepared() || !st.BindInt64(1, lastSeenID_))
        return false;
    while (st.Next()) {
        DatabaseTableEvent event;
        event.ID = st.ColumnInt64(0);
        event.TableName = st.ColumnBytes(1);
        event.TableID = st.ColumnInt(2);
        const QByteArray kind = st.ColumnBytes(3);
        event.Event = kind.isEmpty() ? char(0) : kind.at(0);
        queue_.push_back(std::move(event));
    }
    return true;
}

EventType DatabaseEvents::ToEventType(const QByteArray& tableName, char event)
{
    EventType type;
    const QByteArray upper = tableName.toUpper();
    for (const auto& entry : kTableCodes) {
        if (upper == entry.upperName) {
            type.tableCode = entry.code;
            break;
        }
    }
    switch (event) {
    case 'I': type.eventCode = DatabaseEventInsert; break;
    case 'U': type.eventCode = DatabaseEventUpdate; break;
    case 'D': type.eventCode = DatabaseEventDelete; break;
    default: type.eventCode = DatabaseEventAny; break;
    }
    return type;
}

void DatabaseEvents::ProcessEvents()
{
    if (!db_ || processing_)
        return;
    FlagGuard guard(processing_);
    if (!PollChangeLog())
        return;
    while (!queue_.empty()) {
        const DatabaseTableEvent event = queue_.front();
        queue_.pop_front();
        lastSeenID_ = event.ID;
        Dispatch(event);
        if (!db_)
            break;  // a listener stopped the service
    }
}

bool DatabaseEvents::IsRegistered(std::uint64_t serial) const
{
    return std::any_of(registrations_.begin(), registrations_.end(),
                       [serial](const Registration& r) { return r.serial == serial; });
}

void DatabaseEvents::Dispatch(const DatabaseTableEvent& event)
{
    const EventType type = ToEventType(event.TableName, event.Event);
    const std::vector<Registration> snapshot = registrations_;
    for (const Registration& registration : snapshot) {
        if (!registration.filter.Matches(type) || !IsRegistered(registration.serial))
            continue;
        const DatabaseEventInfo info{type.eventCode, type.tableCode, event.TableID};
        registration.listener->OnEvent(&info);
    }
}
