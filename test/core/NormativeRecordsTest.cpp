#include "core/CQorNormativeGroup.h"
#include "core/CQorNormativePerformance.h"
#include "core/CQorNormativePerson.h"
#include "core/CQorNormativeType.h"
#include "core/CQorPerson.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> personIDs(CQorNormativeGroup& group)
{
    std::vector<int> ids;
    for (CQorNormativePerson* p = group.GetFirstPerson(); p; p = group.GetNextPerson())
        ids.push_back(p->GetID());
    return ids;
}

std::vector<int> performanceIDs(CQorNormativePerson& person)
{
    std::vector<int> ids;
    for (CQorNormativePerformance* p = person.GetFirstPerformance(); p; p = person.GetNextPerformance())
        ids.push_back(p->GetID());
    return ids;
}

CQorNormativePerson personWith(CQorNormativeGroup* group, int id, const std::vector<int>& performances)
{
    CQorNormativePerson person(group);
    person.SetID(id);
    for (int performanceID : performances) {
        CQorNormativePerformance performance(&person);
        performance.SetID(performanceID);
        person.AddPerformance(performance);
    }
    return person;
}

std::vector<double> performanceNumbers(const CQorNormativePerformance& p)
{
    return {double(p.GetID()), double(p.GetMeasurementTime()), double(p.GetExecuteNumber()),
            double(p.GetExecuteCount()), double(p.GetSamplingRate()), p.GetTraceLength(), p.GetC95Area(),
            p.GetSTDVelocity(), p.GetLWeightDist(), p.GetRWeightDist(), p.GetXMin(), p.GetXMax(),
            p.GetXMean(), p.GetXSTDev(), p.GetYMin(), p.GetYMax(), p.GetYMean(), p.GetYSTDev(),
            double(p.GetRQ()), double(p.GetPersonAge())};
}

}  // namespace

TEST(NormativeRecords, NewRecordDefaults)
{
    const CQorNormativeType type;
    EXPECT_EQ(type.GetID(), -1);
    EXPECT_TRUE(type.GetName().isEmpty());
    EXPECT_TRUE(type.GetInformation().isEmpty());

    CQorNormativeGroup group;
    EXPECT_EQ(group.GetID(), -1);
    EXPECT_EQ(group.GetType(), nullptr);
    EXPECT_EQ(group.GetCreated(), 0.0);
    for (const QString& text : {group.GetName(), group.GetContactName(), group.GetOrganization(),
                                group.GetContactEmail(), group.GetAdditionalInfo()})
        EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(group.GetPersonCount(), 0u);

    CQorNormativePerson person(&group);
    EXPECT_EQ(person.GetGroup(), &group);
    EXPECT_EQ(person.GetID(), -1);
    EXPECT_TRUE(person.GetSex().isEmpty());
    EXPECT_TRUE(person.GetAdditionalInfo().isEmpty());
    EXPECT_EQ(person.GetDateOfBirth(), 0.0);
    EXPECT_EQ(person.GetCreated(), 0.0);
    EXPECT_EQ(person.GetHeight(), 0);
    EXPECT_EQ(person.GetWeight(), 0);
    EXPECT_EQ(person.GetFirstPerformance(), nullptr);

    const CQorNormativePerformance performance(&person);
    EXPECT_EQ(performance.GetOwner(), &person);
    EXPECT_TRUE(performance.GetPerformanceType().isEmpty());
    std::vector<double> expected(20, 0.0);
    expected[0] = -1.0;  // the ID of a record not stored
    EXPECT_EQ(performanceNumbers(performance), expected);
}

TEST(NormativeRecords, EveryPerformanceSetterReachesItsOwnField)
{
    CQorNormativePerformance p;
    p.SetID(1);
    p.SetMeasurementTime(2);
    p.SetExecuteNumber(3);
    p.SetExecuteCount(4);
    p.SetSamplingRate(5);
    p.SetTraceLength(6);
    p.SetC95Area(7);
    p.SetSTDVelocity(8);
    p.SetLWeightDist(9);
    p.SetRWeightDist(10);
    p.SetXMin(11);
    p.SetXMax(12);
    p.SetXMean(13);
    p.SetXSTDev(14);
    p.SetYMin(15);
    p.SetYMax(16);
    p.SetYMean(17);
    p.SetYSTDev(18);
    p.SetRQ(19);
    p.SetPersonAge(20);
    p.SetPerformanceType("EYES OPEN");
    std::vector<double> expected;
    for (int i = 1; i <= 20; ++i)
        expected.push_back(i);
    EXPECT_EQ(performanceNumbers(p), expected);
    EXPECT_EQ(performanceNumbers(CQorNormativePerformance(p)), expected);
    EXPECT_EQ(CQorNormativePerformance(p).GetPerformanceType(), "EYES OPEN");
}

TEST(NormativeRecords, GroupWalkGivesPersonsInOrderThenNullUntilRestarted)
{
    CQorNormativeGroup group;
    EXPECT_EQ(group.GetFirstPerson(), nullptr);
    EXPECT_EQ(group.GetNextPerson(), nullptr);
    group.AddPerson(personWith(&group, 2, {}));
    group.AddPerson(personWith(&group, 1, {}));
    EXPECT_EQ(group.GetFirstPerson()->GetID(), 2);
    EXPECT_EQ(group.GetNextPerson()->GetID(), 1);
    EXPECT_EQ(group.GetNextPerson(), nullptr);
    EXPECT_EQ(group.GetNextPerson(), nullptr);
    EXPECT_EQ(personIDs(group), (std::vector<int>{2, 1}));
}

TEST(NormativeRecords, NestedWalksOverDifferentObjects)
{
    CQorNormativeGroup group;
    group.AddPerson(personWith(&group, 1, {10, 11}));
    group.AddPerson(personWith(&group, 2, {20}));
    std::vector<int> seen;
    for (CQorNormativePerson* person = group.GetFirstPerson(); person; person = group.GetNextPerson())
        for (CQorNormativePerformance* p = person->GetFirstPerformance(); p; p = person->GetNextPerformance())
            seen.push_back(p->GetID());
    EXPECT_EQ(seen, (std::vector<int>{10, 11, 20}));
}

TEST(NormativeRecords, AddPersonReturnsTheStoredCopy)
{
    CQorNormativeGroup group;
    CQorNormativePerson person = personWith(&group, 4, {});
    CQorNormativePerson* stored = group.AddPerson(person);
    EXPECT_NE(stored, &person);
    person.SetHeight(190);
    EXPECT_EQ(stored->GetHeight(), 0);
    EXPECT_EQ(stored->GetGroup(), &group);
    // Adding more persons does not move the ones already stored.
    for (int id = 5; id < 50; ++id)
        group.AddPerson(personWith(&group, id, {}));
    EXPECT_EQ(stored->GetID(), 4);
    EXPECT_EQ(group.GetFirstPerson(), stored);
}

TEST(NormativeRecords, GroupCopyHoldsPersonCopiesThatStillNameTheSource)
{
    CQorNormativeType type;
    CQorNormativeGroup source;
    source.SetID(3);
    source.SetName("Adults");
    source.SetContactName("C");
    source.SetOrganization("O");
    source.SetContactEmail("E");
    source.SetAdditionalInfo("A");
    source.SetCreated(45000.0);
    source.SetType(&type);
    source.AddPerson(personWith(&source, 1, {10}));
    source.AddPerson(personWith(&source, 2, {}));
    source.GetFirstPerson();

    CQorNormativeGroup copy(source);
    EXPECT_EQ(copy.GetNextPerson(), nullptr);  // the copy's cursor starts reset
    EXPECT_EQ(copy.GetID(), 3);
    EXPECT_EQ(copy.GetName(), "Adults");
    EXPECT_EQ(copy.GetContactName(), "C");
    EXPECT_EQ(copy.GetOrganization(), "O");
    EXPECT_EQ(copy.GetContactEmail(), "E");
    EXPECT_EQ(copy.GetAdditionalInfo(), "A");
    EXPECT_EQ(copy.GetCreated(), 45000.0);
    EXPECT_EQ(copy.GetType(), &type);
    EXPECT_EQ(personIDs(copy), (std::vector<int>{1, 2}));
    for (CQorNormativePerson* p = copy.GetFirstPerson(); p; p = copy.GetNextPerson()) {
        EXPECT_EQ(p->GetGroup(), &source);
        EXPECT_NE(p, source.GetFirstPerson());
        p->SetGroup(&copy);  // the only way to re-point them
        EXPECT_EQ(p->GetGroup(), &copy);
    }

    CQorNormativeGroup assigned;
    assigned = source;
    EXPECT_EQ(personIDs(assigned), (std::vector<int>{1, 2}));
}

TEST(NormativeRecords, PersonCopyHoldsPerformanceCopiesThatNameTheSourcePerson)
{
    CQorNormativeGroup group;
    CQorNormativePerson source = personWith(&group, 7, {1, 2, 3});
    source.SetSex("M");
    source.SetDateOfBirth(30000.0);
    source.SetHeight(180);
    source.SetWeight(80000);
    source.SetAdditionalInfo("info");
    source.SetCreated(45000.0);

    CQorNormativePerson copy(source);
    EXPECT_EQ(copy.GetGroup(), &group);
    EXPECT_EQ(copy.GetID(), 7);
    EXPECT_EQ(copy.GetSex(), "M");
    EXPECT_EQ(copy.GetDateOfBirth(), 30000.0);
    EXPECT_EQ(copy.GetHeight(), 180);
    EXPECT_EQ(copy.GetWeight(), 80000);
    EXPECT_EQ(copy.GetAdditionalInfo(), "info");
    EXPECT_EQ(copy.GetCreated(), 45000.0);
    EXPECT_EQ(performanceIDs(copy), (std::vector<int>{1, 2, 3}));
    for (CQorNormativePerformance* p = copy.GetFirstPerformance(); p; p = copy.GetNextPerformance())
        EXPECT_EQ(p->GetOwner(), &source);
    EXPECT_EQ(copy.GetNextPerformance(), nullptr);
}

TEST(NormativeRecords, PersonFromTheRegisterTakesBodyDataOnly)
{
    CQorGroup* noGroup = nullptr;
    CQorPerson registered(noGroup);
    registered.SetID(55);
    registered.SetLastName("Korhonen");
    registered.SetFirstName("Eino");
    registered.SetSex("M");
    registered.SetDateOfBirth(25000.0);
    registered.SetHeight(176);
    registered.SetWeight(72000);
    registered.SetAdditionalInfo("right-handed");
    registered.SetCreated(44000.0);
    registered.SetCustomID("X9");

    CQorNormativeGroup group;
    const CQorNormativePerson person(registered, &group);
    EXPECT_EQ(person.GetGroup(), &group);
    EXPECT_EQ(person.GetSex(), "M");
    EXPECT_EQ(person.GetDateOfBirth(), 25000.0);
    EXPECT_EQ(person.GetHeight(), 176);
    EXPECT_EQ(person.GetWeight(), 72000);
    EXPECT_EQ(person.GetAdditionalInfo(), "right-handed");
    EXPECT_EQ(person.GetID(), -1);
    EXPECT_EQ(person.GetCreated(), 0.0);
    EXPECT_EQ(person.GetPerformanceCount(), 0u);
}
