#pragma once

#include <QString>
#include <cstddef>

// The program's string table: every text shown to users, by id (10000 and up).
// The texts live in StringTable.txt beside this file; add a line there for a new text.

namespace balance::resources {

struct StringTableEntry {
    int id;
    const char* text;  // UTF-8
};

extern const StringTableEntry kStringTableEntries[];
extern const std::size_t kStringTableSize;

}  // namespace balance::resources

// The text of string-table entry `id`; an empty text for an unknown id.
QString LoadStr(int id);
