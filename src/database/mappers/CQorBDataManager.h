#pragma once

#include "core/CQorBPerformanceType.h"
#include "core/CQorBProtocol.h"
#include "core/CQorBTest.h"
#include "core/CQorDizziness.h"
#include "core/CQorMaze.h"
#include "core/CQorMedical.h"
#include "core/CQorTraining.h"
#include "core/CQorVestibular.h"
#include "core/User.h"
#include "database/CBaseQorDataManager.h"
#include "database/CQorGymDeckLink.h"
#include "database/CQorGymDeckLinkDataCtrl.h"
#include "database/CQorNetworkCacheDataCtrl.h"
#include "database/CQorTestref.h"
#include "database/NetworkCacheItem.h"
#include "database/mappers/BalanceCacheTypes.h"
#include "database/mappers/CQorBDizzinessDataCtrl.h"
#include "database/mappers/CQorBMazeDataCtrl.h"
#include "database/mappers/CQorBMedicalDataCtrl.h"
#include "database/mappers/CQorBTrainingDataCtrl.h"
#include "database/mappers/CQorBVestibularDataCtrl.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

class BalanceDataObserver;
class CQorBPerformanceDataCtrl;
class CQorBPerformanceResultCtrl;
class CQorBPerformanceTypeDataCtrl;
class CQorBProtocolDataCtrl;
class CQorBTestDataCtrl;
class CQorBTestPerformanceDataCtrl;
class CQorBUsersDataCtrl;
class CQorTestrefDataCtrl;
class CQorVersionDataCtrl;
class QorDBEventListener;

// The data interface of the balance program: the one owner of the balance table mappers and of
// the in-memory caches of protocols, performance types, test headers, trainings, mazes,
// questionnaires, web-service links and network caches. Groups and persons come from the base.
//
// Callers get pointers into the caches and never free them; a pointer stays valid until its entry
// is removed (a delete here or a change event), the cache is rebuilt by Initialize, or the manager
// goes. Every store writes the database first and changes the cache only when the write succeeded.
//
// Main thread only. A worker thread gets what it walks as a copy (the Snapshot... operations,
// called on the main thread before it starts) and reads test data through its own connection and
// mappers, never through this object. The First/Next walks share one cursor per kind; starting a
// walk, or an operation that changes that cache, ends the walk in progress.
class CQorBDataManager : public CBaseQorDataManager {
public:
    using TrainingList = CQorBTrainingDataCtrl::TrainingList;
    using TrainingCache = CQorBTrainingDataCtrl::TrainingCache;
    using MazeCache = CQorBMazeDataCtrl::MazeCache;
    using LinkCache = CQorGymDeckLinkDataCtrl::LinkMap;
    using NetworkCache = CQorNetworkCacheDataCtrl::CacheMap;

    // The program's name in the tables it shares with the maker's other programs.
    static const char kSoftwareName[];

    // `observer` (not owned, may be null) hears of changes made by other writers of the file;
    // `db` must be open. With `startChangeEvents` the change events of this file are followed.
    CQorBDataManager(BalanceDataObserver* observer, std::unique_ptr<CQorDatabase_SQLite> db,
                     bool startChangeEvents);
    ~CQorBDataManager() override;

    void SetObserver(BalanceDataObserver* observer);

    // --- Life cycle and loading ---------------------------------------------------------------
    // Recreates every mapper, upgrades the schema and rebuilds every cache. Callers that changed
    // many rows at once reload the groups (ReloadGroups) first. False when a load failed; the
    // caches after it stay empty and their flags clear.
    bool Initialize() override;
    CQorBSettings* GetSettings() override;
    // Loads the person's stored tests into the test cache (a person without stored tests keeps
    // what the cache held).
    bool LoadPersonTests(CQorPerson* person) override;

    int LoadProtocols();
    int LoadAllTests();
    int LoadAllTrainings();
    int LoadAllVestibular();
    int LoadAllDizziness();
    int LoadAllMedical();
    int LoadMazes();
    int LoadGymDeckLinks();
    int LoadReceivedCache();
    int LoadSendCache();

    bool AddColumnIfMissing(const QString& table, const QString& column, const QString& type);
    bool UpgradeProtocolTable();
    bool UpgradeResultTable();
    bool RegisterTestReferences();
    // The program's version as "major.minor.release.build", from the application's version;
    // empty when it is not known.
    static QString GetSoftwareVersionText();

    // Bulk copies bracket their writes with these; the engine's result code (0 on success).
    int BeginTransaction();
    int EndTransaction();

    bool IsBalanceDataLoaded() const { return balanceLoaded_; }
    bool IsVestibularLoaded() const { return vestibularLoaded_; }
    bool IsMedicalLoaded() const { return medicalLoaded_; }
    bool IsDizzinessLoaded() const { return dizzinessLoaded_; }

    // --- Walks (one shared cursor per kind; main thread only) --------------------------------
    CQorBProtocol* FirstProtocol();
    CQorBProtocol* NextProtocol();
    CQorMaze* FirstMaze();
    CQorMaze* NextMaze();
    CQorBPerformanceType* FirstPerformanceType();
    CQorBPerformanceType* NextPerformanceType();
    TestStub* FirstTestOfPerson(CQorPerson* person);
    TestStub* NextTestOfPerson();
    CQorTraining* FirstTrainingOfPerson(CQorPerson* person);
    CQorTraining* NextTrainingOfPerson();

    // Copies for walks that must not share a cursor (worker threads take them before they start).
    std::vector<TestStub> SnapshotTestsOfPerson(const CQorPerson* person) const;
    NetworkCache SnapshotSendCache() const { return sendCache_; }

    // --- Lookups and counts ---------------------------------------------------------------------
    CQorBProtocol* FindProtocol(int id);
    CQorBPerformanceType* FindPerformanceTypeByName(const QString& name);
    // The person whose ID is the number in `text`; null for a text that is no whole number.
    CQorPerson* FindPersonByIDText(const QString& text);
    bool PersonHasTestNamed(CQorPerson* person, const QString& name);
    bool PersonHasTrainingNamed(CQorPerson* person, const QString& name);
    int CountTests(CQorGroup* group, CQorPerson* person) override;
    int CountTrainings(CQorGroup* group, CQorPerson* person) override;
    int CountTestsOfProtocol(const CQorBProtocol* protocol);
    TestStub* FindTestByID(int id);
    CQorGymDeckLink* FindGymDeckLinkByRowID(int rowID);

    bool HasVestibular(CQorPerson* person);
    bool HasDizziness(CQorPerson* person);
    bool HasMedical(CQorPerson* person);

    // High-score lists: a statement of the program with its values bound by position.
    bool QueryTrainings(const QString& statement, const QVariantList& parameters,
                        std::vector<CQorTraining>& trainings, QStringList& owners);
    bool GetTrainingTypes(QStringList& names, const QString& id, const QString& mode);
    bool LoadSoftwareVersions(QStringList& software, QStringList& versions, std::vector<TDateTime>& created,
                              std::vector<TDateTime>& lastChange);
    bool LoadTestReferences(std::vector<CQorTestref>& references);

    // --- Login --------------------------------------------------------------------------------
    bool CheckLogin(const QString& userName, const QString& password);
    bool GetFirstUser(User& user);
    // True only when a stored row was changed.
    bool UpdateAdministrator(User& user);

    // --- Protocols and tests --------------------------------------------------------------------
    // Stores the protocol with its steps (when HasBPerfs) as one write; the cached copy, or null
    // with nothing stored and the protocol as it was.
    CQorBProtocol* AddProtocol(CQorBProtocol& protocol);
    bool UpdateProtocol(CQorBProtocol& protocol);
    bool UpdateProtocolPerformance(CQorBPerformance& performance);
    // Deletes the protocol's tests (with their performances and results), its steps and its row
    // as one write: 1 when done, -1 with nothing deleted.
    int DeleteProtocol(CQorBProtocol& protocol);
    // Stores the test with its performances and results as one write; the cached header, or null
    // with nothing stored, nothing cached and the test's ID and Created as they were.
    TestStub* AddTest(CQorBTest& test);
    void SaveTestResults(CQorBTest& test);
    bool HasTestResults(const CQorBTest& test);
    // Deletes the test's results, performances and row as one write, then its cached header.
    bool DeleteTest(TestStub& header);
    bool LoadTestData(CQorBTest& test);
    bool LoadTestPerformancesXY(CQorBTest& test);
    bool LoadPerformanceSamples(CQorBTestPerformance& performance);
    bool DeletePersonTests(CQorPerson* person) override;
    bool DeletePersonTrainings(CQorPerson* person) override;
    bool DeletePersonGymDeckLink(CQorPerson* person) override;

    // --- Web-service links and network caches -----------------------------------------------
    // Stores the link; the record and the cache receive the row's ID.
    bool AddGymDeckLink(CQorGymDeckLink& link);
    bool FindGymDeckLink(int gymDeckID) const;
    bool GetGymDeckLinkOfPerson(int localID, CQorGymDeckLink& link) const;
    bool PutReceivedCacheItem(NetworkCacheItem& item);
    bool GetReceivedCacheItem(const QByteArray& key, NetworkCacheItem& item) const;
    bool PutSendCacheItem(NetworkCacheItem& item);
    bool RemoveSendCacheItem(const NetworkCacheItem& item);

    // --- Default protocol -------------------------------------------------------------------
    bool EnsureDefaultProtocol();
    // False when a performance type or the protocol could not be stored.
    bool CreateDefaultProtocol();
    CQorBPerformanceType* EnsurePerformanceType(const QString& name, const QString& instructions);
    void AddDefaultPerformance(CQorBProtocol& protocol, int executeNumber, CQorBPerformanceType* type);

    // --- Trainings, mazes, performance types, questionnaires ---------------------------------
    CQorTraining* AddTraining(CQorTraining& training);
    bool DeleteTraining(const CQorTraining& training);
    bool AddMaze(CQorMaze& maze);
    bool DeleteMaze(const CQorMaze& maze);
    CQorBPerformanceType* AddPerformanceType(CQorBPerformanceType& type);
    bool AddVestibular(CQorVestibular& record);
    bool UpdateVestibular(CQorVestibular& record);
    bool AddDizziness(CQorDizziness& record);
    bool UpdateDizziness(CQorDizziness& record);
    bool AddMedical(CQorMedical& record);
    bool UpdateMedical(CQorMedical& record);
    // Copy the person's cached questionnaire into `record`; true when the person has one.
    bool GetVestibular(CQorVestibular& record, CQorPerson* person);
    bool GetDizziness(CQorDizziness& record, CQorPerson* person);
    bool GetMedical(CQorMedical& record, CQorPerson* person);

    // --- Change events (called by the listener on the main thread) ----------------------------
    void OnTestInserted(int id);
    void OnTestUpdated(int id);
    void OnTestDeleted(int id);
    void OnProtocolInserted(int id);
    void OnProtocolUpdated(int id);
    void OnProtocolDeleted(int id);
    void OnGymDeckLinkInserted(int id);
    void OnGymDeckLinkUpdated(int id);
    void OnGymDeckLinkDeleted(int id);

    // Read access for views and tests.
    const ProtocolCache& GetProtocolCache() const { return protocols_; }
    const TestCache& GetTestCache() const { return tests_; }
    const TrainingCache& GetTrainingCache() const { return trainings_; }
    const LinkCache& GetGymDeckLinkCache() const { return links_; }
    const NetworkCache& GetReceivedCache() const { return receivedCache_; }
    const NetworkCache& GetSendCache() const { return sendCache_; }
    const QorDBEventListener* GetEventListener() const { return listener_.get(); }

protected:
    void BeforePersonReleased(CQorPerson* person) override;

private:
    void DestroyMappers();
    void ClearCaches();
    void UpdateSoftwareVersion();
    void CreateMappers();
    void UpgradeSchema();
    bool LoadBalanceData();
    bool LoadQuestionnaires();
    template <typename Loader>
    int ForEachPerson(Loader&& load);

    bool DeleteTestRows(CQorBTest& test);
    bool DeleteProtocolTestRows(const CQorBProtocol& protocol, std::vector<int>& deleted);
    void ForgetTests(const std::vector<int>& ids);
    void EraseTestOf(CQorPerson* person, int id);
    TestStub* AppendTest(const TestStub& header, CQorPerson* person);
    void EraseProtocolEntry(ProtocolCache::iterator entry);
    void DropTestsOfProtocol(const CQorBProtocol* protocol);
    void StoreLoadedProtocol(int id);
    void StoreLoadedLink(int rowID);
    bool InsertSteps(CQorBProtocol& protocol);

    void EndTestWalk() { testWalkActive_ = false; }
    void EndTrainingWalk() { trainingWalkActive_ = false; }

    // Mappers, created by Initialize.
    std::unique_ptr<CQorBProtocolDataCtrl> protocolCtrl_;
    std::unique_ptr<CQorBPerformanceDataCtrl> performanceCtrl_;
    std::unique_ptr<CQorBPerformanceTypeDataCtrl> performanceTypeCtrl_;
    std::unique_ptr<CQorBTestDataCtrl> testCtrl_;
    std::unique_ptr<CQorBTrainingDataCtrl> trainingCtrl_;
    std::unique_ptr<CQorBMazeDataCtrl> mazeCtrl_;
    std::unique_ptr<CQorBUsersDataCtrl> usersCtrl_;
    std::unique_ptr<CQorBTestPerformanceDataCtrl> testPerformanceCtrl_;
    std::unique_ptr<CQorBVestibularDataCtrl> vestibularCtrl_;
    std::unique_ptr<CQorBDizzinessDataCtrl> dizzinessCtrl_;
    std::unique_ptr<CQorBMedicalDataCtrl> medicalCtrl_;
    std::unique_ptr<CQorVersionDataCtrl> versionCtrl_;
    std::unique_ptr<CQorTestrefDataCtrl> testrefCtrl_;
    std::unique_ptr<CQorBPerformanceResultCtrl> resultCtrl_;
    std::unique_ptr<CQorGymDeckLinkDataCtrl> linkCtrl_;
    std::unique_ptr<CQorNetworkCacheDataCtrl> receivedCacheCtrl_;
    std::unique_ptr<CQorNetworkCacheDataCtrl> sendCacheCtrl_;

    // Caches and their walking positions.
    ProtocolCache protocols_;
    ProtocolCache::iterator protocolCursor_ = protocols_.end();
    TestCache tests_;
    TestCache::iterator testPersonCursor_ = tests_.end();
    TestStubList::iterator testCursor_;
    bool testWalkActive_ = false;
    TrainingCache trainings_;
    TrainingCache::iterator trainingPersonCursor_ = trainings_.end();
    TrainingList::iterator trainingCursor_;
    bool trainingWalkActive_ = false;
    CQorBVestibularDataCtrl::VestibularCache vestibular_;
    CQorBDizzinessDataCtrl::DizzinessCache dizziness_;
    CQorBMedicalDataCtrl::MedicalCache medical_;
    MazeCache mazes_;
    MazeCache::iterator mazeCursor_ = mazes_.end();
    TypeCache types_;
    TypeCache::iterator typeCursor_ = types_.end();
    LinkCache links_;
    NetworkCache receivedCache_;
    NetworkCache sendCache_;

    std::unique_ptr<QorDBEventListener> listener_;
    BalanceDataObserver* observer_;

    bool balanceLoaded_ = false;
    bool vestibularLoaded_ = false;
    bool medicalLoaded_ = false;
    bool dizzinessLoaded_ = false;
};
