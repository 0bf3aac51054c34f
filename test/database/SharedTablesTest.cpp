#include "core/CQorPerson.h"
#include "database/CQorTestrefDataCtrl.h"
#include "database/CQorVersionDataCtrl.h"

#include "DatabaseTestSupport.h"
#include "support/TempDir.h"

namespace {

class SharedTablesTest : public ::testing::Test {
protected:
    void SetUp() override { db_ = OpenTestDatabase(dir_.file("shared.s3db")); }

    TempDir dir_;
    std::unique_ptr<CQorDatabase_SQLite> db_;
    PromptRecorder prompts_;
    FixedNow now_{FixedNow::Noon()};
};

CQorTestref Reference(const char* software, const char* table, double created = 0.0)
{
    CQorTestref reference;
    reference.SetSoftware(QString::fromLatin1(software));
    reference.SetTableName(QString::fromLatin1(table));
    reference.SetCreated(created);
    return reference;
}

}  // namespace

TEST_F(SharedTablesTest, MappersCreateTheirTablesEmpty)
{
    CQorVersionDataCtrl versions(db_.get());
    CQorTestrefDataCtrl references(db_.get());
    EXPECT_EQ(db_->IsTableMissing("SoftwareVersion"), 0);
    EXPECT_EQ(db_->IsTableMissing("TestReferences"), 0);
    std::vector<CQorTestref> loaded;
    EXPECT_TRUE(references.LoadAll(loaded));
    EXPECT_TRUE(loaded.empty());
    QString version;
    EXPECT_TRUE(versions.GetVersion(QStringLiteral("Zozerud Ovizazir"), version));
    EXPECT_TRUE(version.isEmpty());
}

TEST_F(SharedTablesTest, VersionsAreInsertedReadAndUpdated)
{
    CQorVersionDataCtrl versions(db_.get());
    ASSERT_TRUE(versions.Insert(QStringLiteral("Zozerud Ovizazir"), QStringLiteral("3.0.1")));
    ASSERT_TRUE(versions.Insert(QStringLiteral("Zozerud Ovizazir"), QStringLiteral("3.0.2")));
    ASSERT_TRUE(versions.Insert(QStringLiteral("Other's \"tool\""), QStringLiteral("1.0")));
    QString version;
    EXPECT_TRUE(versions.GetVersion(QStringLiteral("Zozerud Ovizazir"), version));
    EXPECT_EQ(version, QStringLiteral("3.0.2"));
    ASSERT_TRUE(versions.Update(QStringLiteral("Zozerud Ovizazir"), QStringLiteral("3.1")));
    QStringList software, texts;
    std::vector<double> created, lastChange;
    ASSERT_TRUE(versions.LoadAll(software, texts, created, lastChange));
    EXPECT_EQ(software, (QStringList{"Zozerud Ovizazir", "Zozerud Ovizazir", "Other's \"tool\""}));
    EXPECT_EQ(texts, (QStringList{"3.1", "3.1", "1.0"}));
    EXPECT_EQ(created, std::vector<double>(3, FixedNow::NoonDays()));
    EXPECT_EQ(lastChange.size(), 3u);
}

TEST_F(SharedTablesTest, InsertedReferencesGetTheNextIDAndACreationTime)
{
    CQorTestrefDataCtrl references(db_.get());
    ExecSql(*db_, "INSERT INTO TestReferences VALUES (41, 1.0, 'x', 'y');");
    CQorTestref fresh = Reference("Zozerud Ovizazir", "BalanceTests");
    CQorTestref dated = Reference("Zozerud Ovizazir", "BalanceTrainings", 12345.5);
    ASSERT_TRUE(references.Insert(fresh));
    ASSERT_TRUE(references.Insert(dated));
    EXPECT_EQ(fresh.ID, 42);
    EXPECT_EQ(fresh.Created, FixedNow::NoonDays());
    EXPECT_EQ(dated.ID, 43);
    EXPECT_EQ(dated.Created, 12345.5);
    std::vector<CQorTestref> loaded;
    ASSERT_TRUE(references.LoadAll(loaded));
    ASSERT_TRUE(references.LoadAll(loaded));
    ASSERT_EQ(loaded.size(), 6u);
    EXPECT_EQ(loaded[1].TableName, QStringLiteral("BalanceTests"));
    EXPECT_EQ(loaded[1].Created, FixedNow::NoonDays());
    EXPECT_EQ(loaded[5].ID, 43);
}

TEST_F(SharedTablesTest, AFailedInsertLeavesTheReferenceAndFileAsTheyWere)
{
    CQorTestrefDataCtrl references(db_.get());
    ExecSql(*db_, "PRAGMA query_only = 1;");
    CQorTestref reference = Reference("Zozerud Ovizazir", "BalanceTests");
    EXPECT_FALSE(references.Insert(reference));
    EXPECT_EQ(reference.ID, 0);
    EXPECT_EQ(reference.Created, 0.0);
    EXPECT_FALSE(prompts_.texts().isEmpty());
    ExecSql(*db_, "PRAGMA query_only = 0;");
    EXPECT_EQ(QueryInt(*db_, "SELECT COUNT(*) FROM TestReferences"), 0);
}

TEST_F(SharedTablesTest, PersonHasRowsLooksIntoTheOtherProgramsTable)
{
    CQorTestrefDataCtrl references(db_.get());
    ExecSql(*db_, "CREATE TABLE \"Their \"\"Tests\"\"\"(ID integer, PersonID integer);"
                  "INSERT INTO \"Their \"\"Tests\"\"\" VALUES (1, 7);"
                  "CREATE TABLE NoPersonColumn(ID integer);");
    CQorPerson seven;
    seven.SetID(7);
    CQorPerson eight;
    eight.SetID(8);
    const CQorTestref theirs = Reference("Other", "Their \"Tests\"");
    EXPECT_TRUE(references.PersonHasRows(theirs, seven));
    EXPECT_FALSE(references.PersonHasRows(theirs, eight));
    // A dropped table holds no rows; a table that cannot be searched keeps the person.
    EXPECT_FALSE(references.PersonHasRows(Reference("Other", "Dropped"), seven));
    EXPECT_TRUE(references.PersonHasRows(Reference("Other", "NoPersonColumn"), seven));
    EXPECT_TRUE(prompts_.texts().isEmpty());
}

TEST_F(SharedTablesTest, PruneKeepsExistingTablesAndDeletesReferencesToMissingOnes)
{
    CQorTestrefDataCtrl references(db_.get());
    ExecSql(*db_, "CREATE TABLE A(ID integer, PersonID integer);");
    CQorTestref a = Reference("Other", "A");
    CQorTestref b = Reference("Other", "B");
    ASSERT_TRUE(references.Insert(a));
    ASSERT_TRUE(references.Insert(b));
    std::vector<CQorTestref> loaded;
    ASSERT_TRUE(references.LoadAll(loaded));
    EXPECT_TRUE(references.PruneReferences(loaded));
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].TableName, QStringLiteral("A"));
    EXPECT_EQ(QueryInt(*db_, "SELECT COUNT(*) FROM TestReferences"), 1);
}
