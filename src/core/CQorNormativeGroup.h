#pragma once

#include "core/CQorNormativePerson.h"
#include "core/QorTypes.h"

#include <QString>
#include <cstddef>
#include <list>

class CQorNormativeType;

// One group of reference persons (a study, clinic or organisation), owning its persons. The type
// link is not owned (normally an entry of the normative manager's type cache); copies keep it.
//
// The persons are held in a list whose entries never move: a person pointer stays valid until the
// group is destroyed. A group has one walking cursor; walks over the same group must not nest,
// but a walk over each person's performances may run inside it.
class CQorNormativeGroup {
public:
    CQorNormativeGroup() = default;
    // Copies the fields, the type link and every person in order; the copied persons still name
    // the source group. The copy's cursor starts reset.
    CQorNormativeGroup(const CQorNormativeGroup& other);
    CQorNormativeGroup& operator=(const CQorNormativeGroup& other);
    ~CQorNormativeGroup() = default;

    bool SetID(int id);
    bool SetName(const QString& text);
    bool SetContactName(const QString& text);
    bool SetOrganization(const QString& text);
    bool SetContactEmail(const QString& text);
    bool SetAdditionalInfo(const QString& text);
    bool SetCreated(const TDateTime& value);
    bool SetType(CQorNormativeType* type);

    // -1 while not stored.
    int GetID() const { return id_; }
    const QString& GetName() const { return name_; }
    const QString& GetContactName() const { return contactName_; }
    const QString& GetOrganization() const { return organization_; }
    const QString& GetContactEmail() const { return contactEmail_; }
    const QString& GetAdditionalInfo() const { return additionalInfo_; }
    TDateTime GetCreated() const { return created_; }
    CQorNormativeType* GetType() const { return type_; }

    // Appends a copy of `person` (its group link as it is: callers set it first) and returns the
    // stored copy; later changes to `person` do not reach the group.
    CQorNormativePerson* AddPerson(const CQorNormativePerson& person);
    CQorNormativePerson* GetFirstPerson();
    CQorNormativePerson* GetNextPerson();
    std::size_t GetPersonCount() const { return persons_.size(); }
    const std::list<CQorNormativePerson>& GetPersons() const { return persons_; }

private:
    using PersonList = std::list<CQorNormativePerson>;

    int id_ = -1;
    QString name_;
    QString contactName_;
    QString organization_;
    QString contactEmail_;
    QString additionalInfo_;
    TDateTime created_ = 0.0;
    CQorNormativeType* type_ = nullptr;
    PersonList persons_;
    // At persons_.end() both before a walk and after its last person.
    PersonList::iterator cursor_ = persons_.end();
};
