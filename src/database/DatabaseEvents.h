#pragma once

#include "database/DatabaseEventListener.h"
#include "database/DatabaseTableEvent.h"

#include <deque>
#include <vector>

class CQorDatabase_SQLite;

// The process-wide service that follows the database's change log: every row inserted, updated or
// deleted in a logged table, by this program or another writer of the file, is handed to the
// listeners whose filter matches. Driven from the main thread (the database browser's timer calls
// ProcessEvents); listeners run synchronously inside that call.
//
// Listeners may add or remove registrations while they are called: every event is handed out
// along a snapshot of the registrations, and a registration removed meanwhile is skipped. A call
// of ProcessEvents from inside a listener (a modal loop, say) returns at once.
class DatabaseEvents {
public:
    static DatabaseEvents& Instance();

    DatabaseEvents(const DatabaseEvents&) = delete;
    DatabaseEvents& operator=(const DatabaseEvents&) = delete;

    // Follows `db` from now on: changes already in its log are never handed out. Installs the
    // change log for the five watched tables. Registrations stay.
    bool Start(CQorDatabase_SQLite* db);
    // Forgets `db` when it is the one followed (its owner is about to destroy it).
    void Stop(const CQorDatabase_SQLite* db);

    bool AddListener(std::int32_t eventCode, std::int32_t tableCode, DatabaseEventListener* listener);
    // Removes every registration of `listener`; afterwards it is never called again.
    void RemoveListener(const DatabaseEventListener* listener);

    void ProcessEvents();

    std::int64_t GetMaxChangeLogID() const;
    bool PollChangeLog();
    static EventType ToEventType(const QByteArray& tableName, char event);

    // For tests and diagnostics.
    CQorDatabase_SQLite* GetDatabase() const { return db_; }
    std::int64_t GetLastSeenID() const { return lastSeenID_; }
    std::size_t CountRegistrations(const DatabaseEventListener* listener) const;

private:
    struct Registration {
        std::uint64_t serial;
        EventType filter;
        DatabaseEventListener* listener;
    };

    DatabaseEvents() = default;
    ~DatabaseEvents() = default;

    void Dispatch(const DatabaseTableEvent& event);
    bool IsRegistered(std::uint64_t serial) const;

    std::int64_t lastSeenID_ = 0;
    CQorDatabase_SQLite* db_ = nullptr;
    std::vector<Registration> registrations_;
    std::deque<DatabaseTableEvent> queue_;
    std::uint64_t nextSerial_ = 1;
    bool processing_ = false;
};
