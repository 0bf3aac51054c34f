#pragma once

#include <QByteArray>
#include <cstdint>

// A filter of change events, and the classification of one event (see DatabaseEventListener.h
// for the codes).
struct EventType {
    std::int32_t eventCode = 0;
    std::int32_t tableCode = 0;

    // True when an event of type `event` passes this filter.
    bool Matches(const EventType& event) const
    {
        return (tableCode == 0 || tableCode == event.tableCode) && (eventCode == 0 || eventCode == event.eventCode);
    }
};

// One row of the change log as read.
struct DatabaseTableEvent {
    std::int64_t ID = 0;
    QByteArray TableName;
    std::int32_t TableID = 0;
    char Event = 0;  // 'I', 'U' or 'D' (0 when the log row held none)
};
