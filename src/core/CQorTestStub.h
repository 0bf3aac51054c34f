#pragma once

#include "core/CQorPerson.h"
#include "core/QorTypes.h"

#include <QString>

class CQorBProtocol;

// The stored header of a test (a row of table BalanceTests): key, owner, name, creation time,
// supervisor, notes, the protocol followed and the number of load sensors. The data manager keeps
// lists of headers so that tests can be listed, moved and deleted without loading any samples.
// The protocol and person links are not owned. `TProtocol` is the protocol class; the program
// uses CQorTestStub<CQorBProtocol> only.
template <typename TProtocol>
class CQorTestStub {
public:
    CQorTestStub() = default;
    // The defaults, then SetPerson(person).
    explicit CQorTestStub(CQorPerson* person) { SetPerson(person); }
    CQorTestStub(const CQorTestStub&) = default;
    CQorTestStub& operator=(const CQorTestStub&) = default;
    ~CQorTestStub() = default;

    bool SetID(int id)
    {
        id_ = id;
        return true;
    }
    bool SetPersonID(int personID)
    {
        personID_ = personID;
        return true;
    }
    // Sets TestName.
    bool SetName(const QString& text)
    {
        testName_ = text;
        return true;
    }
    bool SetCreated(const TDateTime& value)
    {
        created_ = value;
        return true;
    }
    bool SetSupervisor(const QString& text)
    {
        supervisor_ = text;
        return true;
    }
    // Sets TestInfo.
    bool SetInfo(const QString& text)
    {
        testInfo_ = text;
        return true;
    }
    bool SetProtocol(TProtocol* protocol)
    {
        protocol_ = protocol;
        return true;
    }
    // Stores the link and, for a person, copies the person's ID into PersonID; a null link leaves
    // PersonID as it was.
    bool SetPerson(CQorPerson* person)
    {
        person_ = person;
        if (person)
            personID_ = person->GetID();
        return true;
    }
    bool SetSensorCount(int count)
    {
        sensorCount_ = count;
        return true;
    }

    // -1 while not stored.
    int GetID() const { return id_; }
    // The owner's ID as last set; -1 until a person is set.
    int GetPersonID() const { return personID_; }
    const QString& GetTestName() const { return testName_; }
    TDateTime GetCreated() const { return created_; }
    const QString& GetSupervisor() const { return supervisor_; }
    const QString& GetTestInfo() const { return testInfo_; }
    TProtocol* GetProtocol() const { return protocol_; }
    CQorPerson* GetPerson() const { return person_; }
    // 3 or 4: the values per sample in every performance's ForceData.
    int GetSensorCount() const { return sensorCount_; }

private:
    int id_ = -1;
    int personID_ = -1;
    QString testName_;
    TDateTime created_ = 0.0;
    QString supervisor_;
    QString testInfo_;
    TProtocol* protocol_ = nullptr;
    CQorPerson* person_ = nullptr;
    int sensorCount_ = 0;
};

extern template class CQorTestStub<CQorBProtocol>;
