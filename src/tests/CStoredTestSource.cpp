#include "tests/CStoredTestSource.h"

#include "core/CQorBPerformance.h"
#include "core/CQorBPerformanceType.h"
#include "core/CQorBSettings.h"
#include "database/mappers/CQorBDataManager.h"
#include "tests/ComparisonDatabaseReader.h"

#include <algorithm>
#include <exception>
#include <map>
#include <mutex>
#include <thread>

// One reader per calling thread. A reader belongs to the thread that made it and is used by that
// thread alone; it is closed when the thread ends, or with the source for a thread still running.
class CStoredTestSource::ThreadReaders : public std::enable_shared_from_this<ThreadReaders> {
public:
    explicit ThreadReaders(ComparisonReaderFactory factory) : factory_(std::move(factory)) {}

    ThreadReaders(const ThreadReaders&) = delete;
    ThreadReaders& operator=(const ThreadReaders&) = delete;

    // The calling thread's reader, made on its first call; null when none could be made (a thread
    // that failed once is not retried: opening an encrypted file with a key is slow).
    IComparisonReader* ForCallingThread()
    {
        const std::thread::id self = std::this_thread::get_id();
        {
            std::lock_guard lock(mutex_);
            const auto found = readers_.find(self);
            if (found != readers_.end())
                return found->second.get();
        }
        // Made outside the lock, so that the threads of one test open their connections side by side.
        std::unique_ptr<IComparisonReader> reader = factory_ ? factory_() : nullptr;
        IComparisonReader* kept = nullptr;
        {
            std::lock_guard lock(mutex_);
            kept = readers_.try_emplace(self, std::move(reader)).first->second.get();
        }
        ReleaseAtThreadExit();
        return kept;
    }

    void Release(std::thread::id thread)
    {
        std::unique_ptr<IComparisonReader> released;
        std::lock_guard lock(mutex_);
        const auto found = readers_.find(thread);
        if (found == readers_.end())
            return;
        released = std::move(found->second);
        readers_.erase(found);
    }

private:
    // Closes this thread's reader when the thread ends, if the source is still there by then.
    void ReleaseAtThreadExit()
    {
        struct AtExit {
            std::vector<std::weak_ptr<ThreadReaders>> sources;
            ~AtExit()
            {
                const std::thread::id self = std::this_thread::get_id();
                for (const std::weak_ptr<ThreadReaders>& source : sources)
                    if (const std::shared_ptr<ThreadReaders> readers = source.lock())
                        readers->Release(self);
            }
        };
        thread_local AtExit atExit;
        std::erase_if(atExit.sources, [](const std::weak_ptr<ThreadReaders>& source) { return source.expired(); });
        atExit.sources.push_back(weak_from_this());
    }

    const ComparisonReaderFactory factory_;
    std::mutex mutex_;
    std::map<std::thread::id, std::unique_ptr<IComparisonReader>> readers_;
};

CStoredTestSource::CStoredTestSource(const CQorBTest& test, bool metricUnits, ComparisonReaderFactory readers)
    : protocol_(ProtocolOf(test)),
      metricUnits_(metricUnits),
      rowKey_(std::make_unique<CQorBTest>()),
      readers_(std::make_shared<ThreadReaders>(std::move(readers)))
{
    rowKey_->SetID(test.GetID());
    performances_.reserve(test.GetPerformanceCount());
    for (const CQorBTestPerformance& performance : test.GetPerformances())
        performances_.push_back(DescriptionOf(performance));
}

CStoredTestSource::~CStoredTestSource() = default;

std::shared_ptr<CStoredTestSource> CStoredTestSource::FromDataManager(CQorBDataManager& manager,
                                                                      const TestStub& stored)
{
    CQorBTest test(stored);
    if (!manager.LoadTestPerformancesXY(test))
        return nullptr;
    const CQorBSettings* settings = manager.GetSettings();
    const bool metric = settings ? settings->Units : true;
    const CQorDatabase_SQLite* database = manager.GetDatabase();
    ComparisonReaderFactory readers =
        database ? ComparisonDatabaseReader::FactoryFor(*database) : ComparisonReaderFactory();
    return std::make_shared<CStoredTestSource>(test, metric, std::move(readers));
}

AnalysisProtocol CStoredTestSource::ProtocolOf(const CQorBTest& test)
{
    AnalysisProtocol copy;
    const CQorBProtocol* protocol = test.GetProtocol();
    if (!protocol)
        return copy;
    copy.SampleFrequency = protocol->GetSampleFrequency();
    copy.AverageFactor = static_cast<std::uint32_t>(protocol->GetAverageFactor());
    copy.LimitData = protocol->GetLimitData();
    copy.LimitDataBeginning = protocol->GetLimitDataBeginning();
    copy.LimitDataEnd = protocol->GetLimitDataEnd();
    return copy;
}

CStoredTestSource::StoredPerformance CStoredTestSource::DescriptionOf(const CQorBTestPerformance& performance)
{
    StoredPerformance copy;
    copy.ExecuteNumber = performance.GetExecuteNumber();
    copy.Description.Status = performance.GetStatus();
    copy.Description.LeftDistribution = performance.GetLeftDistribution();
    copy.Description.RightDistribution = performance.GetRightDistribution();
    const CQorBPerformance* step = performance.GetProtocolPerformance();
    const CQorBPerformanceType* type = step ? step->GetPerformanceType() : nullptr;
    copy.Description.HasType = type != nullptr;
    if (type)
        copy.Description.TypeName = type->GetName();
    return copy;
}

int CStoredTestSource::PerformanceCount() const
{
    return static_cast<int>(performances_.size());
}

const CStoredTestSource::StoredPerformance* CStoredTestSource::At(int index) const
{
    if (index < 0 || index >= PerformanceCount())
        return nullptr;
    return &performances_[static_cast<std::size_t>(index)];
}

std::optional<AnalysisPerformance> CStoredTestSource::Describe(int index) const
{
    const StoredPerformance* performance = At(index);
    if (!performance)
        return std::nullopt;
    return performance->Description;
}

bool CStoredTestSource::LoadSeries(int index, std::vector<double>& dataX, std::vector<double>& dataY) const
{
    const StoredPerformance* performance = At(index);
    if (!performance)
        return false;
    // A failure to open or read (even one that throws) is reported as unreadable series, so that the
    // analysis still ends with a status rather than without a report.
    try {
        IComparisonReader* reader = readers_->ForCallingThread();
        if (!reader)
            return false;
        CQorBTestPerformance row;
        row.SetTest(rowKey_.get());
        row.SetExecuteNumber(performance->ExecuteNumber);
        if (!reader->LoadPerformanceSamples(row))
            return false;
        dataX = std::move(row.GetDataX());
        dataY = std::move(row.GetDataY());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
