#include "core/CQorMaze.h"

#include "core/RecordBlobs.h"

#include <utility>

bool CQorMaze::SetID(int id)
{
    id_ = id;
    return true;
}

bool CQorMaze::SetName(const QString& text)
{
    name_ = text;
    return true;
}

bool CQorMaze::SetCreated(const TDateTime& value)
{
    created_ = value;
    return true;
}

bool CQorMaze::SetInfo(const QString& text)
{
    info_ = text;
    return true;
}

bool CQorMaze::SetCreator(const QString& text)
{
    creator_ = text;
    return true;
}

bool CQorMaze::SetRows(int rows)
{
    rows_ = rows;
    return true;
}

bool CQorMaze::SetColumns(int columns)
{
    columns_ = columns;
    return true;
}

bool CQorMaze::SetStartingCorner(int corner)
{
    startingCorner_ = corner;
    return true;
}

bool CQorMaze::SetCells(std::vector<Cell> cells)
{
    cells_ = std::move(cells);
    return true;
}

QByteArray CQorMaze::CellsToBlob(const std::vector<Cell>& cells)
{
    QByteArray blob;
    blob.reserve(static_cast<qsizetype>(cells.size()) * CellBlobSize);
    for (const Cell& cell : cells) {
        RecordBlobs::AppendUInt32(blob, static_cast<std::uint32_t>(cell.Index));
        blob.append(static_cast<char>(cell.OpenLeft));
        blob.append(static_cast<char>(cell.OpenRight));
        blob.append(static_cast<char>(cell.OpenTop));
        blob.append(static_cast<char>(cell.OpenBottom));
    }
    return blob;
}

std::vector<Cell> CQorMaze::CellsFromBlob(const QByteArray& blob)
{
    std::vector<Cell> cells;
    cells.reserve(static_cast<std::size_t>(blob.size() / CellBlobSize));
    for (qsizetype offset = 0; offset + CellBlobSize <= blob.size(); offset += CellBlobSize) {
        Cell cell;
        cell.Index = static_cast<std::int32_t>(RecordBlobs::ReadUInt32(blob, offset));
        cell.OpenLeft = static_cast<std::uint8_t>(blob[offset + 4]);
        cell.OpenRight = static_cast<std::uint8_t>(blob[offset + 5]);
        cell.OpenTop = static_cast<std::uint8_t>(blob[offset + 6]);
        cell.OpenBottom = static_cast<std::uint8_t>(blob[offset + 7]);
        cells.push_back(cell);
    }
    return cells;
}
