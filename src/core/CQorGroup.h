#pragma once

#include "core/CQorPerson.h"
#include "core/QorTypes.h"

#include <QString>
#include <cstddef>
#include <list>

// A group of persons (a row of table Groups) that owns its persons. The persons are held in a list
// whose entries never move, so a person pointer handed out stays valid until that entry is removed
// or the group is destroyed; MovePerson relinks the entry itself into the other group.
//
// A group has one walking cursor (GetFirstPerson / GetNextPerson): walks over the same group must
// not nest.
class CQorGroup {
public:
    CQorGroup() = default;
    // Copies the fields and every person in order; the copied persons' links still name the source
    // group. The copy's cursor starts at none.
    CQorGroup(const CQorGroup& other);
    CQorGroup& operator=(const CQorGroup& other);
    ~CQorGroup() = default;

    bool SetID(int id);
    bool SetName(const QString& text);
    bool SetContactLastName(const QString& text);
    bool SetContactFirstName(const QString& text);
    bool SetContactPhone(const QString& text);
    bool SetContactEmail(const QString& text);
    bool SetAdditionalInfo(const QString& text);
    bool SetCreated(const TDateTime& value);
    bool SetImportID(const QString& text);

    int GetID() const { return id_; }
    const QString& GetName() const { return name_; }
    const QString& GetContactLastName() const { return contactLastName_; }
    const QString& GetContactFirstName() const { return contactFirstName_; }
    const QString& GetContactPhone() const { return contactPhone_; }
    const QString& GetContactEmail() const { return contactEmail_; }
    const QString& GetAdditionalInfo() const { return additionalInfo_; }
    TDateTime GetCreated() const { return created_; }
    const QString& GetImportID() const { return importID_; }

    // Appends a copy of `person` and returns the stored copy. The person's group link is left as
    // it is: callers call SetGroup(this group) on it first.
    CQorPerson* AddPerson(const CQorPerson& person);
    // Removes and destroys every entry whose ID equals the person's ID; `person` may itself be an
    // entry. True also when nothing matched.
    bool RemovePerson(const CQorPerson& person);
    // Relinks this group's first entry with the person's ID, without copying it, to the end of
    // `target`'s list (which may be this group), then calls SetGroup(target) on `person`.
    // False, and nothing changes, when no entry has that ID.
    bool MovePerson(CQorGroup* target, CQorPerson* person);

    CQorPerson* GetFirstPerson();
    CQorPerson* GetNextPerson();
    std::size_t GetPersonCount() const { return persons_.size(); }
    const std::list<CQorPerson>& GetPersons() const { return persons_; }

    // Refreshes this group from a row read again: takes the ID, the six texts and Created; keeps
    // ImportID, the persons and the cursor.
    bool CopyData(const CQorGroup& other);

private:
    using PersonList = std::list<CQorPerson>;

    // Keeps the cursor off an entry that is about to leave this list.
    void stepCursorPast(PersonList::iterator leaving);

    int id_ = -1;
    QString name_;
    QString contactLastName_;
    QString contactFirstName_;
    QString contactPhone_;
    QString contactEmail_;
    QString additionalInfo_;
    TDateTime created_ = 0.0;
    QString importID_;
    PersonList persons_;
    // At persons_.end() both before a walk and after its last person.
    PersonList::iterator cursor_ = persons_.end();
};
