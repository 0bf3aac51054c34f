#pragma once

#include "core/CQorMaze.h"
#include "database/CaQorDataCtrl.h"

#include <map>

// Mapper of table BalanceMazes: the stored mazes of the maze game with their cell grids. A stored
// maze is never changed; it is only inserted and deleted.
class CQorBMazeDataCtrl : public CaQorDataCtrl<CQorMaze> {
public:
    using MazeCache = std::map<int, CQorMaze>;

    static const char kTableName[];
    static const char kCreateTable[];

    // Creates the table when it is missing.
    explicit CQorBMazeDataCtrl(CQorDatabase_SQLite* db);

    // Stores the maze under the table's next free ID with Created = now; the record receives both
    // only when the row was written.
    bool Insert(CQorMaze* maze) override;
    // Deletes the row with the maze's ID (true also when there is none).
    bool Delete(CQorMaze* maze) override;
    // A stored maze is never rewritten: true without touching the database.
    bool Update(CQorMaze* maze) override;

    // Reads every row into `cache` under its ID, assigning an entry already there. The cache is
    // not emptied first. False, with the cache untouched, when the table cannot be read.
    bool LoadAll(MazeCache& cache);

    bool CreateTable();
};
