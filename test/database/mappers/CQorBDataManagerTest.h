#pragma once

#include "database/DataManagerTestSupport.h"
#include "database/DatabaseEvents.h"
#include "database/mappers/BalanceDataObserver.h"
#include "database/mappers/QorDBEventListener.h"
#include "database/mappers/CQorBDataManager.h"
#include "database/mappers/MapperTestSupport.h"

#include <QStringList>

// Hears what the data manager tells the database browser, in order.
class RecordingObserver final : public BalanceDataObserver {
public:
    void OnGroupAdded(CQorGroup*) override { calls << QStringLiteral("groupAdded"); }
    void OnGroupDeleted(CQorGroup*) override { calls << QStringLiteral("groupDeleted"); }
    void OnGroupChanged(CQorGroup*) override { calls << QStringLiteral("groupChanged"); }
    void OnPersonAdded(CQorPerson*) override { calls << QStringLiteral("personAdded"); }
    void OnPersonDeleted(CQorPerson*) override { calls << QStringLiteral("personDeleted"); }
    void OnPersonChanged(CQorPerson*) override { calls << QStringLiteral("personChanged"); }
    void OnTestAdded(TestStub* test) override { calls << QStringLiteral("testAdded %1").arg(test->GetID()); }
    void OnTestChanged(TestStub* test) override { calls << QStringLiteral("testChanged %1").arg(test->GetID()); }
    void OnTestDeleted(TestStub* test) override { calls << QStringLiteral("testDeleted %1").arg(test->GetID()); }

    QStringList calls;
};

// A balance data manager over a temporary file. The fixture's own connection (db_) plays the
// other program that shares the file.
class DataManagerTest : public MapperTest {
protected:
    void TearDown() override
    {
        manager_.reset();
        MapperTest::TearDown();
    }

    CQorBDataManager& Start(bool changeEvents = true)
    {
        manager_.reset();
        manager_ = std::make_unique<CQorBDataManager>(&observer_, OpenDatabase(), changeEvents);
        return *manager_;
    }

    CQorGroup* AddGroup(const QString& name) { return AddNamedGroup(*manager_, name); }

    CQorPerson* AddPerson(CQorGroup* group, const QString& lastName)
    {
        return AddNamedPerson(*manager_, group, lastName, QStringLiteral("Anna"));
    }

    // A protocol with `steps` steps of one new performance type, stored through the manager.
    CQorBProtocol* AddProtocol(const QString& name, int steps = 2)
    {
        CQorBPerformanceType type;
        type.SetName(name + QStringLiteral(" type"));
        CQorBPerformanceType* cachedType = manager_->AddPerformanceType(type);
        CQorBProtocol protocol;
        protocol.SetName(name);
        protocol.SetHasBPerfs(steps > 0);
        protocol.SetSampleFrequency(100);
        for (int i = 0; i < steps; ++i)
            manager_->AddDefaultPerformance(protocol, i, cachedType);
        return manager_->AddProtocol(protocol);
    }

    // A recorded test of the person with `performances` performances, each with a result when
    // `withResults`.
    static CQorBTest MakeTest(CQorPerson* person, CQorBProtocol* protocol, const QString& name,
                              int performances = 2, bool withResults = true)
    {
        CQorBTest test(person);
        test.SetProtocol(protocol);
        test.SetName(name);
        for (int i = 0; i < performances; ++i) {
            CQorBTestPerformance performance;
            performance.SetExecuteNumber(i);
            performance.SetName(QStringLiteral("P%1").arg(i));
            performance.SetDataX({1.0, 2.0, 3.0});
            performance.SetDataY({4.0, 5.0, 6.0});
            if (withResults) {
                auto result = std::make_shared<CQorBResult>();
                result->SetExecuteNumber(i);
                result->SetC95Area(10.0 + i);
                performance.SetResult(result);
            }
            test.AddPerformance(performance);
        }
        return test;
    }

    TestStub* StoreTest(CQorPerson* person, CQorBProtocol* protocol, const QString& name)
    {
        CQorBTest test = MakeTest(person, protocol, name);
        return manager_->AddTest(test);
    }

    int Count(const char* table, const QString& where = QString())
    {
        const QString filter = where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where;
        return QueryInt(QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(QString::fromLatin1(table), filter));
    }

    void ProcessEvents() { DatabaseEvents::Instance().ProcessEvents(); }

    RecordingObserver observer_;
    std::unique_ptr<CQorBDataManager> manager_;
};
