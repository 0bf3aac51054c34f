#include "database/mappers/CQorBDataManager.h"

#include "core/CQorBSettings.h"
#include "database/CQorDatabase_SQLite.h"
#include "database/CQorTestrefDataCtrl.h"
#include "database/CQorVersionDataCtrl.h"
#include "database/DatabaseEvents.h"
#include "database/mappers/BalanceDataObserver.h"
#include "database/mappers/BalanceWriteScope.h"
#include "database/mappers/CQorBPerformanceDataCtrl.h"
#include "database/mappers/CQorBPerformanceResultCtrl.h"
#include "database/mappers/CQorBPerformanceTypeDataCtrl.h"
#include "database/mappers/CQorBProtocolDataCtrl.h"
#include "database/mappers/CQorBTestDataCtrl.h"
#include "database/mappers/CQorBTestPerformanceDataCtrl.h"
#include "database/mappers/CQorBUsersDataCtrl.h"
#include "database/mappers/QorDBEventListener.h"
#include "platform/Prompts.h"
#include "platform/Windows1252.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>
#include <sqlcipher/sqlite3.h>

const char CQorBDataManager::kSoftwareName[] = "Zozerud Ovizazir";

namespace {

// The tables that hold this program's data per person, as other programs sharing the file must
// know before they delete a person.
const char* const kPersonDataTables[] = {"BalanceTests", "BalanceTrainings", "PersonMedical", "PersonDizziness",
                                         "PersonVestibular"};

const EventType kFollowedEvents[] = {
    {DatabaseEventInsert, DatabaseTableBalanceTests},     {DatabaseEventUpdate, DatabaseTableBalanceTests},
    {DatabaseEventDelete, DatabaseTableBalanceTests},     {DatabaseEventInsert, DatabaseTableBalanceProtocols},
    {DatabaseEventUpdate, DatabaseTableBalanceProtocols}, {DatabaseEventDelete, DatabaseTableBalanceProtocols},
    {DatabaseEventInsert, DatabaseTableQorGymDeckLinks},  {DatabaseEventUpdate, DatabaseTableQorGymDeckLinks},
    {DatabaseEventDelete, DatabaseTableQorGymDeckLinks},
};

struct DefaultType {
    const char* name;
    const char* instructions;
};

// The performance types of the built-in protocol, in the order of its steps. The first text is
// kept as the program has always written it.
const DefaultType kDefaultTypes[] = {
    {"Eyes Open", "Stay stil with your eyes open."},
    {"Eyes Closed", "Stay still with your eyes closed."},
    {"EO OLS", ""},
    {"EC OLS", ""},
};

const char kDefaultProtocolName[] = "Work";
const char kDefaultProtocolAuthor[] = "Sarnok";
const char kDefaultProtocolDescription[] = "Work protocol for working adults";
constexpr int kDefaultMeasureTime = 45;
constexpr int kDefaultSampleFrequency = 200;

// Names are kept as 8-bit text in the program's code page: a name with a character the code page
// lacks matches nothing; otherwise names match exactly, letter case included.
bool SameEightBitName(const QString& name, const QString& candidate)
{
    return Windows1252::decode(Windows1252::encode(name)) == name && name == candidate;
}

}  // namespace

// --- Life cycle -------------------------------------------------------------------------------

CQorBDataManager::CQorBDataManager(BalanceDataObserver* observer, std::unique_ptr<CQorDatabase_SQLite> db,
                                   bool startChangeEvents)
    : CBaseQorDataManager(observer, std::move(db), startChangeEvents), observer_(observer)
{
    listener_ = std::make_unique<QorDBEventListener>(this);
    for (const EventType& type : kFollowedEvents)
        DatabaseEvents::Instance().AddListener(type.eventCode, type.tableCode, listener_.get());
    Initialize();
    // Started once the balance tables exist, so that their change log is installed on a new file
    // too.
    if (startChangeEvents)
        DatabaseEvents::Instance().Start(GetDatabase());
}

CQorBDataManager::~CQorBDataManager()
{
    DatabaseEvents::Instance().RemoveListener(listener_.get());
    listener_.reset();
    DestroyMappers();
    ClearCaches();
}

void CQorBDataManager::SetObserver(BalanceDataObserver* observer)
{
    observer_ = observer;
    SetChangeObserver(observer);
}

void CQorBDataManager::DestroyMappers()
{
    protocolCtrl_.reset();
    performanceCtrl_.reset();
    performanceTypeCtrl_.reset();
    testCtrl_.reset();
    testPerformanceCtrl_.reset();
    trainingCtrl_.reset();
    mazeCtrl_.reset();
    usersCtrl_.reset();
    vestibularCtrl_.reset();
    dizzinessCtrl_.reset();
    medicalCtrl_.reset();
    testrefCtrl_.reset();
    versionCtrl_.reset();
    resultCtrl_.reset();
    linkCtrl_.reset();
    receivedCacheCtrl_.reset();
    sendCacheCtrl_.reset();
}

void CQorBDataManager::ClearCaches()
{
    EndTestWalk();
    EndTrainingWalk();
    tests_.clear();
    trainings_.clear();
    protocols_.clear();
    protocolCursor_ = protocols_.end();
    mazes_.clear();
    mazeCursor_ = mazes_.end();
    types_.clear();
    typeCursor_ = types_.end();
    links_.clear();
    // Keyed by person records that a reload of the groups has replaced: never handed to another
    // person that happens to get the same address.
    vestibular_.clear();
    dizziness_.clear();
    medical_.clear();
}

bool CQorBDataManager::Initialize()
{
    DestroyMappers();
    ClearCaches();
    UpdateSoftwareVersion();
    testrefCtrl_ = std::make_unique<CQorTestrefDataCtrl>(GetDatabase());
    RegisterTestReferences();
    CreateMappers();
    UpgradeSchema();
    balanceLoaded_ = vestibularLoaded_ = medicalLoaded_ = dizzinessLoaded_ = false;
    if (!LoadBalanceData() || !LoadQuestionnaires())
        return false;
    LoadGymDeckLinks();
    LoadReceivedCache();
    LoadSendCache();
    return true;
}

void CQorBDataManager::UpdateSoftwareVersion()
{
    versionCtrl_ = std::make_unique<CQorVersionDataCtrl>(GetDatabase());
    QStringList software;
    QStringList versions;
    std::vector<TDateTime> created;
    std::vector<TDateTime> lastChange;
    if (!versionCtrl_->LoadAll(software, versions, created, lastChange))
        return;
    const QString name = QString::fromLatin1(kSoftwareName);
    const QString current = GetSoftwareVersionText();
    // Whether the row exists is decided by the row, not by its version text, so that an unknown
    // (empty) version does not add a row at every start.
    const qsizetype row = software.lastIndexOf(name);
    if (row < 0)
        versionCtrl_->Insert(name, current);
    else if (versions.at(row) != current)
        versionCtrl_->Update(name, current);
}

void CQorBDataManager::CreateMappers()
{
    CQorDatabase_SQLite* db = GetDatabase();
    protocolCtrl_ = std::make_unique<CQorBProtocolDataCtrl>(db);
    performanceCtrl_ = std::make_unique<CQorBPerformanceDataCtrl>(db);
    performanceTypeCtrl_ = std::make_unique<CQorBPerformanceTypeDataCtrl>(db);
    testCtrl_ = std::make_unique<CQorBTestDataCtrl>(db);
    testPerformanceCtrl_ = std::make_unique<CQorBTestPerformanceDataCtrl>(db);
    trainingCtrl_ = std::make_unique<CQorBTrainingDataCtrl>(db);
    mazeCtrl_ = std::make_unique<CQorBMazeDataCtrl>(db);
    usersCtrl_ = std::make_unique<CQorBUsersDataCtrl>(db);
    vestibularCtrl_ = std::make_unique<CQorBVestibularDataCtrl>(db);
    dizzinessCtrl_ = std::make_unique<CQorBDizzinessDataCtrl>(db);
    medicalCtrl_ = std::make_unique<CQorBMedicalDataCtrl>(db);
    resultCtrl_ = std::make_unique<CQorBPerformanceResultCtrl>(db);
    linkCtrl_ = std::make_unique<CQorGymDeckLinkDataCtrl>(db);
    receivedCacheCtrl_ = std::make_unique<CQorNetworkCacheDataCtrl>(QStringLiteral("NetworkCache"), db);
    sendCacheCtrl_ = std::make_unique<CQorNetworkCacheDataCtrl>(QStringLiteral("NetworkSendCache"), db);
}

void CQorBDataManager::UpgradeSchema()
{
    AddColumnIfMissing(QStringLiteral("BalanceTestPerformances"), QStringLiteral("Status"), QStringLiteral("integer"));
    AddColumnIfMissing(QStringLiteral("BalanceTestPerformances"), QStringLiteral("StartTime"),
                       QStringLiteral("double"));
    UpgradeProtocolTable();
    UpgradeResultTable();
}

bool CQorBDataManager::LoadBalanceData()
{
    if (LoadProtocols() != 1 || LoadAllTests() != 1 || LoadAllTrainings() != 1 || LoadMazes() != 1)
        return false;
    balanceLoaded_ = true;
    return true;
}

bool CQorBDataManager::LoadQuestionnaires()
{
    if (LoadAllVestibular() != 1)
        return false;
    vestibularLoaded_ = true;
    if (LoadAllDizziness() != 1)
        return false;
    dizzinessLoaded_ = true;
    if (LoadAllMedical() != 1)
        return false;
    medicalLoaded_ = true;
    return true;
}

CQorBSettings* CQorBDataManager::GetSettings()
{
    return &GetBSettings();
}

bool CQorBDataManager::LoadPersonTests(CQorPerson* person)
{
    if (person && testCtrl_) {
        EndTestWalk();
        testCtrl_->LoadForPerson(person, protocols_, tests_);
    }
    return true;
}

// --- Loaders --------------------------------------------------------------------------------

template <typename Loader>
int CQorBDataManager::ForEachPerson(Loader&& load)
{
    for (CQorGroup& group : GetGroups())
        for (CQorPerson* person = group.GetFirstPerson(); person; person = group.GetNextPerson())
            if (!load(person))
                return -1;
    return 1;
}

int CQorBDataManager::LoadProtocols()
{
    protocols_.clear();
    protocolCursor_ = protocols_.end();
    types_.clear();
    typeCursor_ = types_.end();
    if (!protocolCtrl_ || !protocolCtrl_->LoadAll(protocols_) || !performanceTypeCtrl_->LoadAll(types_))
        return -1;
    for (auto& [id, protocol] : protocols_)
        if (!performanceCtrl_->LoadForProtocol(&protocol, types_))
            return -1;
    return 1;
}

int CQorBDataManager::LoadAllTests()
{
    EndTestWalk();
    tests_.clear();
    if (!testCtrl_)
        return -1;
    return ForEachPerson([this](CQorPerson* person) { return testCtrl_->LoadForPerson(person, protocols_, tests_); });
}

int CQorBDataManager::LoadAllTrainings()
{
    EndTrainingWalk();
    trainings_.clear();
    if (!trainingCtrl_)
        return -1;
    return ForEachPerson([this](CQorPerson* person) { return trainingCtrl_->LoadForPerson(person, trainings_); });
}

int CQorBDataManager::LoadAllVestibular()
{
    if (!vestibularCtrl_)
        return -1;
    return ForEachPerson([this](CQorPerson* p) { return vestibularCtrl_->LoadForPerson(p, vestibular_); });
}

int CQorBDataManager::LoadAllDizziness()
{
    if (!dizzinessCtrl_)
        return -1;
    return ForEachPerson([this](CQorPerson* p) { return dizzinessCtrl_->LoadForPerson(p, dizziness_); });
}

int CQorBDataManager::LoadAllMedical()
{
    if (!medicalCtrl_)
        return -1;
    return ForEachPerson([this](CQorPerson* p) { return medicalCtrl_->LoadForPerson(p, medical_); });
}

int CQorBDataManager::LoadMazes()
{
    mazes_.clear();
    mazeCursor_ = mazes_.end();
    return mazeCtrl_ && mazeCtrl_->LoadAll(mazes_) ? 1 : -1;
}

int CQorBDataManager::LoadGymDeckLinks()
{
    return linkCtrl_ && linkCtrl_->LoadAll(links_) ? 1 : -1;
}

int CQorBDataManager::LoadReceivedCache()
{
    return receivedCacheCtrl_ && receivedCacheCtrl_->LoadAll(receivedCache_) ? 1 : -1;
}

int CQorBDataManager::LoadSendCache()
{
    return sendCacheCtrl_ && sendCacheCtrl_->LoadAll(sendCache_) ? 1 : -1;
}

// --- Schema and shared tables -----------------------------------------------------------------

bool CQorBDataManager::AddColumnIfMissing(const QString& table, const QString& column, const QString& type)
{
    return testPerformanceCtrl_ && testPerformanceCtrl_->AddColumnIfMissing(table, column, type);
}

bool CQorBDataManager::UpgradeProtocolTable()
{
    if (!protocolCtrl_)
        return false;
    const QString table = QStringLiteral("BalanceProtocols");
    const QString type = QStringLiteral("integer");
    for (const char* column : {"LimitData", "LimitDataBeginning", "LimitDataEnd"})
        if (!protocolCtrl_->AddColumnIfMissing(table, QString::fromLatin1(column), type))
            return false;
    return true;
}

bool CQorBDataManager::UpgradeResultTable()
{
    if (!resultCtrl_)
        return false;
    const QString table = QStringLiteral("BalanceTestResult");
    const QString type = QStringLiteral("double");
    for (const char* column : {"RearwardLoS", "ForwardLoS", "LeftwardLoS", "RightwardLoS"})
        if (!resultCtrl_->AddColumnIfMissing(table, QString::fromLatin1(column), type))
            return false;
    return true;
}

bool CQorBDataManager::RegisterTestReferences()
{
    if (!testrefCtrl_)
        return false;
    std::vector<CQorTestref> references;
    if (!testrefCtrl_->LoadAll(references))
        return false;
    bool stored = true;
    for (const char* table : kPersonDataTables) {
        const QString name = QString::fromLatin1(table);
        const bool known = std::any_of(references.begin(), references.end(),
                                       [&name](const CQorTestref& r) { return r.TableName == name; });
        if (known)
            continue;
        CQorTestref reference;
        reference.SetSoftware(QString::fromLatin1(kSoftwareName));
        reference.SetTableName(name);
        stored = testrefCtrl_->Insert(reference) && stored;
    }
    return stored;
}

QString CQorBDataManager::GetSoftwareVersionText()
{
    static const QRegularExpression numbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?(?:\\.(\\d+))?$"));
    const QRegularExpressionMatch match = numbers.match(QCoreApplication::applicationVersion().trimmed());
    if (!match.hasMatch())
        return {};
    QStringList parts;
    for (int i = 1; i <= 4; ++i)
        parts << QString::number(match.captured(i).toInt());
    return parts.join(QLatin1Char('.'));
}

int CQorBDataManager::BeginTransaction()
{
    CQorDatabase_SQLite* db = GetDatabase();
    return db && db->GetHandle() ? sqlite3_exec(db->GetHandle(), "BEGIN TRANSACTION", nullptr, nullptr, nullptr)
                                 : SQLITE_MISUSE;
}

int CQorBDataManager::EndTransaction()
{
    CQorDatabase_SQLite* db = GetDatabase();
    return db && db->GetHandle() ? sqlite3_exec(db->GetHandle(), "END TRANSACTION", nullptr, nullptr, nullptr)
                                 : SQLITE_MISUSE;
}

// --- Walks ----------------------------------------------------------------------------------

CQorBProtocol* CQorBDataManager::FirstProtocol()
{
    protocolCursor_ = protocols_.begin();
    return NextProtocol();
}

CQorBProtocol* CQorBDataManager::NextProtocol()
{
    if (protocolCursor_ == protocols_.end())
        return nullptr;
    return &(protocolCursor_++)->second;
}

CQorMaze* CQorBDataManager::FirstMaze()
{
    mazeCursor_ = mazes_.begin();
    return NextMaze();
}

CQorMaze* CQorBDataManager::NextMaze()
{
    if (mazeCursor_ == mazes_.end())
        return nullptr;
    return &(mazeCursor_++)->second;
}

CQorBPerformanceType* CQorBDataManager::FirstPerformanceType()
{
    typeCursor_ = types_.begin();
    return NextPerformanceType();
}

CQorBPerformanceType* CQorBDataManager::NextPerformanceType()
{
    if (typeCursor_ == types_.end())
        return nullptr;
    return &(typeCursor_++)->second;
}

TestStub* CQorBDataManager::FirstTestOfPerson(CQorPerson* person)
{
    testPersonCursor_ = tests_.find(person);
    testWalkActive_ = testPersonCursor_ != tests_.end();
    if (!testWalkActive_)
        return nullptr;
    testCursor_ = testPersonCursor_->second.begin();
    return NextTestOfPerson();
}

TestStub* CQorBDataManager::NextTestOfPerson()
{
    if (!testWalkActive_ || testCursor_ == testPersonCursor_->second.end())
        return nullptr;
    return &*testCursor_++;
}

CQorTraining* CQorBDataManager::FirstTrainingOfPerson(CQorPerson* person)
{
    trainingPersonCursor_ = trainings_.find(person);
    trainingWalkActive_ = trainingPersonCursor_ != trainings_.end();
    if (!trainingWalkActive_)
        return nullptr;
    trainingCursor_ = trainingPersonCursor_->second.begin();
    return NextTrainingOfPerson();
}

CQorTraining* CQorBDataManager::NextTrainingOfPerson()
{
    if (!trainingWalkActive_ || trainingCursor_ == trainingPersonCursor_->second.end())
        return nullptr;
    return &*trainingCursor_++;
}

std::vector<TestStub> CQorBDataManager::SnapshotTestsOfPerson(const CQorPerson* person) const
{
    const auto entry = tests_.find(const_cast<CQorPerson*>(person));
    if (entry == tests_.end())
        return {};
    return {entry->second.begin(), entry->second.end()};
}

// --- Lookups and counts ------------------------------------------------------------------------

CQorBProtocol* CQorBDataManager::FindProtocol(int id)
{
    const auto entry = protocols_.find(id);
    return entry == protocols_.end() ? nullptr : &entry->second;
}

CQorBPerformanceType* CQorBDataManager::FindPerformanceTypeByName(const QString& name)
{
    for (CQorBPerformanceType* type = FirstPerformanceType(); type; type = NextPerformanceType())
        if (type->GetName() == name)
            return type;
    return nullptr;
}

CQorPerson* CQorBDataManager::FindPersonByIDText(const QString& text)
{
    bool isNumber = false;
    const int id = text.trimmed().toInt(&isNumber);
    if (!isNumber)
        return nullptr;
    for (CQorGroup* group = FirstGroup(); group; group = NextGroup())
        for (CQorPerson* person = group->GetFirstPerson(); person; person = group->GetNextPerson())
            if (person->GetID() == id)
                return person;
    return nullptr;
}

bool CQorBDataManager::PersonHasTestNamed(CQorPerson* person, const QString& name)
{
    const auto entry = tests_.find(person);
    if (entry == tests_.end())
        return false;
    return std::any_of(entry->second.begin(), entry->second.end(),
                       [&name](const TestStub& test) { return SameEightBitName(name, test.GetTestName()); });
}

bool CQorBDataManager::PersonHasTrainingNamed(CQorPerson* person, const QString& name)
{
    const auto entry = trainings_.find(person);
    if (entry == trainings_.end())
        return false;
    return std::any_of(entry->second.begin(), entry->second.end(), [&name](const CQorTraining& training) {
        return SameEightBitName(name, training.GetTrainingName());
    });
}

namespace {

template <typename Cache>
int CountOfPerson(const Cache& cache, CQorPerson* person)
{
    const auto entry = cache.find(person);
    return entry == cache.end() ? 0 : int(entry->second.size());
}

template <typename Cache>
int CountOfGroup(const Cache& cache, CQorGroup& group)
{
    int count = 0;
    for (CQorPerson* person = group.GetFirstPerson(); person; person = group.GetNextPerson())
        count += CountOfPerson(cache, person);
    return count;
}

template <typename Cache>
int CountCached(const Cache& cache, std::list<CQorGroup>& groups, CQorGroup* group, CQorPerson* person)
{
    if (person)
        return CountOfPerson(cache, person);
    if (group)
        return CountOfGroup(cache, *group);
    int count = 0;
    for (CQorGroup& each : groups)
        count += CountOfGroup(cache, each);
    return count;
}

}  // namespace

int CQorBDataManager::CountTests(CQorGroup* group, CQorPerson* person)
{
    return CountCached(tests_, GetGroups(), group, person);
}

int CQorBDataManager::CountTrainings(CQorGroup* group, CQorPerson* person)
{
    return CountCached(trainings_, GetGroups(), group, person);
}

int CQorBDataManager::CountTestsOfProtocol(const CQorBProtocol* protocol)
{
    return testCtrl_ && protocol ? testCtrl_->CountForProtocol(protocol) : 0;
}

TestStub* CQorBDataManager::FindTestByID(int id)
{
    for (auto& [person, list] : tests_)
        for (TestStub& test : list)
            if (test.GetID() == id)
                return &test;
    return nullptr;
}

CQorGymDeckLink* CQorBDataManager::FindGymDeckLinkByRowID(int rowID)
{
    for (auto& [gymDeckID, link] : links_)
        if (link.GetID() == rowID)
            return &link;
    return nullptr;
}

bool CQorBDataManager::HasVestibular(CQorPerson* person)
{
    CQorVestibular scratch;
    return GetVestibular(scratch, person);
}

bool CQorBDataManager::HasDizziness(CQorPerson* person)
{
    CQorDizziness scratch;
    return GetDizziness(scratch, person);
}

bool CQorBDataManager::HasMedical(CQorPerson* person)
{
    CQorMedical scratch;
    return GetMedical(scratch, person);
}

bool CQorBDataManager::QueryTrainings(const QString& statement, const QVariantList& parameters,
                                      std::vector<CQorTraining>& trainings, QStringList& owners)
{
    return trainingCtrl_ && trainingCtrl_->QueryTrainings(statement, parameters, trainings, owners);
}

bool CQorBDataManager::GetTrainingTypes(QStringList& names, const QString& id, const QString& mode)
{
    return trainingCtrl_ && trainingCtrl_->GetTrainingTypes(names, id, mode);
}

bool CQorBDataManager::LoadSoftwareVersions(QStringList& software, QStringList& versions,
                                            std::vector<TDateTime>& created, std::vector<TDateTime>& lastChange)
{
    return versionCtrl_ && versionCtrl_->LoadAll(software, versions, created, lastChange);
}

bool CQorBDataManager::LoadTestReferences(std::vector<CQorTestref>& references)
{
    return testrefCtrl_ && testrefCtrl_->LoadAll(references);
}

// --- Login ------------------------------------------------------------------------------------

bool CQorBDataManager::CheckLogin(const QString& userName, const QString& password)
{
    return usersCtrl_ && usersCtrl_->CheckLogin(userName, password);
}

bool CQorBDataManager::GetFirstUser(User& user)
{
    return usersCtrl_ && usersCtrl_->FindByID(QString::asprintf("%i", 1), &user);
}

bool CQorBDataManager::UpdateAdministrator(User& user)
{
    // The account is found by its ID, so a renamed administrator still receives later changes.
    return usersCtrl_ && usersCtrl_->UpdateByID(CQorBUsersDataCtrl::kAdministratorID, &user);
}

// --- Protocols ----------------------------------------------------------------------------------

namespace {

// Points every step of a cached protocol at it (an assignment keeps the links of the source).
void RelinkSteps(CQorBProtocol& protocol)
{
    for (CQorBPerformance* step = protocol.GetFirstPerformance(); step; step = protocol.GetNextPerformance())
        step->SetProtocol(&protocol);
}

bool UsesProtocol(const TestStub& test, const CQorBProtocol* protocol, int id)
{
    const CQorBProtocol* linked = test.GetProtocol();
    return linked && (linked == protocol || linked->GetID() == id);
}

}  // namespace

bool CQorBDataManager::InsertSteps(CQorBProtocol& protocol)
{
    for (CQorBPerformance* step = protocol.GetFirstPerformance(); step; step = protocol.GetNextPerformance())
        if (!performanceCtrl_->Insert(step) && !performanceCtrl_->Update(step))
            return false;
    return true;
}

CQorBProtocol* CQorBDataManager::AddProtocol(CQorBProtocol& protocol)
{
    if (!protocolCtrl_)
        return nullptr;
    const int oldID = protocol.GetID();
    const TDateTime oldCreated = protocol.GetCreated();
    BalanceWriteScope scope(*GetDatabase());
    const bool stored = scope.IsActive() && protocolCtrl_->Insert(&protocol)
                        && (!protocol.GetHasBPerfs() || InsertSteps(protocol)) && scope.Commit();
    if (!stored) {
        protocol.SetID(oldID);
        protocol.SetCreated(oldCreated);
        return nullptr;
    }
    CQorBProtocol& cached = protocols_[protocol.GetID()];
    cached = protocol;
    RelinkSteps(cached);
    return &cached;
}

bool CQorBDataManager::UpdateProtocol(CQorBProtocol& protocol)
{
    return protocolCtrl_ && protocolCtrl_->Update(&protocol);
}

bool CQorBDataManager::UpdateProtocolPerformance(CQorBPerformance& performance)
{
    return performanceCtrl_ && performanceCtrl_->Update(&performance);
}

bool CQorBDataManager::DeleteTestRows(CQorBTest& test)
{
    return resultCtrl_->DeleteForTest(&test) && testPerformanceCtrl_->DeleteForTest(&test) && testCtrl_->Delete(&test);
}

bool CQorBDataManager::DeleteProtocolTestRows(const CQorBProtocol& protocol, std::vector<int>& deleted)
{
    for (const auto& [person, list] : tests_) {
        for (const TestStub& header : list) {
            if (!UsesProtocol(header, &protocol, protocol.GetID()))
                continue;
            CQorBTest test(header);
            if (!DeleteTestRows(test))
                return false;
            deleted.push_back(header.GetID());
        }
    }
    return true;
}

int CQorBDataManager::DeleteProtocol(CQorBProtocol& protocol)
{
    const int id = protocol.GetID();
    const auto entry = protocols_.find(id);
    if (entry == protocols_.end() || !protocolCtrl_)
        return -1;
    BalanceWriteScope scope(*GetDatabase());
    std::vector<int> deletedTests;
    if (!scope.IsActive() || !DeleteProtocolTestRows(entry->second, deletedTests))
        return -1;
    for (CQorBPerformance* step = protocol.GetFirstPerformance(); step; step = protocol.GetNextPerformance())
        if (!performanceCtrl_->Delete(step))
            return -1;
    if (!protocolCtrl_->Delete(&protocol) || !scope.Commit())
        return -1;
    ForgetTests(deletedTests);
    EraseProtocolEntry(entry);
    return 1;
}

void CQorBDataManager::EraseProtocolEntry(ProtocolCache::iterator entry)
{
    if (protocolCursor_ == entry)
        ++protocolCursor_;
    protocols_.erase(entry);
}

// --- Tests ----------------------------------------------------------------------------------

TestStub* CQorBDataManager::AppendTest(const TestStub& header, CQorPerson* person)
{
    TestStubList& list = tests_[person];
    list.push_back(header);
    return &list.back();
}

void CQorBDataManager::EraseTestOf(CQorPerson* person, int id)
{
    const auto entry = tests_.find(person);
    if (entry == tests_.end())
        return;
    EndTestWalk();
    entry->second.remove_if([id](const TestStub& test) { return test.GetID() == id; });
    if (entry->second.empty())
        tests_.erase(entry);
}

void CQorBDataManager::ForgetTests(const std::vector<int>& ids)
{
    if (ids.empty())
        return;
    EndTestWalk();
    for (auto entry = tests_.begin(); entry != tests_.end();) {
        entry->second.remove_if([&ids](const TestStub& test) {
            return std::find(ids.begin(), ids.end(), test.GetID()) != ids.end();
        });
        entry = entry->second.empty() ? tests_.erase(entry) : std::next(entry);
    }
}

TestStub* CQorBDataManager::AddTest(CQorBTest& test)
{
    CQorPerson* person = test.GetPerson();
    if (!testCtrl_ || !person)
        return nullptr;
    const int oldID = test.GetID();
    const TDateTime oldCreated = test.GetCreated();
    BalanceWriteScope scope(*GetDatabase());
    bool stored = scope.IsActive() && testCtrl_->Insert(&test);
    for (std::size_t i = 0; stored && i < test.GetPerformanceCount(); ++i) {
        CQorBTestPerformance& performance = test.GetPerformance(i);
        performance.SetTest(&test);
        stored = testPerformanceCtrl_->Insert(&performance);
        if (CQorBResult* result = performance.GetResult(); stored && result) {
            result->SetTest(&test);
            stored = resultCtrl_->Insert(result);
        }
    }
    if (!stored || !scope.Commit()) {
        test.SetID(oldID);
        test.SetCreated(oldCreated);
        return nullptr;
    }
    return AppendTest(test, person);
}

void CQorBDataManager::SaveTestResults(CQorBTest& test)
{
    if (!resultCtrl_)
        return;
    for (std::size_t i = 0; i < test.GetPerformanceCount(); ++i) {
        if (CQorBResult* result = test.GetPerformance(i).GetResult()) {
            result->SetTest(&test);
            resultCtrl_->Insert(result);
        }
    }
}

bool CQorBDataManager::HasTestResults(const CQorBTest& test)
{
    return resultCtrl_ && resultCtrl_->HasResults(test.GetID());
}

bool CQorBDataManager::DeleteTest(TestStub& header)
{
    if (!testCtrl_)
        return false;
    // The header is usually the cached one, which goes away below.
    const TestStub deleted = header;
    CQorBTest test(deleted);
    BalanceWriteScope scope(*GetDatabase());
    if (!scope.IsActive() || !DeleteTestRows(test) || !scope.Commit())
        return false;
    if (tests_.find(deleted.GetPerson()) == tests_.end())
        return false;
    EraseTestOf(deleted.GetPerson(), deleted.GetID());
    return true;
}

bool CQorBDataManager::LoadTestData(CQorBTest& test)
{
    if (!testPerformanceCtrl_ || !testPerformanceCtrl_->LoadForTest(&test))
        return false;
    for (std::size_t i = 0; i < test.GetPerformanceCount(); ++i)
        if (!resultCtrl_->LoadForPerformance(&test.GetPerformance(i)))
            return false;
    return true;
}

bool CQorBDataManager::LoadTestPerformancesXY(CQorBTest& test)
{
    return testPerformanceCtrl_ && testPerformanceCtrl_->LoadForTestWithoutSeries(&test);
}

bool CQorBDataManager::LoadPerformanceSamples(CQorBTestPerformance& performance)
{
    return testPerformanceCtrl_ && testPerformanceCtrl_->LoadSamples(&performance);
}

bool CQorBDataManager::DeletePersonTests(CQorPerson* person)
{
    if (!person)
        return false;
    if (testrefCtrl_) {
        std::vector<CQorTestref> references;
        testrefCtrl_->LoadAll(references);
        testrefCtrl_->PruneReferences(references);
        for (const CQorTestref& reference : references) {
            if (reference.Software == QLatin1String(kSoftwareName) || !testrefCtrl_->PersonHasRows(reference, *person))
                continue;
            GetPrompts().messageText(QStringLiteral("Person '") + person->GetFirstName() + QLatin1Char(' ')
                                     + person->GetLastName() + QStringLiteral("'\nhas test(s) in the '")
                                     + reference.Software
                                     + QStringLiteral("'.\n\nPlease first remove test(s) from the other software."));
            return false;
        }
    }
    while (TestStub* header = FirstTestOfPerson(person))
        if (!DeleteTest(*header))
            return false;
    return true;
}

bool CQorBDataManager::DeletePersonTrainings(CQorPerson* person)
{
    const auto entry = trainings_.find(person);
    if (entry == trainings_.end())
        return true;
    const std::vector<CQorTraining> trainings(entry->second.begin(), entry->second.end());
    for (const CQorTraining& training : trainings)
        if (!DeleteTraining(training))
            return false;
    return true;
}

bool CQorBDataManager::DeletePersonGymDeckLink(CQorPerson* person)
{
    CQorGymDeckLink link;
    if (!person || !GetGymDeckLinkOfPerson(person->GetID(), link))
        return true;
    // The person stays when its link cannot be deleted: a link to a deleted person would be left.
    if (!linkCtrl_ || !linkCtrl_->Delete(&link))
        return false;
    links_.erase(link.GetGymDeckID());
    return true;
}

void CQorBDataManager::BeforePersonReleased(CQorPerson* person)
{
    if (tests_.erase(person))
        EndTestWalk();
    if (trainings_.erase(person))
        EndTrainingWalk();
    vestibular_.erase(person);
    dizziness_.erase(person);
    medical_.erase(person);
}

// --- Web-service links and network caches ---------------------------------------------------

bool CQorBDataManager::AddGymDeckLink(CQorGymDeckLink& link)
{
    if (!linkCtrl_ || !linkCtrl_->Insert(&link))
        return false;
    // The row's own ID, so that the link can be deleted before its insert event arrives.
    link.SetID(int(sqlite3_last_insert_rowid(GetDatabase()->GetHandle())));
    links_[link.GetGymDeckID()] = link;
    return true;
}

bool CQorBDataManager::FindGymDeckLink(int gymDeckID) const
{
    return links_.count(gymDeckID) > 0;
}

bool CQorBDataManager::GetGymDeckLinkOfPerson(int localID, CQorGymDeckLink& link) const
{
    for (const auto& [gymDeckID, cached] : links_) {
        if (cached.GetLocalID() == localID) {
            link = cached;
            return true;
        }
    }
    return false;
}

namespace {

bool PutCacheItem(CQorNetworkCacheDataCtrl* mapper, CQorBDataManager::NetworkCache& cache, NetworkCacheItem& item)
{
    if (!mapper || !mapper->Insert(&item))
        return false;
    // Under the key the row was stored under (an insert-only item may have been given a free one).
    NetworkCacheItem& cached = cache[item.GetKey()];
    cached = item;
    cached.SetFlag(item.GetFlag());
    return true;
}

}  // namespace

bool CQorBDataManager::PutReceivedCacheItem(NetworkCacheItem& item)
{
    return PutCacheItem(receivedCacheCtrl_.get(), receivedCache_, item);
}

bool CQorBDataManager::GetReceivedCacheItem(const QByteArray& key, NetworkCacheItem& item) const
{
    const auto entry = receivedCache_.find(key);
    if (entry == receivedCache_.end())
        return false;
    item = entry->second;
    item.SetFlag(entry->second.GetFlag());
    return true;
}

bool CQorBDataManager::PutSendCacheItem(NetworkCacheItem& item)
{
    return PutCacheItem(sendCacheCtrl_.get(), sendCache_, item);
}

bool CQorBDataManager::RemoveSendCacheItem(const NetworkCacheItem& item)
{
    NetworkCacheItem row(item);
    if (!sendCacheCtrl_ || !sendCacheCtrl_->Delete(&row))
        return false;
    return sendCache_.erase(item.GetKey()) > 0;
}

// --- Default protocol -------------------------------------------------------------------------

bool CQorBDataManager::EnsureDefaultProtocol()
{
    return CreateDefaultProtocol();
}

bool CQorBDataManager::CreateDefaultProtocol()
{
    std::vector<CQorBPerformanceType*> types;
    for (const DefaultType& type : kDefaultTypes) {
        CQorBPerformanceType* cached = EnsurePerformanceType(QString::fromUtf8(type.name),
                                                             QString::fromUtf8(type.instructions));
        // A step without its type would have neither name nor instructions: no protocol then.
        if (!cached)
            return false;
        types.push_back(cached);
    }
    const QString name = QString::fromLatin1(kDefaultProtocolName);
    const QString author = QString::fromLatin1(kDefaultProtocolAuthor);
    for (CQorBProtocol* protocol = FirstProtocol(); protocol; protocol = NextProtocol())
        if (protocol->GetName() == name && protocol->GetAuthor() == author)
            return true;
    CQorBProtocol protocol;
    protocol.SetName(name);
    protocol.SetDescription(QString::fromLatin1(kDefaultProtocolDescription));
    protocol.SetAuthor(author);
    protocol.SetHasBPerfs(true);
    protocol.SetMeasureTime(kDefaultMeasureTime);
    protocol.SetSampleFrequency(kDefaultSampleFrequency);
    for (std::size_t i = 0; i < types.size(); ++i)
        AddDefaultPerformance(protocol, int(i), types[i]);
    return AddProtocol(protocol) != nullptr;
}

CQorBPerformanceType* CQorBDataManager::EnsurePerformanceType(const QString& name, const QString& instructions)
{
    if (CQorBPerformanceType* cached = FindPerformanceTypeByName(name))
        return cached;
    CQorBPerformanceType type;
    type.SetName(name);
    type.SetInstructions(instructions);
    return AddPerformanceType(type);
}

void CQorBDataManager::AddDefaultPerformance(CQorBProtocol& protocol, int executeNumber, CQorBPerformanceType* type)
{
    if (!type)
        return;
    CQorBPerformance step;
    step.SetName(type->GetName());
    step.SetInstructions(type->GetInstructions());
    step.SetExecuteNumber(executeNumber);
    step.SetPerformanceType(type);
    protocol.AddPerformance(step);
}

// --- Trainings, mazes, performance types ----------------------------------------------------

CQorTraining* CQorBDataManager::AddTraining(CQorTraining& training)
{
    if (!trainingCtrl_ || !trainingCtrl_->Insert(&training))
        return nullptr;
    TrainingList& list = trainings_[training.GetPerson()];
    list.push_back(training);
    return &list.back();
}

bool CQorBDataManager::DeleteTraining(const CQorTraining& training)
{
    // The training passed is usually the cached one, which goes away below.
    CQorTraining deleted(training);
    if (!trainingCtrl_ || !trainingCtrl_->Delete(&deleted))
        return false;
    const auto entry = trainings_.find(deleted.GetPerson());
    if (entry == trainings_.end())
        return false;
    TrainingList& list = entry->second;
    for (auto it = list.begin(); it != list.end();) {
        if (it->GetID() != deleted.GetID()) {
            ++it;
            continue;
        }
        if (trainingWalkActive_ && trainingPersonCursor_ == entry && trainingCursor_ == it)
            ++trainingCursor_;
        it = list.erase(it);
    }
    return true;
}

bool CQorBDataManager::AddMaze(CQorMaze& maze)
{
    if (!mazeCtrl_ || !mazeCtrl_->Insert(&maze))
        return false;
    mazes_[maze.GetID()] = maze;
    return true;
}

bool CQorBDataManager::DeleteMaze(const CQorMaze& maze)
{
    CQorMaze deleted(maze);
    if (!mazeCtrl_ || !mazeCtrl_->Delete(&deleted))
        return false;
    const auto entry = mazes_.find(deleted.GetID());
    if (entry != mazes_.end()) {
        if (mazeCursor_ == entry)
            ++mazeCursor_;
        mazes_.erase(entry);
    }
    return true;
}

CQorBPerformanceType* CQorBDataManager::AddPerformanceType(CQorBPerformanceType& type)
{
    if (!performanceTypeCtrl_ || !performanceTypeCtrl_->Insert(&type))
        return nullptr;
    CQorBPerformanceType& cached = types_[type.GetID()];
    cached.SetID(type.GetID());
    cached.SetName(type.GetName());
    cached.SetInstructions(type.GetInstructions());
    return &cached;
}

// --- Questionnaires -----------------------------------------------------------------------------

namespace {

template <typename Mapper, typename Record, typename Cache>
bool StoreQuestionnaire(Mapper* mapper, bool (Mapper::*write)(Record*), Cache& cache, Record& record)
{
    if (!mapper || !record.GetPerson() || !(mapper->*write)(&record))
        return false;
    cache[record.GetPerson()] = record;
    return true;
}

template <typename Record, typename Cache>
bool ReadQuestionnaire(Cache& cache, Record& record, CQorPerson* person)
{
    if (!person)
        return false;
    // An empty entry (without a person) stands for "none yet"; the window fills it in.
    record = cache.try_emplace(person).first->second;
    return record.GetPerson() != nullptr;
}

}  // namespace

bool CQorBDataManager::AddVestibular(CQorVestibular& record)
{
    return StoreQuestionnaire(vestibularCtrl_.get(), &CQorBVestibularDataCtrl::Insert, vestibular_, record);
}

bool CQorBDataManager::UpdateVestibular(CQorVestibular& record)
{
    return StoreQuestionnaire(vestibularCtrl_.get(), &CQorBVestibularDataCtrl::Update, vestibular_, record);
}

bool CQorBDataManager::AddDizziness(CQorDizziness& record)
{
    return StoreQuestionnaire(dizzinessCtrl_.get(), &CQorBDizzinessDataCtrl::Insert, dizziness_, record);
}

bool CQorBDataManager::UpdateDizziness(CQorDizziness& record)
{
    return StoreQuestionnaire(dizzinessCtrl_.get(), &CQorBDizzinessDataCtrl::Update, dizziness_, record);
}

bool CQorBDataManager::AddMedical(CQorMedical& record)
{
    return StoreQuestionnaire(medicalCtrl_.get(), &CQorBMedicalDataCtrl::Insert, medical_, record);
}

bool CQorBDataManager::UpdateMedical(CQorMedical& record)
{
    return StoreQuestionnaire(medicalCtrl_.get(), &CQorBMedicalDataCtrl::Update, medical_, record);
}

bool CQorBDataManager::GetVestibular(CQorVestibular& record, CQorPerson* person)
{
    return ReadQuestionnaire(vestibular_, record, person);
}

bool CQorBDataManager::GetDizziness(CQorDizziness& record, CQorPerson* person)
{
    return ReadQuestionnaire(dizziness_, record, person);
}

bool CQorBDataManager::GetMedical(CQorMedical& record, CQorPerson* person)
{
    return ReadQuestionnaire(medical_, record, person);
}

// --- Change events --------------------------------------------------------------------------

void CQorBDataManager::OnTestInserted(int id)
{
    if (!testCtrl_ || FindTestByID(id))
        return;
    const std::unique_ptr<TestStub> loaded = testCtrl_->LoadByID(id, protocols_);
    if (!loaded)
        return;
    CQorPerson* person = FindPerson(loaded->GetPersonID());
    if (!person)
        return;
    loaded->SetPerson(person);
    TestStub* added = AppendTest(*loaded, person);
    if (observer_)
        observer_->OnTestAdded(added);
}

void CQorBDataManager::OnTestUpdated(int id)
{
    TestStub* cached = FindTestByID(id);
    if (!cached || !testCtrl_)
        return;
    CQorPerson* oldPerson = FindPerson(cached->GetPersonID());
    if (!oldPerson)
        return;
    cached->SetPerson(oldPerson);
    const std::unique_ptr<TestStub> loaded = testCtrl_->LoadByID(id, protocols_);
    if (!loaded)
        return;
    CQorPerson* newPerson = FindPerson(loaded->GetPersonID());
    if (!newPerson)
        return;
    loaded->SetPerson(newPerson);
    TestStub* changed = cached;
    if (loaded->GetPersonID() != cached->GetPersonID()) {
        if (tests_.find(oldPerson) == tests_.end())
            return;
        EraseTestOf(oldPerson, id);
        changed = AppendTest(*loaded, newPerson);
    }
    if (observer_)
        observer_->OnTestChanged(changed);
}

void CQorBDataManager::OnTestDeleted(int id)
{
    const TestStub* cached = FindTestByID(id);
    if (!cached)
        return;
    TestStub removed = *cached;
    for (auto& [person, list] : tests_) {
        const bool holds = std::any_of(list.begin(), list.end(), [id](const TestStub& t) { return t.GetID() == id; });
        if (holds) {
            EraseTestOf(person, id);
            break;
        }
    }
    if (observer_)
        observer_->OnTestDeleted(&removed);
}

void CQorBDataManager::StoreLoadedProtocol(int id)
{
    if (!protocolCtrl_)
        return;
    const std::unique_ptr<CQorBProtocol> loaded = protocolCtrl_->Find(id);
    if (!loaded || !performanceCtrl_->LoadForProtocol(loaded.get(), types_))
        return;
    // The cached protocol keeps its address: test headers point at it.
    CQorBProtocol& cached = protocols_[id];
    cached = *loaded;
    RelinkSteps(cached);
}

void CQorBDataManager::OnProtocolInserted(int id)
{
    if (!FindProtocol(id))
        StoreLoadedProtocol(id);
}

void CQorBDataManager::OnProtocolUpdated(int id)
{
    if (FindProtocol(id))
        StoreLoadedProtocol(id);
}

void CQorBDataManager::DropTestsOfProtocol(const CQorBProtocol* protocol)
{
    std::vector<TestStub> dropped;
    for (auto entry = tests_.begin(); entry != tests_.end();) {
        TestStubList& list = entry->second;
        for (auto it = list.begin(); it != list.end();) {
            if (it->GetProtocol() != protocol) {
                ++it;
                continue;
            }
            dropped.push_back(*it);
            it = list.erase(it);
        }
        entry = list.empty() ? tests_.erase(entry) : std::next(entry);
    }
    if (dropped.empty())
        return;
    EndTestWalk();
    for (TestStub& test : dropped) {
        test.SetProtocol(nullptr);
        if (observer_)
            observer_->OnTestDeleted(&test);
    }
}

void CQorBDataManager::OnProtocolDeleted(int id)
{
    const auto entry = protocols_.find(id);
    if (entry == protocols_.end())
        return;
    // Headers still linked to the protocol would point at freed memory: they leave the cache
    // with it (another program deletes a protocol's tests with it; any left are shown again at
    // the next initialisation).
    DropTestsOfProtocol(&entry->second);
    EraseProtocolEntry(entry);
}

void CQorBDataManager::StoreLoadedLink(int rowID)
{
    if (!linkCtrl_)
        return;
    const std::unique_ptr<CQorGymDeckLink> loaded = linkCtrl_->Find(rowID);
    if (loaded)
        links_[loaded->GetGymDeckID()] = *loaded;
}

void CQorBDataManager::OnGymDeckLinkInserted(int id)
{
    if (!FindGymDeckLinkByRowID(id))
        StoreLoadedLink(id);
}

void CQorBDataManager::OnGymDeckLinkUpdated(int id)
{
    const CQorGymDeckLink* cached = FindGymDeckLinkByRowID(id);
    if (!cached || !linkCtrl_)
        return;
    const std::unique_ptr<CQorGymDeckLink> loaded = linkCtrl_->Find(id);
    if (!loaded)
        return;
    // A link moved to another service user must not stay under the old one too.
    if (cached->GetGymDeckID() != loaded->GetGymDeckID())
        links_.erase(cached->GetGymDeckID());
    links_[loaded->GetGymDeckID()] = *loaded;
}

void CQorBDataManager::OnGymDeckLinkDeleted(int id)
{
    if (const CQorGymDeckLink* cached = FindGymDeckLinkByRowID(id))
        links_.erase(cached->GetGymDeckID());
}
