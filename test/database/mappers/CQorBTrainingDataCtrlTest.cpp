// Stored games: rows per person, the values blob, the high-score statements and the display names
// of the game kinds.
#include "MapperTestSupport.h"

#include "core/CQorPerson.h"
#include "database/mappers/CQorBTrainingDataCtrl.h"

namespace {

const char kCreateText[] =
    "CREATE TABLE BalanceTrainings ( ID integer primary key not null, PersonID integer, TrainingName varchar(75), "
    "Created double, TrainingInfo text, Supervisor varchar(75), Result integer, Type varchar(50), Duration integer, "
    "Speed varchar(50), Settings blob, Data blob);";

// The statement of the high-score window: every column of the contract, best results first.
const char kHighScores[] =
    "SELECT BalanceTrainings.ID, TrainingName, BalanceTrainings.Created, Result, Type, Speed, Duration, "
    "Persons.LastName, Persons.FirstName, Data, TrainingInfo FROM BalanceTrainings, Persons "
    "WHERE Persons.ID = BalanceTrainings.PersonID AND Type = ? ORDER BY Result DESC, BalanceTrainings.ID LIMIT ?";
// The game window's top list delivers only the first nine columns.
const char kTopList[] =
    "SELECT BalanceTrainings.ID, TrainingName, BalanceTrainings.Created, Result, Type, Speed, Duration, "
    "Persons.LastName, Persons.FirstName FROM BalanceTrainings, Persons "
    "WHERE Persons.ID = BalanceTrainings.PersonID ORDER BY Result DESC LIMIT 10";

CQorPerson Person(int id)
{
    CQorPerson person;
    person.SetID(id);
    return person;
}

class CQorBTrainingDataCtrlTest : public MapperTest {
protected:
    void SetUp() override
    {
        MapperTest::SetUp();
        mapper_ = std::make_unique<CQorBTrainingDataCtrl>(db_.get());
    }

    CQorTraining Training(CQorPerson* person, const QString& type, double result,
                          std::vector<std::int32_t> values = {})
    {
        CQorTraining training(person);
        training.SetType(type);
        training.SetResult(result);
        training.SetSpeed(QStringLiteral("Fast"));
        training.SetDuration(60);
        training.SetTrainingName(type + QStringLiteral(" run"));
        training.SetSettings(QStringLiteral("Target Size=3/"));
        training.SetData(std::move(values));
        return training;
    }

    // Stores a training and returns its new ID.
    int Store(CQorPerson* person, const QString& type, double result, std::vector<std::int32_t> values = {})
    {
        CQorTraining training = Training(person, type, result, std::move(values));
        EXPECT_TRUE(mapper_->Insert(&training));
        return training.GetID();
    }

    void AddPersonRow(int id, int groupID, const char* lastName, const char* firstName)
    {
        if (!personsMade_) {
            ASSERT_TRUE(Exec("CREATE TABLE Persons ( ID integer primary key not null, LastName varchar(75), "
                             "FirstName varchar(50), GroupID integer);"));
            personsMade_ = true;
        }
        QorStatement st(db_->GetHandle(), "INSERT INTO Persons (ID, LastName, FirstName, GroupID) VALUES (?, ?, ?, ?)");
        ASSERT_TRUE(st.BindInt(1, id) && st.BindText(2, QString::fromUtf8(lastName)) &&
                    st.BindText(3, QString::fromUtf8(firstName)) && st.BindInt(4, groupID) && st.Execute());
    }

    int RowCount() { return QueryInt(QStringLiteral("SELECT COUNT(*) FROM BalanceTrainings")); }

    std::unique_ptr<CQorBTrainingDataCtrl> mapper_;
    CQorPerson anna_ = Person(11);
    CQorPerson ben_ = Person(12);
    bool personsMade_ = false;
};

TEST_F(CQorBTrainingDataCtrlTest, CreatesItsTableWithTheExactText)
{
    EXPECT_EQ(QByteArray(CQorBTrainingDataCtrl::kCreateTable), QByteArray(kCreateText));
    QByteArray stored(kCreateText);
    stored.chop(1);  // the engine keeps the text without its closing semicolon
    EXPECT_EQ(StoredCreateText(QStringLiteral("BalanceTrainings")).toUtf8(), stored);
}

TEST_F(CQorBTrainingDataCtrlTest, ChangesAreCountedFromTheStartAfterTheTableWasMade)
{
    const QString counterTriggers =
        QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'trigger' AND name LIKE "
                       "'BalanceTrainings_counter_trigger_%'");
    EXPECT_EQ(QueryInt(counterTriggers), 0);
    Reopen();
    CQorBTrainingDataCtrl mapper(db_.get());
    EXPECT_EQ(QueryInt(counterTriggers), 3);
}

TEST_F(CQorBTrainingDataCtrlTest, InsertGivesTheNextIDAndStampsOnlyAnUnsetCreated)
{
    CQorTraining fresh = Training(&anna_, QStringLiteral("Stepper"), 10);
    ASSERT_TRUE(mapper_->Insert(&fresh));
    EXPECT_EQ(fresh.GetID(), 1);
    EXPECT_DOUBLE_EQ(fresh.GetCreated(), kNow);

    CQorTraining dated = Training(&anna_, QStringLiteral("Stepper"), 10);
    dated.SetCreated(40000.25);
    ASSERT_TRUE(mapper_->Insert(&dated));
    EXPECT_EQ(dated.GetID(), 2);
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT Created = 40000.25 FROM BalanceTrainings WHERE ID = 2")), 1);
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT PersonID FROM BalanceTrainings WHERE ID = 2")), 11);
}

TEST_F(CQorBTrainingDataCtrlTest, ResultIsStoredWithoutItsFraction)
{
    const struct {
        double result;
        int stored;
    } cases[] = {{87.9, 87}, {-2.5, -2}, {0.4, 0}, {1e12, 2147483647}};
    for (const auto& c : cases) {
        const int id = Store(&anna_, QStringLiteral("Chase"), c.result);
        EXPECT_EQ(QueryInt(QStringLiteral("SELECT Result FROM BalanceTrainings WHERE ID = %1").arg(id)), c.stored)
            << c.result;
    }
    CQorBTrainingDataCtrl::TrainingCache cache;
    ASSERT_TRUE(mapper_->LoadForPerson(&anna_, cache));
    EXPECT_DOUBLE_EQ(cache[&anna_].front().GetResult(), 87.0);
}

TEST_F(CQorBTrainingDataCtrlTest, ValuesAreFourByteLittleEndianIntegersAndNoValuesAreNull)
{
    const int withValues = Store(&anna_, QStringLiteral("Maze 10x10"), 5, {1, -2});
    const int without = Store(&anna_, QStringLiteral("Maze 10x10"), 5);
    EXPECT_EQ(QueryBytes(QStringLiteral("SELECT Data FROM BalanceTrainings WHERE ID = %1").arg(withValues)),
              QByteArray::fromHex("01000000feffffff"));
    EXPECT_TRUE(IsNull(QStringLiteral("SELECT Data FROM BalanceTrainings WHERE ID = %1").arg(without)));

    CQorBTrainingDataCtrl::TrainingCache cache;
    ASSERT_TRUE(mapper_->LoadForPerson(&anna_, cache));
    const auto& list = cache[&anna_];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front().GetData(), (std::vector<std::int32_t>{1, -2}));
    EXPECT_TRUE(list.back().GetData().empty());
}

TEST_F(CQorBTrainingDataCtrlTest, AValuesBlobWithStrayBytesLoadsItsWholeValues)
{
    ASSERT_TRUE(Exec("INSERT INTO BalanceTrainings (ID, PersonID, Data) VALUES (4, 11, x'0700000008000000FFFF')"));
    CQorBTrainingDataCtrl::TrainingCache cache;
    ASSERT_TRUE(mapper_->LoadForPerson(&anna_, cache));
    EXPECT_EQ(cache[&anna_].front().GetData(), (std::vector<std::int32_t>{7, 8}));
}

TEST_F(CQorBTrainingDataCtrlTest, LoadForPersonCachesThatPersonsRowsInRowOrder)
{
    Store(&anna_, QStringLiteral("Chase - Circle"), 10, {1});
    Store(&ben_, QStringLiteral("Tennis"), 20, {2});
    Store(&anna_, QStringLiteral("Stepper"), 30, {3});
    Store(&anna_, QStringLiteral("Maze 15x15"), 40, {4});

    CQorBTrainingDataCtrl::TrainingCache cache;
    ASSERT_TRUE(mapper_->LoadForPerson(&anna_, cache));
    ASSERT_EQ(cache.size(), 1u);
    const auto& list = cache.at(&anna_);
    ASSERT_EQ(list.size(), 3u);
    std::vector<std::int32_t> firstValues;
    for (const CQorTraining& training : list) {
        EXPECT_EQ(training.GetPerson(), &anna_);
        EXPECT_EQ(training.GetSpeed(), QStringLiteral("Fast"));
        EXPECT_EQ(training.GetDuration(), 60);
        EXPECT_EQ(training.GetSettings(), QStringLiteral("Target Size=3/"));
        EXPECT_EQ(training.GetTrainingName(), training.GetType() + QStringLiteral(" run"));
        firstValues.push_back(training.GetData().at(0));
    }
    EXPECT_EQ(firstValues, (std::vector<std::int32_t>{1, 3, 4}));
}

TEST_F(CQorBTrainingDataCtrlTest, EmptyTextsAreStoredAsEmptyTextsNotNull)
{
    CQorTraining training(&anna_);
    training.SetResult(1);
    training.SetDuration(1);
    ASSERT_TRUE(mapper_->Insert(&training));
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM BalanceTrainings WHERE TrainingName = '' AND "
                                      "TrainingInfo = '' AND Supervisor = '' AND Type = '' AND Speed = ''")),
              1);
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT typeof(Settings) = 'text' FROM BalanceTrainings")), 1);
}

TEST_F(CQorBTrainingDataCtrlTest, LoadingAPersonWithoutRowsKeepsTheCache)
{
    CQorBTrainingDataCtrl::TrainingCache cache;
    ASSERT_TRUE(mapper_->LoadForPerson(&anna_, cache));
    EXPECT_TRUE(cache.empty());

    cache[&anna_].push_back(Training(&anna_, QStringLiteral("kept"), 1));
    ASSERT_TRUE(mapper_->LoadForPerson(&anna_, cache));
    ASSERT_EQ(cache.at(&anna_).size(), 1u);
    EXPECT_EQ(cache.at(&anna_).front().GetType(), QStringLiteral("kept"));
}

TEST_F(CQorBTrainingDataCtrlTest, UpdateWritesNothingAndDeletingAMissingRowSucceeds)
{
    CQorTraining training = Training(&anna_, QStringLiteral("Stepper"), 10);
    ASSERT_TRUE(mapper_->Insert(&training));
    training.SetType(QStringLiteral("Tennis"));
    EXPECT_TRUE(mapper_->Update(&training));
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM BalanceTrainings WHERE Type = 'Stepper'")), 1);

    CQorTraining missing(&anna_);
    missing.SetID(99);
    EXPECT_TRUE(mapper_->Delete(&missing));
    EXPECT_TRUE(mapper_->Delete(&training));
    EXPECT_EQ(RowCount(), 0);
}

TEST_F(CQorBTrainingDataCtrlTest, FailedWritesReportAndChangeNothing)
{
    const int stored = Store(&anna_, QStringLiteral("Stepper"), 10);
    MakeReadOnly();

    CQorTraining training = Training(&anna_, QStringLiteral("Tennis"), 10);
    EXPECT_FALSE(mapper_->Insert(&training));
    EXPECT_EQ(training.GetID(), -1);
    EXPECT_DOUBLE_EQ(training.GetCreated(), 0.0);

    CQorTraining existing(&anna_);
    existing.SetID(stored);
    EXPECT_FALSE(mapper_->Delete(&existing));
    EXPECT_EQ(RowCount(), 1);
    EXPECT_EQ(prompts_->shown().size(), 2u);
}

TEST_F(CQorBTrainingDataCtrlTest, TrainingWithoutAPersonIsRefused)
{
    CQorTraining orphan = Training(nullptr, QStringLiteral("Tennis"), 10);
    EXPECT_FALSE(mapper_->Insert(&orphan));
    EXPECT_EQ(orphan.GetID(), -1);
    EXPECT_EQ(RowCount(), 0);
}

// --- display names of the game kinds ---------------------------------------------------------

struct TypeCase {
    const char* stored;
    const char* shown;
};

class TrainingTypeNameTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(TrainingTypeNameTest, StoredKindIsShownByItsDisplayName)
{
    EXPECT_EQ(CQorBTrainingDataCtrl::DisplayNameOfType(QString::fromUtf8(GetParam().stored)),
              QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    GameKinds, TrainingTypeNameTest,
    ::testing::Values(TypeCase{"Static Pattern - Cross", "Static Pattern - Cross"},
                      TypeCase{"Static Pattern - Axis", "Static Pattern - Axis"},
                      TypeCase{"Static Pattern - Circle", "Static Pattern - Circle"},
                      TypeCase{"Static Pattern - Square", "Static Pattern - Square"},
                      TypeCase{"Static Pattern", "Static Pattern"},
                      TypeCase{"Static Pattern - Star", "Static Pattern - Star"},
                      // The first course part contained wins.
                      TypeCase{"Static Pattern - Circle Cross", "Static Pattern - Cross"},
                      TypeCase{"Stepper", "Stepper"}, TypeCase{"Stepper (slow)", "Stepper"},
                      TypeCase{"Tennis", "Tennis"},
                      TypeCase{"Maze 10x10", "Maze 10x10"}, TypeCase{"Maze 15x15", "Maze 15x15"},
                      TypeCase{"Maze 20x20", "Maze 15x15"},
                      TypeCase{"Chase - Cross", "Chase - Cross"}, TypeCase{"Chase - Axis", "Chase - Axis"},
                      TypeCase{"Chase - Circle", "Chase - Circle"}, TypeCase{"Chase - Square", "Chase - Square"},
                      TypeCase{"Chase - X-Axis", "Chase - X-Axis"}, TypeCase{"Chase - Y-Axis", "Chase - Y-Axis"},
                      TypeCase{"Chase", "Chase"},
                      // Case matters; unknown kinds and format directives are shown as stored.
                      TypeCase{"chase - circle", "chase - circle"}, TypeCase{"Golf %1 %s", "Golf %1 %s"},
                      TypeCase{"", ""}));

// --- kinds stored per scope ------------------------------------------------------------------

TEST_F(CQorBTrainingDataCtrlTest, TypesOfAPersonAreAppendedOncePerStoredKind)
{
    Store(&anna_, QStringLiteral("Chase - Circle"), 1);
    Store(&anna_, QStringLiteral("Chase - Circle"), 2);
    Store(&anna_, QStringLiteral("Maze 10x10"), 3);
    Store(&anna_, QStringLiteral("Stepper"), 4);
    Store(&ben_, QStringLiteral("Tennis"), 5);

    QStringList names{QStringLiteral("All games")};
    ASSERT_TRUE(mapper_->GetTrainingTypes(names, QStringLiteral("11"), QStringLiteral("Person")));
    ASSERT_EQ(names.size(), 4);
    EXPECT_EQ(names.first(), QStringLiteral("All games"));
    QStringList appended = names.mid(1);
    appended.sort();
    EXPECT_EQ(appended, (QStringList{QStringLiteral("Chase - Circle"), QStringLiteral("Maze 10x10"),
                                     QStringLiteral("Stepper")}));
}

TEST_F(CQorBTrainingDataCtrlTest, TypesOfEverybodyListTheWholeTableAndKeepDuplicateNames)
{
    Store(&anna_, QStringLiteral("Maze 15x15"), 1);
    Store(&ben_, QStringLiteral("Maze 20x20"), 2);
    Store(&ben_, QStringLiteral("Tennis"), 3);

    QStringList names;
    ASSERT_TRUE(mapper_->GetTrainingTypes(names, QString(), QStringLiteral("Person")));
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Maze 15x15"), QStringLiteral("Maze 15x15"),
                                  QStringLiteral("Tennis")}));
}

TEST_F(CQorBTrainingDataCtrlTest, TypesOfAGroupComeFromItsPersons)
{
    AddPersonRow(11, 7, "Aalto", "Anna");
    AddPersonRow(12, 8, "Berg", "Ben");
    Store(&anna_, QStringLiteral("Stepper"), 1);
    Store(&ben_, QStringLiteral("Tennis"), 2);

    QStringList names;
    ASSERT_TRUE(mapper_->GetTrainingTypes(names, QStringLiteral("7"), QStringLiteral("Group")));
    EXPECT_EQ(names, QStringList{QStringLiteral("Stepper")});

    AddPersonRow(13, 9, "Cole", "Cid");
    QStringList none;
    ASSERT_TRUE(mapper_->GetTrainingTypes(none, QStringLiteral("9"), QStringLiteral("Group")));
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(CQorBTrainingDataCtrlTest, AnIDTextIsComparedAsAValueNeverRunAsSql)
{
    Store(&anna_, QStringLiteral("Stepper"), 1);
    QStringList names;
    ASSERT_TRUE(mapper_->GetTrainingTypes(names, QStringLiteral("0' OR '1'='1"), QStringLiteral("Person")));
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(CQorBTrainingDataCtrlTest, UnreadableTypesLeaveTheListAsItWas)
{
    ASSERT_TRUE(Exec("DROP TABLE BalanceTrainings;"));
    QStringList names{QStringLiteral("kept")};
    EXPECT_FALSE(mapper_->GetTrainingTypes(names, QStringLiteral("11"), QStringLiteral("Person")));
    EXPECT_EQ(names, QStringList{QStringLiteral("kept")});
    EXPECT_TRUE(prompts_->shown().empty());
}

// --- high-score statements -------------------------------------------------------------------

TEST_F(CQorBTrainingDataCtrlTest, HighScoresComeInTheStatementsOrderAndLimit)
{
    AddPersonRow(11, 7, "Aalto", "Anna");
    AddPersonRow(12, 7, "Berg", "");
    Store(&anna_, QStringLiteral("Tennis"), 40, {4});
    Store(&ben_, QStringLiteral("Tennis"), 87.9, {8, 7});
    Store(&anna_, QStringLiteral("Stepper"), 99);
    Store(&ben_, QStringLiteral("Tennis"), 55);
    Store(&anna_, QStringLiteral("Tennis"), 12);

    std::vector<CQorTraining> trainings;
    QStringList owners;
    ASSERT_TRUE(mapper_->QueryTrainings(QString::fromLatin1(kHighScores), {QStringLiteral("Tennis"), 3},
                                        trainings, owners));
    ASSERT_EQ(trainings.size(), 3u);
    EXPECT_DOUBLE_EQ(trainings[0].GetResult(), 87.0);
    EXPECT_DOUBLE_EQ(trainings[1].GetResult(), 55.0);
    EXPECT_DOUBLE_EQ(trainings[2].GetResult(), 40.0);
    EXPECT_EQ(owners, (QStringList{QStringLiteral("Berg "), QStringLiteral("Berg "), QStringLiteral("Aalto Anna")}));

    const CQorTraining& best = trainings[0];
    EXPECT_EQ(best.GetID(), 2);
    EXPECT_EQ(best.GetTrainingName(), QStringLiteral("Tennis run"));
    EXPECT_DOUBLE_EQ(best.GetCreated(), kNow);
    EXPECT_EQ(best.GetType(), QStringLiteral("Tennis"));
    EXPECT_EQ(best.GetSpeed(), QStringLiteral("Fast"));
    EXPECT_EQ(best.GetDuration(), 60);
    EXPECT_EQ(best.GetData(), (std::vector<std::int32_t>{8, 7}));
    // Not part of the statement: the record's defaults.
    EXPECT_EQ(best.GetSettings(), QStringLiteral("0"));
    EXPECT_TRUE(best.GetSupervisor().isEmpty());
    EXPECT_EQ(best.GetPerson(), nullptr);
}

TEST_F(CQorBTrainingDataCtrlTest, ATopListOfNineColumnsGivesNoValuesAndNoInformation)
{
    AddPersonRow(11, 7, "100% Aalto", "%1 %s");
    CQorTraining training = Training(&anna_, QStringLiteral("Tennis"), 10, {1, 2});
    training.SetTrainingInfo(QStringLiteral("windy"));
    ASSERT_TRUE(mapper_->Insert(&training));

    std::vector<CQorTraining> trainings;
    QStringList owners;
    ASSERT_TRUE(mapper_->QueryTrainings(QString::fromLatin1(kTopList), {}, trainings, owners));
    ASSERT_EQ(trainings.size(), 1u);
    EXPECT_TRUE(trainings[0].GetData().empty());
    EXPECT_TRUE(trainings[0].GetTrainingInfo().isEmpty());
    EXPECT_EQ(owners, QStringList{QStringLiteral("100% Aalto %1 %s")});
}

TEST_F(CQorBTrainingDataCtrlTest, AStatementWithoutRowsEmptiesBothLists)
{
    AddPersonRow(11, 7, "Aalto", "Anna");
    std::vector<CQorTraining> trainings{CQorTraining(&anna_)};
    QStringList owners{QStringLiteral("old")};
    ASSERT_TRUE(mapper_->QueryTrainings(QString::fromLatin1(kHighScores), {QStringLiteral("Golf"), 10}, trainings,
                                        owners));
    EXPECT_TRUE(trainings.empty());
    EXPECT_TRUE(owners.isEmpty());
}

TEST_F(CQorBTrainingDataCtrlTest, AFailingStatementLeavesBothListsAsTheyWere)
{
    std::vector<CQorTraining> trainings{CQorTraining(&anna_)};
    QStringList owners{QStringLiteral("old")};
    // No Persons table: the statement does not prepare.
    EXPECT_FALSE(mapper_->QueryTrainings(QString::fromLatin1(kTopList), {}, trainings, owners));
    // A value of a kind that cannot be bound.
    AddPersonRow(11, 7, "Aalto", "Anna");
    EXPECT_FALSE(mapper_->QueryTrainings(QString::fromLatin1(kHighScores), {QStringList{}, 3}, trainings, owners));
    EXPECT_EQ(trainings.size(), 1u);
    EXPECT_EQ(owners, QStringList{QStringLiteral("old")});
    EXPECT_TRUE(prompts_->shown().empty());
}

}  // namespace
