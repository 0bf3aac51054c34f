#include "database/CGroupQorDataCtrl.h"
#include "database/CPersonQorDataCtrl.h"

#include "DatabaseTestSupport.h"
#include "support/TempDir.h"

namespace {

class GroupPersonMappersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db_ = OpenTestDatabase(dir_.file("gp.s3db"));
        groups_ = std::make_unique<CGroupQorDataCtrl>(db_.get());
        persons_ = std::make_unique<CPersonQorDataCtrl>(db_.get());
    }

    CQorGroup StoredGroup(const QString& name)
    {
        CQorGroup group;
        group.SetName(name);
        EXPECT_TRUE(groups_->Insert(&group));
        return group;
    }

    CQorPerson NewPerson(CQorGroup* group, const QString& lastName, const QString& customID = QString())
    {
        CQorPerson person(group);
        person.SetLastName(lastName);
        person.SetFirstName(QStringLiteral("First"));
        person.SetSex(QStringLiteral("F"));
        person.SetDateOfBirth(30000.25);
        person.SetHeight(170);
        person.SetWeight(65000);
        person.SetCustomID(customID);
        return person;
    }

    TempDir dir_;
    PromptRecorder prompts_;
    FixedNow now_{FixedNow::Noon()};
    std::unique_ptr<CQorDatabase_SQLite> db_;
    std::unique_ptr<CGroupQorDataCtrl> groups_;
    std::unique_ptr<CPersonQorDataCtrl> persons_;
};

}  // namespace

TEST_F(GroupPersonMappersTest, GroupsGetConsecutiveIDsAndTheirInsertTime)
{
    ExecSql(*db_, "INSERT INTO Groups (ID, Name) VALUES (10, 'old');");
    CQorGroup first;
    first.SetName(QStringLiteral("first"));
    first.SetCreated(111.0);
    ASSERT_TRUE(groups_->Insert(&first));
    CQorGroup second = StoredGroup(QStringLiteral("second"));
    EXPECT_EQ(first.GetID(), 11);
    EXPECT_EQ(second.GetID(), 12);
    EXPECT_EQ(first.GetCreated(), FixedNow::NoonDays());
    const auto loaded = groups_->LoadGroup(11);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetName(), QStringLiteral("first"));
    EXPECT_EQ(loaded->GetCreated(), FixedNow::NoonDays());
    EXPECT_FALSE(groups_->LoadGroup(99));
}

TEST_F(GroupPersonMappersTest, TextsWithQuotesAndSqlAreStoredVerbatim)
{
    const QString texts[] = {
        QStringLiteral("O'Neil"), QStringLiteral("\"quoted\""), QStringLiteral("x'); DROP TABLE Persons; --"),
        QStringLiteral("\u00c5sa \u00d6berg \u20ac"), QString(), QStringLiteral("line\nbreak\ttab"),
    };
    CQorGroup group = StoredGroup(QStringLiteral("g"));
    for (const QString& text : texts) {
        CQorGroup named;
        named.SetName(text);
        named.SetAdditionalInfo(text);
        ASSERT_TRUE(groups_->Insert(&named));
        EXPECT_EQ(groups_->LoadGroup(named.GetID())->GetName(), text);
        CQorPerson person = NewPerson(&group, text, text);
        person.SetStreetAddress(text);
        ASSERT_TRUE(persons_->Insert(&person));
        const auto loaded = persons_->LoadPerson(person.GetID());
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetLastName(), text);
        EXPECT_EQ(loaded->GetStreetAddress(), text);
        EXPECT_EQ(loaded->GetCustomID(), text);
    }
    EXPECT_EQ(db_->IsTableMissing("Persons"), 0);
    EXPECT_TRUE(prompts_.texts().isEmpty());
}

TEST_F(GroupPersonMappersTest, PersonsRoundTripEveryColumn)
{
    CQorGroup group = StoredGroup(QStringLiteral("g"));
    CQorPerson person = NewPerson(&group, QStringLiteral("Virtanen"), QStringLiteral("C-1"));
    person.SetStreetAddress(QStringLiteral("Katu 1"));
    person.SetPostCode(QStringLiteral("00100"));
    person.SetTown(QStringLiteral("Helsinki"));
    person.SetCountry(QStringLiteral("Finland"));
    person.SetPhone(QStringLiteral("+358"));
    person.SetEMail(QStringLiteral("v@example.com"));
    person.SetAdditionalInfo(QStringLiteral("info"));
    ASSERT_TRUE(persons_->Insert(&person));
    EXPECT_EQ(person.GetCreated(), FixedNow::NoonDays());
    const auto loaded = persons_->LoadPerson(person.GetID());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetGroup(), nullptr);
    EXPECT_EQ(loaded->GetGroupID(), group.GetID());
    EXPECT_EQ(loaded->GetPostCode(), QStringLiteral("00100"));
    EXPECT_EQ(loaded->GetTown(), QStringLiteral("Helsinki"));
    EXPECT_EQ(loaded->GetCountry(), QStringLiteral("Finland"));
    EXPECT_EQ(loaded->GetPhone(), QStringLiteral("+358"));
    EXPECT_EQ(loaded->GetEMail(), QStringLiteral("v@example.com"));
    EXPECT_EQ(loaded->GetSex(), QStringLiteral("F"));
    EXPECT_EQ(loaded->GetDateOfBirth(), 30000.25);
    EXPECT_EQ(loaded->GetHeight(), 170);
    EXPECT_EQ(loaded->GetWeight(), 65000);
    EXPECT_EQ(loaded->GetAdditionalInfo(), QStringLiteral("info"));
    EXPECT_EQ(loaded->GetCustomID(), QStringLiteral("C-1"));
    EXPECT_EQ(loaded->GetCreated(), FixedNow::NoonDays());
}

TEST_F(GroupPersonMappersTest, UpdatesKeepAPersonsCreatedAndWriteAGroupsCreated)
{
    CQorGroup group = StoredGroup(QStringLiteral("g"));
    CQorGroup other = StoredGroup(QStringLiteral("h"));
    CQorPerson person = NewPerson(&group, QStringLiteral("A"));
    ASSERT_TRUE(persons_->Insert(&person));
    person.SetCreated(1.0);
    person.SetLastName(QStringLiteral("B"));
    person.SetGroup(&other);
    ASSERT_TRUE(persons_->Update(&person));
    auto loaded = persons_->LoadPerson(person.GetID());
    EXPECT_EQ(loaded->GetLastName(), QStringLiteral("B"));
    EXPECT_EQ(loaded->GetGroupID(), other.GetID());
    EXPECT_EQ(loaded->GetCreated(), FixedNow::NoonDays());

    group.SetCreated(2.0);
    group.SetContactEmail(QStringLiteral("c@d"));
    ASSERT_TRUE(groups_->Update(&group));
    EXPECT_EQ(groups_->LoadGroup(group.GetID())->GetCreated(), 2.0);
    EXPECT_EQ(groups_->LoadGroup(group.GetID())->GetContactEmail(), QStringLiteral("c@d"));

    ASSERT_TRUE(persons_->Delete(&person));
    EXPECT_FALSE(persons_->LoadPerson(person.GetID()));
    ASSERT_TRUE(groups_->Delete(&group));
    EXPECT_FALSE(groups_->LoadGroup(group.GetID()));
}

TEST_F(GroupPersonMappersTest, LoadsComeInByteOrderOfNames)
{
    for (const char* name : {"beta", "Alpha", "alpha", "Beta"})
        StoredGroup(QString::fromLatin1(name));
    std::list<CQorGroup> loaded;
    ASSERT_TRUE(groups_->LoadAll(loaded));
    QStringList names;
    for (const CQorGroup& group : loaded)
        names << group.GetName();
    EXPECT_EQ(names, (QStringList{"Alpha", "Beta", "alpha", "beta"}));

    CQorGroup& first = loaded.front();
    CQorGroup& second = loaded.back();
    for (const char* name : {"smith", "Jones", "Adams"}) {
        CQorPerson person = NewPerson(&first, QString::fromLatin1(name));
        ASSERT_TRUE(persons_->Insert(&person));
    }
    CQorPerson elsewhere = NewPerson(&second, QStringLiteral("Other"));
    ASSERT_TRUE(persons_->Insert(&elsewhere));

    std::list<CQorGroup> reloaded;
    ASSERT_TRUE(groups_->LoadAll(reloaded));
    CQorGroup single = reloaded.front();
    ASSERT_TRUE(persons_->LoadPersons(&single));
    ASSERT_TRUE(persons_->LoadPersonsOfGroups(reloaded));
    for (const CQorGroup* group : {&single, &reloaded.front()}) {
        QStringList lastNames;
        for (const CQorPerson& person : group->GetPersons())
            lastNames << person.GetLastName();
        EXPECT_EQ(lastNames, (QStringList{"Adams", "Jones", "smith"}));
    }
    EXPECT_EQ(reloaded.front().GetPersons().front().GetGroup(), &reloaded.front());
    EXPECT_EQ(reloaded.back().GetPersonCount(), 1u);
    CQorGroup empty = *std::next(reloaded.begin());
    EXPECT_TRUE(persons_->LoadPersons(&empty));
    EXPECT_EQ(empty.GetPersonCount(), 0u);
}

TEST_F(GroupPersonMappersTest, CustomIDColumnIsAddedToOldTablesAndCounted)
{
    ExecSql(*db_, "DROP TABLE Persons;"
                  "CREATE TABLE Persons ( ID integer primary key not null, LastName varchar(75), FirstName "
                  "varchar(50), StreetAddress varchar(50), PostCode varchar(50), Town varchar(50), Country "
                  "varchar(50), Phone varchar(50), EMail varchar(50), GroupID integer, Sex varchar(1), DateOfBirth "
                  "double, Height integer, Weight integer, Created double, AdditionalInfo text);"
                  "INSERT INTO Persons (ID, LastName, GroupID) VALUES (1, 'old', 1);");
    CPersonQorDataCtrl upgraded(db_.get());
    EXPECT_TRUE(upgraded.AddCustomIDColumn());
    EXPECT_TRUE(upgraded.AddCustomIDColumn());
    EXPECT_TRUE(QorStatement(db_->GetHandle(), "SELECT CustomID FROM Persons").IsPrepared());
    const auto old = upgraded.LoadPerson(1);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->GetCustomID(), QString());

    CQorGroup group = StoredGroup(QStringLiteral("g"));
    for (const char* customID : {"X-1", "X-1", "", "x-1"}) {
        CQorPerson person = NewPerson(&group, QStringLiteral("p"), QString::fromLatin1(customID));
        ASSERT_TRUE(upgraded.Insert(&person));
    }
    EXPECT_EQ(upgraded.CountCustomID(QStringLiteral("X-1")), 2);
    EXPECT_EQ(upgraded.CountCustomID(QString()), 1);  // the NULL of the old row does not count
    EXPECT_EQ(upgraded.CountCustomID(QStringLiteral("none")), 0);
}

TEST_F(GroupPersonMappersTest, AnExistingTableGetsTheChangeCounter)
{
    CGroupQorDataCtrl again(db_.get());
    StoredGroup(QStringLiteral("g"));
    int n = 0;
    db_->ReadChangeCounter(n);
    EXPECT_EQ(n, 1);
}
