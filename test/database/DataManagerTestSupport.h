#pragma once

#include "core/CQorGroup.h"
#include "core/CQorPerson.h"
#include "database/CBaseQorDataManager.h"

#include <QString>

// A data manager of the shared tables alone: a person has no tests or trainings of its own, and
// every step beyond groups and persons succeeds. Tests set `testsDeletable` to false to play a
// person whose tests cannot be deleted. Free of the test framework, so benchmarks can use it too.
class StubDataManager : public CBaseQorDataManager {
public:
    using CBaseQorDataManager::CBaseQorDataManager;

    bool DeletePersonTests(CQorPerson*) override { return testsDeletable; }
    bool DeletePersonTrainings(CQorPerson*) override { return true; }
    bool DeletePersonGymDeckLink(CQorPerson*) override { return true; }
    CQorBSettings* GetSettings() override { return nullptr; }
    bool Initialize() override { return true; }
    int CountTests(CQorGroup*, CQorPerson*) override { return 0; }
    int CountTrainings(CQorGroup*, CQorPerson*) override { return 0; }
    bool LoadPersonTests(CQorPerson*) override { return true; }

    bool testsDeletable = true;
};

// Stores a new group of that name through `manager`; its cached copy, or null.
inline CQorGroup* AddNamedGroup(CBaseQorDataManager& manager, const QString& name)
{
    CQorGroup group;
    group.SetName(name);
    return manager.AddGroup(&group);
}

// Stores a new person of `group` with that last name (and first name, when one is given) through
// `manager`; its cached copy, or null.
inline CQorPerson* AddNamedPerson(CBaseQorDataManager& manager, CQorGroup* group, const QString& lastName,
                                  const QString& firstName = QString())
{
    CQorPerson person(group);
    person.SetLastName(lastName);
    if (!firstName.isNull())
        person.SetFirstName(firstName);
    return manager.AddPerson(&person);
}
