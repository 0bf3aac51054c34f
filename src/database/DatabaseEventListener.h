#pragma once

#include <cstdint>

// Kinds of change in the change log ("I", "U", "D"); 0 in a filter: any kind.
enum DatabaseEventCode : std::int32_t {
    DatabaseEventAny = 0,
    DatabaseEventInsert = 1,
    DatabaseEventUpdate = 2,
    DatabaseEventDelete = 3,
};

// Tables whose changes are handed out; 0 in a filter: any table (and the code of any other table).
enum DatabaseTableCode : std::int32_t {
    DatabaseTableAny = 0,
    DatabaseTablePersons = 1,
    DatabaseTableGroups = 2,
    DatabaseTableBalanceTests = 3,
    DatabaseTableBalanceProtocols = 4,
    DatabaseTableQorGymDeckLinks = 5,
};

// What a listener receives for one changed row; valid only during the call.
struct DatabaseEventInfo {
    std::int32_t eventCode;
    std::int32_t tableCode;
    std::int32_t rowId;  // the changed row's ID
};

// A receiver of database change events (see DatabaseEvents). Owners remove their registrations
// before they destroy a listener.
class DatabaseEventListener {
public:
    virtual void OnEvent(const DatabaseEventInfo* info) = 0;

protected:
    DatabaseEventListener() = default;
    DatabaseEventListener(const DatabaseEventListener&) = default;
    DatabaseEventListener& operator=(const DatabaseEventListener&) = default;
    ~DatabaseEventListener() = default;
};
