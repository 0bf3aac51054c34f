#pragma once

#include "core/CQorGroup.h"
#include "core/CQorPerson.h"

#include <QString>
#include <list>
#include <memory>

class BaseQorEventListener;
class CGroupQorDataCtrl;
class CPersonQorDataCtrl;
class CQorBSettings;
class CQorDatabase_SQLite;
class DataChangeObserver;

// The base of the program's data manager. It owns the database object and the mappers of tables
// Groups and Persons, and keeps the cache of every group with its persons that the rest of the
// program works on (pointers into it are handed out and stay valid until that record leaves the
// cache or the cache is reloaded). When asked to listen it follows the change events of the two
// tables, so that rows written by any writer of the file show up in the cache and are told to
// the observer (the database browser).
//
// Writes go to the database first: a record reaches the cache only when it was stored, and a
// record whose write failed stays in the cache as it was.
class CBaseQorDataManager {
public:
    // `observer` (not owned, may be null and may be set later) hears of changes made by other
    // writers; `db` must be open.
    CBaseQorDataManager(DataChangeObserver* observer, std::unique_ptr<CQorDatabase_SQLite> db, bool listen);
    CBaseQorDataManager(const CBaseQorDataManager&) = delete;
    CBaseQorDataManager& operator=(const CBaseQorDataManager&) = delete;
    virtual ~CBaseQorDataManager();

    // Operations the balance data manager fills in.
    virtual bool DeletePersonTests(CQorPerson* person) = 0;
    virtual bool DeletePersonTrainings(CQorPerson* person) = 0;
    virtual bool DeletePersonGymDeckLink(CQorPerson* person) = 0;
    virtual CQorBSettings* GetSettings() = 0;
    virtual bool Initialize() = 0;
    virtual int CountTests(CQorGroup* group, CQorPerson* person) = 0;
    virtual int CountTrainings(CQorGroup* group, CQorPerson* person) = 0;
    virtual bool LoadPersonTests(CQorPerson* person) = 0;

    bool LoadCache();
    // Empties the cache (every pointer into it becomes invalid) and loads it again from the
    // database object, which the caller may have reopened on another file.
    bool ReloadGroups();

    CQorGroup* FirstGroup();
    CQorGroup* NextGroup();

    // Stores the group (which gets its ID and Created) and caches a copy; null when it could not
    // be stored.
    CQorGroup* AddGroup(CQorGroup* group);
    bool UpdateGroup(CQorGroup* group);
    // Deletes every person of the group, then the group; the pointer is invalid after true.
    bool DeleteGroup(CQorGroup* group);
    // Stores the person (whose group link must be a cached group) and caches a copy in that
    // group; null when it could not be stored.
    CQorPerson* AddPerson(CQorPerson* person);
    bool UpdatePerson(CQorPerson* person);
    // Deletes the person's tests, trainings and service link, then the person; the pointer is
    // invalid after true.
    bool DeletePerson(CQorPerson* person);

    CQorGroup* FindGroup(int id);
    CQorPerson* FindPerson(int id);
    // The group's number of persons; of all groups for null.
    int CountPersons(CQorGroup* group);
    // Gives `group` the ID of the first cached group with equal texts; false when none.
    bool FindMatchingGroup(CQorGroup* group);
    // Gives `person` the ID of the first equal person of its group; null when none.
    CQorPerson* FindMatchingPerson(CQorPerson* person);
    int CountCustomID(const QString& customID);

    // Handlers of the change events (called by the listener).
    void OnPersonInserted(int id);
    void OnPersonUpdated(int id);
    void OnPersonDeleted(int id);
    void OnGroupInserted(int id);
    void OnGroupUpdated(int id);
    void OnGroupDeleted(int id);

    CQorDatabase_SQLite* GetDatabase() const { return db_.get(); }
    std::list<CQorGroup>& GetGroups() { return groups_; }
    void SetChangeObserver(DataChangeObserver* observer) { observer_ = observer; }
    bool IsListening() const { return listen_; }
    const BaseQorEventListener* GetListener() const { return listener_.get(); }

protected:
    // Called before a cached person is destroyed, whatever the reason (deleted here or by
    // another writer, with its group or alone), so that records hanging on it can be dropped.
    virtual void BeforePersonReleased(CQorPerson* person);

private:
    void CreateMappers();
    void DestroyListener();
    void ReleasePerson(CQorPerson* person, bool tellObserver);
    void EraseGroups(int id);

    std::list<CQorGroup> groups_;
    std::list<CQorGroup>::iterator groupCursor_ = groups_.end();
    std::unique_ptr<CQorDatabase_SQLite> db_;
    std::unique_ptr<CGroupQorDataCtrl> groupCtrl_;
    std::unique_ptr<CPersonQorDataCtrl> personCtrl_;
    std::unique_ptr<BaseQorEventListener> listener_;
    DataChangeObserver* observer_;
    bool listen_;
};
