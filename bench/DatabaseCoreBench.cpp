// Speed of the database core: storing persons, loading the person cache, handing out change events.
#include "database/CBaseQorDataManager.h"
#include "database/CGroupQorDataCtrl.h"
#include "database/CPersonQorDataCtrl.h"
#include "database/CQorDatabase_SQLite.h"
#include "database/DatabaseEvents.h"
#include "database/QorTransaction.h"

// The tests' stub manager; the benchmarks' include path does not hold the test folder.
#include "database/DataManagerTestSupport.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

class CountingListener : public DatabaseEventListener {
public:
    void OnEvent(const DatabaseEventInfo*) override { ++count; }
    long count = 0;
};

std::unique_ptr<CQorDatabase_SQLite> OpenDatabase(const QString& path)
{
    auto db = std::make_unique<CQorDatabase_SQLite>("Qor Database v.3.0");
    db->Open(path);
    return db;
}

CQorPerson MakePerson(CQorGroup* group, int i)
{
    CQorPerson person(group);
    person.SetLastName(QStringLiteral("Lastname%1").arg(i % 977));
    person.SetFirstName(QStringLiteral("First%1").arg(i));
    person.SetStreetAddress(QStringLiteral("Street %1").arg(i));
    person.SetTown(QStringLiteral("Town"));
    person.SetCountry(QStringLiteral("Finland"));
    person.SetEMail(QStringLiteral("person%1@example.com").arg(i));
    person.SetSex(i % 2 ? QStringLiteral("F") : QStringLiteral("M"));
    person.SetDateOfBirth(25000.0 + i);
    person.SetHeight(150 + i % 50);
    person.SetWeight(50000 + i);
    return person;
}

// Fills a file with `groups` groups and `persons` persons spread over them, in one transaction.
void FillDatabase(CQorDatabase_SQLite& db, int groups, int persons)
{
    CGroupQorDataCtrl groupCtrl(&db);
    CPersonQorDataCtrl personCtrl(&db);
    QorTransaction transaction(db);
    std::vector<CQorGroup> stored(static_cast<std::size_t>(groups));
    for (int g = 0; g < groups; ++g) {
        stored[std::size_t(g)].SetName(QStringLiteral("Group %1").arg(g));
        groupCtrl.Insert(&stored[std::size_t(g)]);
    }
    for (int i = 0; i < persons; ++i) {
        CQorPerson person = MakePerson(&stored[std::size_t(i % groups)], i);
        personCtrl.Insert(&person);
    }
    transaction.Commit();
}

// 10,000 persons stored one by one, each in its own write transaction, as the program does.
void BM_InsertPersons(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = OpenDatabase(dir.filePath("bench.s3db"));
        CGroupQorDataCtrl groupCtrl(db.get());
        CPersonQorDataCtrl personCtrl(db.get());
        CQorGroup group;
        group.SetName(QStringLiteral("Group"));
        groupCtrl.Insert(&group);
        state.ResumeTiming();
        for (int i = 0; i < count; ++i) {
            CQorPerson person = MakePerson(&group, i);
            benchmark::DoNotOptimize(personCtrl.Insert(&person));
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_InsertPersons)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same inside one transaction, as an import does.
void BM_InsertPersonsInOneTransaction(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = OpenDatabase(dir.filePath("bench.s3db"));
        state.ResumeTiming();
        FillDatabase(*db, 1, count);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_InsertPersonsInOneTransaction)->Arg(10000)->Unit(benchmark::kMillisecond);

// Loading the cache of 10,000 persons in 500 groups (target: under 100 ms on one core).
void BM_LoadPersonCache(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.s3db");
    {
        auto db = OpenDatabase(path);
        FillDatabase(*db, 500, 10000);
    }
    StubDataManager manager(nullptr, OpenDatabase(path), false);
    for (auto _ : state) {
        manager.ReloadGroups();
        benchmark::DoNotOptimize(manager.CountPersons(nullptr));
    }
    state.counters["persons"] = manager.CountPersons(nullptr);
}
BENCHMARK(BM_LoadPersonCache)->Unit(benchmark::kMillisecond);

// Handing out 1,000 change events written by another connection (target: well under 1 ms each).
void BM_DeliverChangeEvents(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.s3db");
    auto db = OpenDatabase(path);
    db->Execute("CREATE TABLE Persons(ID integer primary key not null, LastName text);"
                "CREATE TABLE Groups(ID integer primary key not null, Name text);");
    auto& events = DatabaseEvents::Instance();
    events.Start(db.get());
    CountingListener persons, groups, all;
    events.AddListener(DatabaseEventInsert, DatabaseTablePersons, &persons);
    events.AddListener(0, DatabaseTableGroups, &groups);
    events.AddListener(0, 0, &all);
    auto writer = OpenDatabase(path);
    int next = 1;
    for (auto _ : state) {
        state.PauseTiming();
        // Keeps the log short, as its one-day clean-up does in use; the newest (handed out) row
        // stays so that the log's IDs keep rising.
        writer->Execute("DELETE FROM Change_Log WHERE ID < (SELECT MAX(ID) FROM Change_Log);");
        writer->Execute("BEGIN;");
        for (int i = 0; i < 1000; ++i, ++next)
            writer->Execute(QByteArray("INSERT INTO Persons VALUES (").append(QByteArray::number(next)).append(", 'x');").constData());
        writer->Execute("COMMIT;");
        state.ResumeTiming();
        events.ProcessEvents();
    }
    events.RemoveListener(&persons);
    events.RemoveListener(&groups);
    events.RemoveListener(&all);
    events.Stop(db.get());
    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["delivered"] = double(persons.count);
}
BENCHMARK(BM_DeliverChangeEvents)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
