#include "core/CQorGroup.h"
#include "core/CQorPerson.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CQorPerson makePerson(int id, const QString& lastName)
{
    CQorPerson person;
    person.SetID(id);
    person.SetLastName(lastName);
    return person;
}

CQorGroup makeGroup(int id, const std::vector<int>& personIDs)
{
    CQorGroup group;
    group.SetID(id);
    for (int personID : personIDs) {
        CQorPerson person = makePerson(personID, QString("P%1").arg(personID));
        person.SetGroup(&group);
        group.AddPerson(person);
    }
    return group;
}

std::vector<int> walkIDs(CQorGroup& group)
{
    std::vector<int> ids;
    for (CQorPerson* p = group.GetFirstPerson(); p; p = group.GetNextPerson())
        ids.push_back(p->GetID());
    return ids;
}

}  // namespace

TEST(PersonRecord, DefaultsAreDefined)
{
    CQorPerson person;
    EXPECT_EQ(person.GetGroup(), nullptr);
    EXPECT_EQ(person.GetID(), -1);
    EXPECT_EQ(person.GetGroupID(), -1);
    EXPECT_EQ(person.GetHeight(), 0);
    EXPECT_EQ(person.GetWeight(), 0);
    EXPECT_EQ(person.GetDateOfBirth(), 0.0);
    EXPECT_EQ(person.GetCreated(), 0.0);
    EXPECT_TRUE(person.GetLastName().isEmpty());
    EXPECT_TRUE(person.GetCustomID().isEmpty());
}

TEST(PersonRecord, SetGroupFollowsTheGroupIDAndNullGivesMinusOne)
{
    CQorGroup group;
    group.SetID(12);
    CQorPerson person(&group);
    EXPECT_EQ(person.GetGroup(), &group);
    EXPECT_EQ(person.GetGroupID(), 12);

    EXPECT_TRUE(person.SetGroup(nullptr));
    EXPECT_EQ(person.GetGroup(), nullptr);
    EXPECT_EQ(person.GetGroupID(), -1);
}

TEST(PersonRecord, CopiesKeepIDGroupIDAndLink)
{
    CQorGroup group;
    group.SetID(3);
    CQorPerson person(&group);
    person.SetID(41);
    person.SetImportID("old-7");
    person.SetGroupID(99);  // differs from the link on purpose: a copy takes the field as it is

    const CQorPerson byValue(person);
    const CQorPerson byPointer(&person);
    for (const CQorPerson* copy : {&byValue, &byPointer}) {
        EXPECT_EQ(copy->GetID(), 41);
        EXPECT_EQ(copy->GetGroupID(), 99);
        EXPECT_EQ(copy->GetGroup(), &group);
        EXPECT_EQ(copy->GetImportID(), "old-7");
    }

    const CQorPerson fromNull(static_cast<const CQorPerson*>(nullptr));
    EXPECT_EQ(fromNull.GetID(), -1);
    EXPECT_EQ(fromNull.GetGroup(), nullptr);
}

TEST(PersonRecord, CopyDataRefreshesTheRowFieldsOnly)
{
    CQorGroup group;
    group.SetID(5);
    CQorPerson cached(&group);
    cached.SetID(10);
    cached.SetImportID("imp");

    CQorPerson row;
    row.SetID(77);
    row.SetGroupID(88);
    row.SetImportID("other");
    row.SetLastName("Virtanen");
    row.SetFirstName("Aino");
    row.SetSex("F");
    row.SetDateOfBirth(25000.0);
    row.SetHeight(170);
    row.SetWeight(65000);
    row.SetCreated(45000.5);
    row.SetCustomID("C-1");

    EXPECT_TRUE(cached.CopyData(row));
    EXPECT_EQ(cached.GetID(), 10);
    EXPECT_EQ(cached.GetGroupID(), 5);
    EXPECT_EQ(cached.GetGroup(), &group);
    EXPECT_EQ(cached.GetImportID(), "imp");
    EXPECT_EQ(cached.GetLastName(), "Virtanen");
    EXPECT_EQ(cached.GetFirstName(), "Aino");
    EXPECT_EQ(cached.GetSex(), "F");
    EXPECT_EQ(cached.GetDateOfBirth(), 25000.0);
    EXPECT_EQ(cached.GetHeight(), 170);
    EXPECT_EQ(cached.GetWeight(), 65000);
    EXPECT_EQ(cached.GetCreated(), 45000.5);
    EXPECT_EQ(cached.GetCustomID(), "C-1");
}

TEST(PersonRecord, NullTextStoresEmptyText)
{
    CQorPerson person;
    person.SetLastName("x");
    person.SetLastName(QString());
    EXPECT_TRUE(person.GetLastName().isEmpty());
}

TEST(GroupRecord, WalkOfEmptyGroupGivesNull)
{
    CQorGroup group;
    EXPECT_EQ(group.GetNextPerson(), nullptr);  // before any walk
    EXPECT_EQ(group.GetFirstPerson(), nullptr);
    EXPECT_EQ(group.GetNextPerson(), nullptr);
}

TEST(GroupRecord, WalkGivesPersonsInOrderOfAddingThenNullAgainAndAgain)
{
    CQorGroup group = makeGroup(1, {30, 10, 20});
    EXPECT_EQ(walkIDs(group), (std::vector<int>{30, 10, 20}));
    EXPECT_EQ(group.GetNextPerson(), nullptr);
    EXPECT_EQ(group.GetNextPerson(), nullptr);
    EXPECT_EQ(group.GetPersonCount(), 3u);
}

TEST(GroupRecord, AddPersonReturnsTheStoredCopy)
{
    CQorGroup group;
    CQorPerson person = makePerson(4, "A");
    CQorPerson* stored = group.AddPerson(person);
    ASSERT_NE(stored, &person);
    person.SetLastName("changed later");
    EXPECT_EQ(stored->GetLastName(), "A");
    EXPECT_EQ(group.GetFirstPerson(), stored);
}

struct RemoveCase {
    const char* name;
    std::vector<int> before;
    int removedID;
    std::vector<int> after;
};

class GroupRemovePerson : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(GroupRemovePerson, RemovesEveryEntryWithTheIDAndAlwaysReturnsTrue)
{
    const RemoveCase& c = GetParam();
    CQorGroup group = makeGroup(1, c.before);
    EXPECT_TRUE(group.RemovePerson(makePerson(c.removedID, "")));
    EXPECT_EQ(walkIDs(group), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GroupRemovePerson,
    ::testing::Values(RemoveCase{"Absent", {1, 2, 3}, 9, {1, 2, 3}},
                      RemoveCase{"Middle", {1, 2, 3}, 2, {1, 3}},
                      RemoveCase{"Duplicates", {2, 1, 2, 3}, 2, {1, 3}},
                      RemoveCase{"Only", {5}, 5, {}},
                      RemoveCase{"Empty", {}, 5, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GroupRecord, RemovePersonMayBeGivenAnEntryOfItsOwnList)
{
    CQorGroup group = makeGroup(1, {1, 2, 2, 3});
    CQorPerson* entry = group.GetFirstPerson();
    entry = group.GetNextPerson();  // the first person with ID 2
    EXPECT_TRUE(group.RemovePerson(*entry));
    EXPECT_EQ(walkIDs(group), (std::vector<int>{1, 3}));
}

TEST(GroupRecord, RemovingThePersonAtTheCursorLetsTheWalkGoOn)
{
    CQorGroup group = makeGroup(1, {1, 2, 3});
    EXPECT_EQ(group.GetFirstPerson()->GetID(), 1);  // the cursor now names person 2
    group.RemovePerson(makePerson(2, ""));
    CQorPerson* next = group.GetNextPerson();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetID(), 3);
    EXPECT_EQ(group.GetNextPerson(), nullptr);
}

TEST(GroupRecord, MovePersonRelinksTheSameObjectToTheEndOfTheTarget)
{
    CQorGroup source = makeGroup(1, {1, 2, 3});
    CQorGroup target = makeGroup(2, {7});
    source.GetFirstPerson();
    CQorPerson* moved = source.GetNextPerson();  // person 2, taken before the move

    EXPECT_TRUE(source.MovePerson(&target, moved));

    EXPECT_EQ(moved->GetID(), 2);
    EXPECT_EQ(moved->GetGroup(), &target);
    EXPECT_EQ(moved->GetGroupID(), 2);
    EXPECT_EQ(walkIDs(source), (std::vector<int>{1, 3}));
    EXPECT_EQ(walkIDs(target), (std::vector<int>{7, 2}));
    target.GetFirstPerson();
    EXPECT_EQ(target.GetNextPerson(), moved);  // no copy was made
}

TEST(GroupRecord, MovePersonNotInTheGroupChangesNothing)
{
    CQorGroup source = makeGroup(1, {1});
    CQorGroup target = makeGroup(2, {});
    CQorGroup elsewhere;
    elsewhere.SetID(6);
    CQorPerson stranger(&elsewhere);
    stranger.SetID(9);

    EXPECT_FALSE(source.MovePerson(&target, &stranger));
    EXPECT_EQ(stranger.GetGroup(), &elsewhere);
    EXPECT_EQ(stranger.GetGroupID(), 6);
    EXPECT_EQ(source.GetPersonCount(), 1u);
    EXPECT_EQ(target.GetPersonCount(), 0u);
    EXPECT_FALSE(source.MovePerson(nullptr, source.GetFirstPerson()));
    EXPECT_FALSE(source.MovePerson(&target, nullptr));
}

TEST(GroupRecord, MovePersonWithinTheSameGroupGoesToTheEnd)
{
    CQorGroup group = makeGroup(4, {1, 2, 3});
    CQorPerson* first = group.GetFirstPerson();
    EXPECT_TRUE(group.MovePerson(&group, first));
    EXPECT_EQ(walkIDs(group), (std::vector<int>{2, 3, 1}));
    CQorPerson* last = nullptr;
    for (CQorPerson* p = group.GetFirstPerson(); p; p = group.GetNextPerson())
        last = p;
    EXPECT_TRUE(group.MovePerson(&group, last));
    EXPECT_EQ(walkIDs(group), (std::vector<int>{2, 3, 1}));
}

TEST(GroupRecord, MovingThePersonAtTheCursorKeepsTheWalkInItsOwnGroup)
{
    CQorGroup source = makeGroup(1, {1, 2, 3});
    CQorGroup target = makeGroup(2, {8, 9});
    source.GetFirstPerson();
    CQorPerson* second = source.GetNextPerson();
    EXPECT_EQ(source.GetFirstPerson()->GetID(), 1);  // the cursor now names person 2

    EXPECT_TRUE(source.MovePerson(&target, second));

    CQorPerson* next = source.GetNextPerson();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetID(), 3);
    EXPECT_EQ(source.GetNextPerson(), nullptr);
    EXPECT_EQ(walkIDs(target), (std::vector<int>{8, 9, 2}));
}

TEST(GroupRecord, CopyHoldsEqualPersonsInOrderLinkedToTheSource)
{
    CQorGroup source = makeGroup(8, {3, 1, 2});
    source.SetName("Clinic");
    source.SetImportID("g-1");
    source.SetCreated(44000.25);
    source.GetFirstPerson();  // a walk in progress is not copied

    CQorGroup copy(source);
    EXPECT_EQ(copy.GetID(), 8);
    EXPECT_EQ(copy.GetName(), "Clinic");
    EXPECT_EQ(copy.GetImportID(), "g-1");
    EXPECT_EQ(copy.GetCreated(), 44000.25);
    EXPECT_EQ(copy.GetNextPerson(), nullptr);
    EXPECT_EQ(walkIDs(copy), (std::vector<int>{3, 1, 2}));
    for (CQorPerson* p = copy.GetFirstPerson(); p; p = copy.GetNextPerson()) {
        EXPECT_EQ(p->GetGroup(), &source);
        EXPECT_EQ(p->GetGroupID(), 8);
    }
    // The copy owns its own persons.
    copy.RemovePerson(makePerson(1, ""));
    EXPECT_EQ(source.GetPersonCount(), 3u);
}

TEST(GroupRecord, CopyDataKeepsImportIDAndPersons)
{
    CQorGroup cached = makeGroup(1, {1, 2});
    cached.SetImportID("keep");
    CQorGroup row;
    row.SetID(2);
    row.SetName("N");
    row.SetContactLastName("L");
    row.SetContactFirstName("F");
    row.SetContactPhone("P");
    row.SetContactEmail("E");
    row.SetAdditionalInfo("A");
    row.SetCreated(3.5);
    row.SetImportID("drop");

    EXPECT_TRUE(cached.CopyData(row));
    EXPECT_EQ(cached.GetID(), 2);
    EXPECT_EQ(cached.GetName(), "N");
    EXPECT_EQ(cached.GetContactLastName(), "L");
    EXPECT_EQ(cached.GetContactFirstName(), "F");
    EXPECT_EQ(cached.GetContactPhone(), "P");
    EXPECT_EQ(cached.GetContactEmail(), "E");
    EXPECT_EQ(cached.GetAdditionalInfo(), "A");
    EXPECT_EQ(cached.GetCreated(), 3.5);
    EXPECT_EQ(cached.GetImportID(), "keep");
    EXPECT_EQ(cached.GetPersonCount(), 2u);
}
