#include "database/mappers/CQorBMazeDataCtrl.h"

#include "database/mappers/BlobColumns.h"
#include "database/mappers/MapperSupport.h"

const char CQorBMazeDataCtrl::kTableName[] = "BalanceMazes";
const char CQorBMazeDataCtrl::kCreateTable[] =
    "CREATE TABLE BalanceMazes ( ID integer primary key not null, Name varchar(75), Created double, Info text, "
    "Creator varchar(75), StartingCorner integer, Rows integer, Columns integer, Data blob);";

namespace {

const char kInsert[] =
    "INSERT INTO BalanceMazes (ID, Name, Created, Info, Creator, StartingCorner, Rows, Columns, Data) values "
    "(?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char kDelete[] = "DELETE FROM BalanceMazes WHERE ID = ?";
const char kSelectAll[] = "SELECT * FROM BalanceMazes";

enum Column { ID, Name, Created, Info, Creator, StartingCorner, Rows, Columns, Data };

void ReadRow(const QorStatement& statement, CQorMaze& maze)
{
    maze.SetID(statement.ColumnInt(ID));
    maze.SetName(statement.ColumnText(Name));
    maze.SetCreated(statement.ColumnDouble(Created));
    maze.SetInfo(statement.ColumnText(Info));
    maze.SetCreator(statement.ColumnText(Creator));
    maze.SetStartingCorner(statement.ColumnInt(StartingCorner));
    maze.SetRows(statement.ColumnInt(Rows));
    maze.SetColumns(statement.ColumnInt(Columns));
    maze.SetCells(CQorMaze::CellsFromBlob(statement.ColumnBlob(Data)));
}

}  // namespace

CQorBMazeDataCtrl::CQorBMazeDataCtrl(CQorDatabase_SQLite* db) : CaQorDataCtrl(db)
{
    MapperSupport::CreateTableWhenMissing(db, QString::fromLatin1(kTableName), kCreateTable);
}

bool CQorBMazeDataCtrl::CreateTable()
{
    return GetDatabase() && GetDatabase()->Execute(kCreateTable);
}

bool CQorBMazeDataCtrl::Insert(CQorMaze* maze)
{
    if (!maze)
        return false;
    const TDateTime created = CurrentDateTime();
    const QByteArray cells = CQorMaze::CellsToBlob(maze->GetCells());
    const int id = InsertWithNextID(QString::fromLatin1(kTableName), kInsert, [&](QorStatement& st, int newID) {
        return st.BindInt(1, newID) && st.BindText(2, maze->GetName()) && st.BindDouble(3, created) &&
               st.BindText(4, maze->GetInfo()) && st.BindText(5, maze->GetCreator()) &&
               st.BindInt(6, maze->GetStartingCorner()) && st.BindInt(7, maze->GetRows()) &&
               st.BindInt(8, maze->GetColumns()) && BlobColumns::BindBlobOrNull(st, 9, cells);
    });
    if (id == 0)
        return false;
    maze->SetID(id);
    maze->SetCreated(created);
    return true;
}

bool CQorBMazeDataCtrl::Delete(CQorMaze* maze)
{
    return maze && RunWrite(kDelete, [maze](QorStatement& st) { return st.BindInt(1, maze->GetID()); });
}

bool CQorBMazeDataCtrl::Update(CQorMaze* /*maze*/)
{
    return true;
}

bool CQorBMazeDataCtrl::LoadAll(MazeCache& cache)
{
    QorStatement statement = Prepare(kSelectAll);
    if (!statement)
        return false;
    // Read into a local map first, so that a read that fails halfway leaves the cache as it was.
    MazeCache loaded;
    CQorMaze scratch;
    while (statement.Next()) {
        ReadRow(statement, scratch);
        loaded[scratch.GetID()] = scratch;
    }
    if (statement.Failed())
        return false;
    for (auto& [id, maze] : loaded)
        cache[id] = std::move(maze);
    return true;
}
