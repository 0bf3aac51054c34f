#pragma once

#include "database/CQorTestref.h"

#include <vector>

class CQorDatabase_SQLite;
class CQorPerson;

// Mapper of table TestReferences: which program keeps rows for persons in which table, so that a
// person is not deleted while another program still holds data about them. Creates the table when
// it is missing.
class CQorTestrefDataCtrl {
public:
    explicit CQorTestrefDataCtrl(CQorDatabase_SQLite* db);
    CQorTestrefDataCtrl(const CQorTestrefDataCtrl&) = delete;
    CQorTestrefDataCtrl& operator=(const CQorTestrefDataCtrl&) = delete;
    ~CQorTestrefDataCtrl() = default;

    bool CreateTable();
    // Stores the reference under the table's next ID, stamped now when its Created is 0; the
    // reference gets its ID (and Created) only when it was stored.
    bool Insert(CQorTestref& reference);
    bool Delete(const CQorTestref& reference);
    // Appends every stored reference.
    bool LoadAll(std::vector<CQorTestref>& references);
    // Whether the reference's table holds rows of the person. A table that does not exist holds
    // none; a table that exists but cannot be searched counts as holding rows, so that the person
    // is kept.
    bool PersonHasRows(const CQorTestref& reference, const CQorPerson& person);
    // Keeps the references whose table exists, in order; deletes the rows of those whose table is
    // missing; drops (but keeps the rows of) those that cannot be checked.
    bool PruneReferences(std::vector<CQorTestref>& references);

private:
    CQorDatabase_SQLite* db_;
};
