// Stored mazes: the cell grid's byte layout, which other programs of the maker read, and the
// insert/delete/load cycle of the maze cache.
#include "MapperTestSupport.h"

#include "database/mappers/CQorBMazeDataCtrl.h"

namespace {

const char kCreateText[] =
    "CREATE TABLE BalanceMazes ( ID integer primary key not null, Name varchar(75), Created double, Info text, "
    "Creator varchar(75), StartingCorner integer, Rows integer, Columns integer, Data blob);";

// A side × side grid numbered in row order, with passages to the right on even cells and downwards
// on cells divisible by three, each recorded on both sides.
std::vector<Cell> Grid(int side)
{
    std::vector<Cell> cells(std::size_t(side * side));
    for (int i = 0; i < side * side; ++i)
        cells[std::size_t(i)].Index = i;
    for (int i = 0; i < side * side; ++i) {
        if (i % 2 == 0 && (i % side) + 1 < side) {
            cells[std::size_t(i)].OpenRight = 1;
            cells[std::size_t(i + 1)].OpenLeft = 1;
        }
        if (i % 3 == 0 && i + side < side * side) {
            cells[std::size_t(i)].OpenBottom = 1;
            cells[std::size_t(i + side)].OpenTop = 1;
        }
    }
    return cells;
}

CQorMaze Maze(int side, const QString& name = QStringLiteral("Spiral"))
{
    CQorMaze maze;
    maze.SetName(name);
    maze.SetInfo(QStringLiteral("for the Tuesday group"));
    maze.SetCreator(QStringLiteral("Jüri"));
    maze.SetRows(side);
    maze.SetColumns(side);
    maze.SetStartingCorner(3);
    maze.SetCells(Grid(side));
    return maze;
}

class CQorBMazeDataCtrlTest : public MapperTest {
protected:
    void SetUp() override
    {
        MapperTest::SetUp();
        mapper_ = std::make_unique<CQorBMazeDataCtrl>(db_.get());
    }

    int RowCount() { return QueryInt(QStringLiteral("SELECT COUNT(*) FROM BalanceMazes")); }

    std::unique_ptr<CQorBMazeDataCtrl> mapper_;
};

TEST_F(CQorBMazeDataCtrlTest, CreatesItsTableWithTheExactText)
{
    EXPECT_EQ(QByteArray(CQorBMazeDataCtrl::kCreateTable), QByteArray(kCreateText));
    QByteArray stored(kCreateText);
    stored.chop(1);  // the engine keeps the text without its closing semicolon
    EXPECT_EQ(StoredCreateText(QStringLiteral("BalanceMazes")).toUtf8(), stored);
}

TEST_F(CQorBMazeDataCtrlTest, TenByTenMazeRoundTripsThroughAnEightHundredByteBlob)
{
    CQorMaze maze = Maze(10);
    ASSERT_TRUE(mapper_->Insert(&maze));
    EXPECT_EQ(maze.GetID(), 1);
    EXPECT_DOUBLE_EQ(maze.GetCreated(), kNow);

    const QByteArray blob = QueryBytes(QStringLiteral("SELECT Data FROM BalanceMazes WHERE ID = 1"));
    ASSERT_EQ(blob.size(), 800);
    // Cell 42 (open to the right and downwards): its number least significant byte first, then the
    // flags left, right, top, bottom.
    EXPECT_EQ(blob.mid(42 * 8, 8), QByteArray::fromHex("2a00000000010001"));

    CQorBMazeDataCtrl::MazeCache cache;
    ASSERT_TRUE(mapper_->LoadAll(cache));
    ASSERT_EQ(cache.count(1), 1u);
    const CQorMaze& loaded = cache.at(1);
    EXPECT_EQ(loaded.GetCells(), Grid(10));
    EXPECT_EQ(loaded.GetName(), QStringLiteral("Spiral"));
    EXPECT_EQ(loaded.GetInfo(), QStringLiteral("for the Tuesday group"));
    EXPECT_EQ(loaded.GetCreator(), QStringLiteral("Jüri"));
    EXPECT_EQ(loaded.GetRows(), 10);
    EXPECT_EQ(loaded.GetColumns(), 10);
    EXPECT_EQ(loaded.GetStartingCorner(), 3);
    EXPECT_DOUBLE_EQ(loaded.GetCreated(), kNow);
}

TEST_F(CQorBMazeDataCtrlTest, MirroredCellsKeepTheirOwnNumbersInListOrder)
{
    CQorMaze maze = Maze(3);
    std::vector<Cell> cells = maze.GetCells();
    std::reverse(cells.begin(), cells.end());
    maze.SetCells(cells);
    ASSERT_TRUE(mapper_->Insert(&maze));

    CQorBMazeDataCtrl::MazeCache cache;
    ASSERT_TRUE(mapper_->LoadAll(cache));
    EXPECT_EQ(cache.at(maze.GetID()).GetCells(), cells);
}

TEST_F(CQorBMazeDataCtrlTest, MazeWithoutCellsStoresNullAndLoadsWithoutCells)
{
    CQorMaze maze = Maze(0);
    ASSERT_TRUE(mapper_->Insert(&maze));
    EXPECT_TRUE(IsNull(QStringLiteral("SELECT Data FROM BalanceMazes")));

    CQorBMazeDataCtrl::MazeCache cache;
    ASSERT_TRUE(mapper_->LoadAll(cache));
    EXPECT_TRUE(cache.at(maze.GetID()).GetCells().empty());
}

TEST_F(CQorBMazeDataCtrlTest, StoredBytesAreReadLittleEndianAndAPartialCellIsIgnored)
{
    // Written as another program would: cell 42 open to the left and upwards, then 3 stray bytes.
    ASSERT_TRUE(Exec("INSERT INTO BalanceMazes (ID, Rows, Columns, Data) "
                     "VALUES (7, 1, 1, x'2A000000010001000102FF')"));
    CQorBMazeDataCtrl::MazeCache cache;
    ASSERT_TRUE(mapper_->LoadAll(cache));
    const std::vector<Cell>& cells = cache.at(7).GetCells();
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].Index, 42);
    EXPECT_EQ(cells[0].OpenLeft, 1);
    EXPECT_EQ(cells[0].OpenRight, 0);
    EXPECT_EQ(cells[0].OpenTop, 1);
    EXPECT_EQ(cells[0].OpenBottom, 0);
}

TEST_F(CQorBMazeDataCtrlTest, TwoInsertsOfOneRecordGiveConsecutiveIDs)
{
    CQorMaze maze = Maze(4);
    ASSERT_TRUE(mapper_->Insert(&maze));
    ASSERT_TRUE(mapper_->Insert(&maze));
    EXPECT_EQ(maze.GetID(), 2);
    EXPECT_EQ(RowCount(), 2);
}

TEST_F(CQorBMazeDataCtrlTest, UpdateWritesNothing)
{
    CQorMaze maze = Maze(4);
    ASSERT_TRUE(mapper_->Insert(&maze));
    maze.SetName(QStringLiteral("Renamed"));
    EXPECT_TRUE(mapper_->Update(&maze));

    CQorBMazeDataCtrl::MazeCache cache;
    ASSERT_TRUE(mapper_->LoadAll(cache));
    EXPECT_EQ(cache.at(maze.GetID()).GetName(), QStringLiteral("Spiral"));
}

TEST_F(CQorBMazeDataCtrlTest, LoadAllOfAnEmptyTableKeepsTheCache)
{
    CQorBMazeDataCtrl::MazeCache cache;
    cache[5] = Maze(2, QStringLiteral("cached"));
    ASSERT_TRUE(mapper_->LoadAll(cache));
    ASSERT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.at(5).GetName(), QStringLiteral("cached"));
}

TEST_F(CQorBMazeDataCtrlTest, LoadAllAssignsEntriesAlreadyCachedUnderTheSameID)
{
    CQorMaze maze = Maze(2);
    ASSERT_TRUE(mapper_->Insert(&maze));
    CQorBMazeDataCtrl::MazeCache cache;
    cache[maze.GetID()] = Maze(5, QStringLiteral("stale"));
    const CQorMaze* entry = &cache.at(maze.GetID());
    ASSERT_TRUE(mapper_->LoadAll(cache));
    EXPECT_EQ(&cache.at(maze.GetID()), entry);
    EXPECT_EQ(entry->GetName(), QStringLiteral("Spiral"));
    EXPECT_EQ(entry->GetCells().size(), 4u);
}

TEST_F(CQorBMazeDataCtrlTest, DeleteRemovesOnlyThatMaze)
{
    CQorMaze first = Maze(2);
    CQorMaze second = Maze(3);
    ASSERT_TRUE(mapper_->Insert(&first));
    ASSERT_TRUE(mapper_->Insert(&second));
    ASSERT_TRUE(mapper_->Delete(&first));

    CQorBMazeDataCtrl::MazeCache cache;
    ASSERT_TRUE(mapper_->LoadAll(cache));
    ASSERT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.count(second.GetID()), 1u);
}

TEST_F(CQorBMazeDataCtrlTest, FailedInsertReportsAndChangesNothing)
{
    MakeReadOnly();
    CQorMaze maze = Maze(3);
    EXPECT_FALSE(mapper_->Insert(&maze));
    EXPECT_EQ(maze.GetID(), -1);
    EXPECT_DOUBLE_EQ(maze.GetCreated(), 0.0);
    EXPECT_EQ(RowCount(), 0);
    EXPECT_EQ(prompts_->shown().size(), 1u);
}

TEST_F(CQorBMazeDataCtrlTest, FailedDeleteReportsAndKeepsTheRow)
{
    CQorMaze maze = Maze(3);
    ASSERT_TRUE(mapper_->Insert(&maze));
    MakeReadOnly();
    EXPECT_FALSE(mapper_->Delete(&maze));
    EXPECT_EQ(RowCount(), 1);
    EXPECT_EQ(prompts_->shown().size(), 1u);
}

TEST_F(CQorBMazeDataCtrlTest, UnreadableTableFailsTheLoadSilentlyAndKeepsTheCache)
{
    ASSERT_TRUE(Exec("DROP TABLE BalanceMazes;"));
    CQorBMazeDataCtrl::MazeCache cache;
    cache[1] = Maze(2, QStringLiteral("cached"));
    EXPECT_FALSE(mapper_->LoadAll(cache));
    EXPECT_EQ(cache.at(1).GetName(), QStringLiteral("cached"));
    EXPECT_TRUE(prompts_->shown().empty());
}

}  // namespace
