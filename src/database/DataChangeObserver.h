#pragma once

class CQorGroup;
class CQorPerson;

// What the data manager tells the view of its data (the database browser) when groups or persons
// changed under it, by another writer of the file or by this program. Each call gets the cached
// record, valid during the call (after a deletion, only during the call).
class DataChangeObserver {
public:
    virtual void OnGroupAdded(CQorGroup* group) = 0;
    virtual void OnGroupDeleted(CQorGroup* group) = 0;
    virtual void OnGroupChanged(CQorGroup* group) = 0;
    virtual void OnPersonAdded(CQorPerson* person) = 0;
    virtual void OnPersonDeleted(CQorPerson* person) = 0;
    virtual void OnPersonChanged(CQorPerson* person) = 0;

protected:
    DataChangeObserver() = default;
    DataChangeObserver(const DataChangeObserver&) = default;
    DataChangeObserver& operator=(const DataChangeObserver&) = default;
    ~DataChangeObserver() = default;
};
