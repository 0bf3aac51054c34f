#include "core/CQorMaze.h"
#include "core/RecordBlobs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

// A laid-out n × n grid with some passages opened on both sides, as the generator does.
std::vector<Cell> makeGrid(int n)
{
    std::vector<Cell> cells(static_cast<std::size_t>(n * n));
    for (int i = 0; i < n * n; ++i)
        cells[static_cast<std::size_t>(i)].Index = i;
    for (int i = 0; i + 1 < n * n; i += 2) {
        if ((i + 1) % n != 0) {
            cells[static_cast<std::size_t>(i)].OpenRight = 1;
            cells[static_cast<std::size_t>(i + 1)].OpenLeft = 1;
        }
        if (i + n < n * n) {
            cells[static_cast<std::size_t>(i)].OpenBottom = 1;
            cells[static_cast<std::size_t>(i + n)].OpenTop = 1;
        }
    }
    return cells;
}

}  // namespace

TEST(MazeRecord, NewMazeDefaults)
{
    const CQorMaze maze;
    EXPECT_EQ(maze.GetID(), -1);
    EXPECT_TRUE(maze.GetName().isEmpty());
    EXPECT_TRUE(maze.GetInfo().isEmpty());
    EXPECT_TRUE(maze.GetCreator().isEmpty());
    EXPECT_EQ(maze.GetCreated(), 0.0);
    EXPECT_EQ(maze.GetRows(), 0);
    EXPECT_EQ(maze.GetColumns(), 0);
    EXPECT_EQ(maze.GetStartingCorner(), 0);
    EXPECT_TRUE(maze.GetCells().empty());
    const Cell cell;
    EXPECT_EQ(cell.Index, 0);
    EXPECT_EQ(cell.OpenLeft + cell.OpenRight + cell.OpenTop + cell.OpenBottom, 0);
}

class MazeGridRoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(MazeGridRoundTrip, BlobHoldsEightBytesPerCellAndReadsBackTheSameCells)
{
    const int n = GetParam();
    const std::vector<Cell> cells = makeGrid(n);
    const QByteArray blob = CQorMaze::CellsToBlob(cells);
    EXPECT_EQ(blob.size(), 8 * n * n);
    EXPECT_EQ(CQorMaze::CellsFromBlob(blob), cells);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MazeGridRoundTrip, ::testing::Values(0, 1, 2, 5, 20));

TEST(MazeRecord, BlobLayoutIsLittleEndianIndexThenFourFlags)
{
    Cell cell;
    cell.Index = 0x01020304;
    cell.OpenLeft = 1;
    cell.OpenRight = 0;
    cell.OpenTop = 1;
    cell.OpenBottom = 0;
    Cell negative;
    negative.Index = -2;
    negative.OpenBottom = 1;
    const QByteArray blob = CQorMaze::CellsToBlob({cell, negative});
    EXPECT_EQ(blob, QByteArray::fromHex("04030201" "01000100" "feffffff" "00000001"));
}

TEST(MazeRecord, MirroredIndicesAreKeptAsTheyAre)
{
    std::vector<Cell> cells = makeGrid(2);
    std::swap(cells[0], cells[1]);  // a mirror moves whole cells with their old Index
    EXPECT_EQ(CQorMaze::CellsFromBlob(CQorMaze::CellsToBlob(cells)), cells);
}

TEST(MazeRecord, ShortTrailingBytesAreIgnored)
{
    QByteArray blob = CQorMaze::CellsToBlob(makeGrid(2));
    blob.append("\x01\x02\x03", 3);
    EXPECT_EQ(CQorMaze::CellsFromBlob(blob), makeGrid(2));
    EXPECT_TRUE(CQorMaze::CellsFromBlob(QByteArray("1234567", 7)).empty());
}

TEST(MazeRecord, CopyHasItsOwnCells)
{
    CQorMaze source;
    source.SetID(3);
    source.SetName("Spiral");
    source.SetCreated(45000.0);
    source.SetInfo("i");
    source.SetCreator("c");
    source.SetRows(4);
    source.SetColumns(4);
    source.SetStartingCorner(2);
    source.SetCells(makeGrid(4));

    CQorMaze copy(source);
    EXPECT_EQ(copy.GetID(), 3);
    EXPECT_EQ(copy.GetName(), "Spiral");
    EXPECT_EQ(copy.GetCreated(), 45000.0);
    EXPECT_EQ(copy.GetInfo(), "i");
    EXPECT_EQ(copy.GetCreator(), "c");
    EXPECT_EQ(copy.GetRows(), 4);
    EXPECT_EQ(copy.GetColumns(), 4);
    EXPECT_EQ(copy.GetStartingCorner(), 2);
    EXPECT_EQ(copy.GetCells(), source.GetCells());

    copy.GetCells()[5].OpenTop = 1;
    EXPECT_EQ(source.GetCells()[5].OpenTop, makeGrid(4)[5].OpenTop);
}

TEST(MazeRecord, SetCellsWithItsOwnCellsChangesNothing)
{
    CQorMaze maze;
    maze.SetCells(makeGrid(3));
    maze.SetCells(maze.GetCells());
    EXPECT_EQ(maze.GetCells(), makeGrid(3));
}

TEST(RecordBlobLayout, FloatSeriesAreLittleEndianSinglePrecision)
{
    const std::vector<double> values{1.0, -2.5, 0.1};
    const QByteArray blob = RecordBlobs::PackFloat32s(values);
    EXPECT_EQ(blob.left(8), QByteArray::fromHex("0000803f" "000020c0"));
    const std::vector<double> back = RecordBlobs::UnpackFloat32s(blob);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0], 1.0);
    EXPECT_EQ(back[1], -2.5);
    EXPECT_EQ(back[2], static_cast<double>(0.1f));  // reduced to single precision on the way
    EXPECT_TRUE(RecordBlobs::UnpackFloat32s(QByteArray("abc", 3)).empty());
}

TEST(RecordBlobLayout, IntegerSeriesAreLittleEndianTwosComplement)
{
    const std::vector<std::int32_t> values{1, -1, std::numeric_limits<std::int32_t>::min(), 0x12345678};
    const QByteArray blob = RecordBlobs::PackInt32s(values);
    EXPECT_EQ(blob, QByteArray::fromHex("01000000" "ffffffff" "00000080" "78563412"));
    EXPECT_EQ(RecordBlobs::UnpackInt32s(blob), values);
    EXPECT_TRUE(RecordBlobs::UnpackInt32s(QByteArray()).empty());
}
