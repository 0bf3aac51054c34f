// Start-up cost of the balance data manager: Initialize (every mapper, every cache; performances
// stay on disk, as the light loads leave them) on a file of 2,000 persons in 20 groups with 40,000
// tests of 10 protocols and 120,000 performances. Target: under 1 s on one core. The resident
// memory after loading is reported as a counter.
#include "database/CQorDatabase_SQLite.h"
#include "database/QorStatement.h"
#include "database/mappers/CQorBDataManager.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr int kGroups = 20;
constexpr int kPersons = 2000;
constexpr int kProtocols = 10;
constexpr int kTests = 40000;
constexpr int kPerformancesPerTest = 3;

double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::unique_ptr<CQorDatabase_SQLite> Open(const QString& path)
{
    auto db = std::make_unique<CQorDatabase_SQLite>("Bench Qor Database");
    db->Open(path);
    return db;
}

bool Run(CQorDatabase_SQLite& db, const char* sql, int rows, void (*bind)(QorStatement&, int))
{
    QorStatement st(db.GetHandle(), sql);
    for (int i = 1; i <= rows; ++i) {
        bind(st, i);
        if (!st.Execute() || !st.Reset())
            return false;
    }
    return true;
}

// Writes the file once: the manager makes the tables, plain statements fill them.
bool Fill(const QString& path)
{
    { CQorBDataManager(nullptr, Open(path), false); }
    std::unique_ptr<CQorDatabase_SQLite> db = Open(path);
    bool ok = db->Execute("BEGIN;");
    ok = ok && Run(*db, "INSERT INTO Groups (ID, Name) VALUES (?, ?)", kGroups, [](QorStatement& st, int i) {
        st.BindInt(1, i);
        st.BindText(2, QStringLiteral("Group %1").arg(i));
    });
    ok = ok && Run(*db, "INSERT INTO Persons (ID, LastName, FirstName, GroupID) VALUES (?, ?, 'Anna', ?)", kPersons,
                   [](QorStatement& st, int i) {
                       st.BindInt(1, i);
                       st.BindText(2, QStringLiteral("Person %1").arg(i));
                       st.BindInt(3, 1 + i % kGroups);
                   });
    ok = ok && Run(*db, "INSERT INTO BalanceProtocols (ID, Name, HasBPerfs) VALUES (?, ?, 1)", kProtocols,
                   [](QorStatement& st, int i) {
                       st.BindInt(1, i);
                       st.BindText(2, QStringLiteral("Protocol %1").arg(i));
                   });
    ok = ok && Run(*db,
                   "INSERT INTO BalanceTests (ID, PersonID, ProtocolID, TestName, Created) "
                   "VALUES (?, ?, ?, ?, 45000)",
                   kTests, [](QorStatement& st, int i) {
                       st.BindInt(1, i);
                       st.BindInt(2, 1 + i % kPersons);
                       st.BindInt(3, 1 + i % kProtocols);
                       st.BindText(4, QStringLiteral("Test %1").arg(i));
                   });
    ok = ok && Run(*db, "INSERT INTO BalanceTestPerformances (TestID, ExecuteNumber, Name) VALUES (?, ?, 'Eyes Open')",
                   kTests * kPerformancesPerTest, [](QorStatement& st, int i) {
                       st.BindInt(1, 1 + (i - 1) / kPerformancesPerTest);
                       st.BindInt(2, (i - 1) % kPerformancesPerTest);
                   });
    return ok && db->Execute("COMMIT;");
}

void BM_Initialize(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("bench.s3db"));
    if (!Fill(path)) {
        state.SkipWithError("could not write the database");
        return;
    }
    CQorBDataManager manager(nullptr, Open(path), false);
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.Initialize());
    state.counters["tests"] = manager.CountTests(nullptr, nullptr);
    state.counters["resident_MB"] = ResidentMegabytes();
}

BENCHMARK(BM_Initialize)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
