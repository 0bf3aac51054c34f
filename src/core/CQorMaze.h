#pragma once

#include "core/Cell.h"
#include "core/QorTypes.h"

#include <QByteArray>
#include <QString>
#include <vector>

// One maze (a row of table BalanceMazes): identity, size, the corner where play starts (0 top
// left, 1 top right, 2 bottom left, 3 bottom right; the goal is the opposite corner) and its cells,
// row by row from the top left: row r, column c is at place r × Columns + c.
class CQorMaze {
public:
    // Bytes of one cell in the Data blob.
    static constexpr int CellBlobSize = 8;

    CQorMaze() = default;
    CQorMaze(const CQorMaze&) = default;
    CQorMaze& operator=(const CQorMaze&) = default;
    ~CQorMaze() = default;

    bool SetID(int id);
    bool SetName(const QString& text);
    bool SetCreated(const TDateTime& value);
    bool SetInfo(const QString& text);
    bool SetCreator(const QString& text);
    bool SetRows(int rows);
    bool SetColumns(int columns);
    bool SetStartingCorner(int corner);
    bool SetCells(std::vector<Cell> cells);

    // -1 while not stored.
    int GetID() const { return id_; }
    const QString& GetName() const { return name_; }
    TDateTime GetCreated() const { return created_; }
    const QString& GetInfo() const { return info_; }
    const QString& GetCreator() const { return creator_; }
    int GetRows() const { return rows_; }
    int GetColumns() const { return columns_; }
    int GetStartingCorner() const { return startingCorner_; }
    const std::vector<Cell>& GetCells() const { return cells_; }
    std::vector<Cell>& GetCells() { return cells_; }

    // The Data column: the cells in order, 8 bytes each and no header: Index as a 4-byte
    // little-endian signed integer, then the bytes OpenLeft, OpenRight, OpenTop, OpenBottom.
    static QByteArray CellsToBlob(const std::vector<Cell>& cells);
    // Reads the blob back 8 bytes at a time; trailing bytes short of a whole cell are ignored.
    static std::vector<Cell> CellsFromBlob(const QByteArray& blob);

private:
    int id_ = -1;
    QString name_;
    TDateTime created_ = 0.0;
    QString info_;
    QString creator_;
    int rows_ = 0;
    int columns_ = 0;
    int startingCorner_ = 0;
    std::vector<Cell> cells_;
};
