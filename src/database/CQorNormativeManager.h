#pragma once

#include "core/CQorNormativeGroup.h"
#include "core/CQorNormativePerformance.h"
#include "core/CQorNormativePerson.h"
#include "core/CQorNormativeType.h"
#include "database/CNormativeGroupDataCtrl.h"
#include "database/CNormativePerformanceDataCtrl.h"
#include "database/CNormativePersonDataCtrl.h"
#include "database/CNormativeTypeDataCtrl.h"

#include <cstddef>
#include <list>
#include <map>
#include <memory>

class CQorDatabase_SQLite;

// Keeps all normative data of one database in memory: the groups with their persons and their
// persons' performances, and the cache of types. Owns the four normative table mappers.
//
// Pointers into the caches (groups, persons, performances, types) stay valid until the next
// Reload, DeleteAll or ReplaceWith. After a load every group's type link names an entry of the
// type cache, every person's group link the cached group holding it, and every performance's
// owner link the cached person holding it. The caches follow only what goes through this
// manager; rows written elsewhere appear at the next Reload. Main thread only; the comparison may
// walk the caches from its thread while nothing changes them.
class CQorNormativeManager {
public:
    using TypeCache = CNormativeTypeDataCtrl::TypeCache;

    // Loads everything at once (creating the four tables when missing).
    explicit CQorNormativeManager(CQorDatabase_SQLite* database);
    CQorNormativeManager(const CQorNormativeManager&) = delete;
    CQorNormativeManager& operator=(const CQorNormativeManager&) = delete;
    ~CQorNormativeManager();

    // Makes the mappers anew and reloads both caches. False when some of the data could not be
    // read; the caches then hold what could.
    bool Reload();
    // Fills the (empty) caches from the tables; false when some of the data could not be read.
    bool LoadAll();
    // Appends the group's stored persons and their performances to the group.
    bool LoadGroupData(CQorNormativeGroup* group);
    // True when the last load read all of the data.
    bool IsLoaded() const { return loaded_; }

    // Each Add first stores the record, writing the new ID (and Created for groups and persons)
    // into the caller's object, then caches a copy. A record that could not be stored is not
    // cached: AddGroup and AddPerson return null, AddType and AddPerformance false.
    //
    // The cached copy of a group; copies keep the links of the argument.
    CQorNormativeGroup* AddGroup(CQorNormativeGroup* group);
    // The copy stored in the group that the person's group link names.
    CQorNormativePerson* AddPerson(CQorNormativePerson* person);
    // Caches the stored type under its new ID (the argument itself is not linked into the cache).
    bool AddType(CQorNormativeType* type);
    // The copy is appended to the person that the performance's owner link names.
    bool AddPerformance(CQorNormativePerformance* performance);
    // Deletes the type's row, then drops its cache entry (the argument may be that entry); groups
    // that named the entry lose their type link.
    bool DeleteType(CQorNormativeType* type);

    // Deletes every normative row and empties the caches. Stops at the first delete that fails
    // and returns false, with the tables and caches as far as it got.
    bool DeleteAll();

    // Replaces all normative data of this database by the data that `source` (a manager over
    // another database, the shipped set) has loaded, inside one transaction. The new data is
    // read first: when `source` could not read it all or holds no group, nothing changes. When a
    // write fails, the transaction is rolled back and the old data stays. On success the caches
    // are reloaded. `source` is not changed.
    bool ReplaceWith(const CQorNormativeManager& source);

    // Walks with the one group cursor and the one type cursor (types in ascending ID).
    CQorNormativeGroup* FirstGroup();
    CQorNormativeGroup* NextGroup();
    CQorNormativeType* FirstType();
    CQorNormativeType* NextType();
    std::size_t GetGroupCount() const { return groups_.size(); }

    // False exactly when the performance table lacked PersonAge and has it now.
    bool UpgradePerformanceTable();

    // "BEGIN IMMEDIATE TRANSACTION" / "END TRANSACTION" on the connection; the engine's result
    // code (0 on success).
    int BeginTransaction();
    int EndTransaction();

private:
    void ClearGroups();
    void ClearTypes();
    void DropMappers();
    void MakeMappers();
    // Deletes every normative row without touching the caches.
    bool DeleteRows();
    bool CopyRowsFrom(const CQorNormativeManager& source);

    CQorDatabase_SQLite* database_;
    std::list<CQorNormativeGroup> groups_;
    std::list<CQorNormativeGroup>::iterator groupCursor_ = groups_.end();
    TypeCache types_;
    TypeCache::iterator typeCursor_ = types_.end();
    std::unique_ptr<CNormativeTypeDataCtrl> typeMapper_;
    std::unique_ptr<CNormativeGroupDataCtrl> groupMapper_;
    std::unique_ptr<CNormativePersonDataCtrl> personMapper_;
    std::unique_ptr<CNormativePerformanceDataCtrl> performanceMapper_;
    bool loaded_ = false;
};
