#include "tests/CBAnalyzeThread.h"

#include "core/CQorBPerformanceType.h"
#include "core/CQorBTest.h"
#include "platform/MainThreadDispatcher.h"
#include "platform/Prompts.h"
#include "tests/CBalanceResultsCtrl.h"

#include <QDate>
#include <algorithm>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>

namespace {

const QString& LoadErrorText()
{
    static const QString text = QStringLiteral("Error calculating comparison data!");
    return text;
}

// Sets `flag` when the scope ends, however it ends.
struct SetOnExit {
    std::atomic<bool>& flag;
    ~SetOnExit() { flag.store(true); }
};

}  // namespace

// What one test of a group gave: its results and messages in the order they arose. `Done` stays
// false for a test the thread was stopped in; `LoadFailed` ends the group's pass after this test.
struct CBAnalyzeThread::TestOutcome {
    std::vector<CQorBResult> Results;
    std::vector<QString> Messages;
    bool LoadFailed = false;
    bool Done = false;
};

// What one reading thread of a group pass keeps from pass to pass: its database reader, and copies
// of the protocols that pair each loaded test's performances with the steps (that pairing walks the
// protocol, which must therefore belong to one thread).
class CBAnalyzeThread::Worker {
public:
    IComparisonReader* Reader(const ComparisonReaderFactory& factory)
    {
        if (!readerMade_) {
            readerMade_ = true;
            reader_ = factory ? factory() : nullptr;
        }
        return reader_.get();
    }

    CQorBProtocol* ProtocolFor(const ComparisonProtocol& protocol)
    {
        auto [entry, added] = protocols_.try_emplace(&protocol);
        if (added)
            entry->second = protocol.Protocol;
        return &entry->second;
    }

    // The protocol copies of one group pass name that group's copies; the next pass starts anew.
    void ForgetProtocols() { protocols_.clear(); }

private:
    bool readerMade_ = false;
    std::unique_ptr<IComparisonReader> reader_;
    std::map<const ComparisonProtocol*, CQorBProtocol> protocols_;
};

CBAnalyzeThread::CBAnalyzeThread(bool createSuspended, CBalanceResultsCtrl* holder,
                                 ComparisonReaderFactory readers, std::weak_ptr<const void> owner)
    : holder_(holder),
      readerFactory_(std::move(readers)),
      owner_(std::move(owner)),
      workerCount_(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
{
    if (!createSuspended)
        Resume();
}

CBAnalyzeThread::~CBAnalyzeThread()
{
    Terminate();
    WaitFor();
}

void CBAnalyzeThread::SetTest(const CQorBTest* test)
{
    test_ = test;
    testCreated_ = test ? test->GetCreated() : 0.0;
    measureTime_ = test && test->GetProtocol() ? test->GetProtocol()->GetMeasureTime() : 0;
    ResolveReferenceStep();
}

void CBAnalyzeThread::SetPerformanceIndex(int index)
{
    performanceIndex_ = index;
    ResolveReferenceStep();
}

void CBAnalyzeThread::ResolveReferenceStep()
{
    referenceType_ = nullptr;
    referenceTypeName_.clear();
    if (!test_ || !test_->GetProtocol() || performanceIndex_ < 0)
        return;
    const std::list<CQorBPerformance>& steps = test_->GetProtocol()->GetPerformances();
    if (static_cast<std::size_t>(performanceIndex_) >= steps.size())
        return;
    const CQorBPerformance& step = *std::next(steps.begin(), performanceIndex_);
    // A step without a performance type has nothing to be compared with.
    referenceType_ = step.GetPerformanceType();
    if (referenceType_)
        referenceTypeName_ = referenceType_->GetName();
}

void CBAnalyzeThread::SetGender(const QString& gender)
{
    gender_ = gender;
}

void CBAnalyzeThread::SetAgeRange(int high, int low)
{
    ageHigh_ = high;
    ageLow_ = low;
}

void CBAnalyzeThread::SetRangeB(int high, int low)
{
    heightHigh_ = high;
    heightLow_ = low;
}

void CBAnalyzeThread::SetRangeC(int high, int low)
{
    weightHigh_ = high;
    weightLow_ = low;
}

void CBAnalyzeThread::SetWorkerCount(int count)
{
    workerCount_ = std::max(count, 1);
}

void CBAnalyzeThread::AddComparisonGroup(ComparisonGroup group)
{
    groups_.push_back(std::move(group));
}

void CBAnalyzeThread::AddComparisonType(ComparisonNormativeType type)
{
    types_.push_back(std::move(type));
}

void CBAnalyzeThread::Resume()
{
    if (started_)
        return;
    started_ = true;
    thread_ = std::thread([this] {
        try {
            Execute();
        } catch (...) {
            // An error ends the comparison without a report, as a stop does.
            finished_.store(true);
        }
    });
}

void CBAnalyzeThread::Terminate()
{
    terminated_.store(true);
}

void CBAnalyzeThread::WaitFor()
{
    if (thread_.joinable())
        thread_.join();
}

void CBAnalyzeThread::Execute()
{
    SetOnExit finished{finished_};
    const bool completed = RunPasses();
    // The readers' connections and page caches are let go as soon as the reading is over.
    workers_.clear();
    if (!completed)
        return;
    // Even with nothing chosen the holder is computed and the owner told, so that a comparison
    // always comes to an end (with an empty population).
    if (holder_)
        holder_->ComputeStatistics();
    if (!terminated_)
        ReportFinished();
}

bool CBAnalyzeThread::RunPasses()
{
    while (!groups_.empty()) {
        if (terminated_)
            return false;
        CollectGroup(groups_.back());
        if (terminated_)
            return false;
        groups_.pop_back();
    }
    while (!types_.empty()) {
        if (terminated_)
            return false;
        CollectNormativeType(types_.back());
        if (terminated_)
            return false;
        types_.pop_back();
    }
    return !terminated_;
}

void CBAnalyzeThread::CollectGroup(const ComparisonGroup& group)
{
    // Only steps of the very performance type of the analysed step are compared.
    if (!referenceType_ || !holder_)
        return;
    std::vector<const ComparisonTest*> tests;
    for (const ComparisonPerson& person : group.GetPersons()) {
        if (!AdmitsPerson(person.Person))
            continue;
        for (const ComparisonTest& test : person.Tests)
            tests.push_back(&test);
    }
    std::vector<TestOutcome> outcomes(tests.size());
    RunTests(tests, outcomes);
    for (auto& worker : workers_)
        worker->ForgetProtocols();
    if (!terminated_)
        MergeOutcomes(outcomes);
}

// Runs the tests of one group on up to workerCount_ threads (this one among them). Threads take the
// tests in order; after a test whose data could not be read no later test is started, as the pass
// ends there.
void CBAnalyzeThread::RunTests(const std::vector<const ComparisonTest*>& tests, std::vector<TestOutcome>& outcomes)
{
    const std::size_t count = tests.size();
    if (count == 0)
        return;
    const std::size_t threads = std::min(static_cast<std::size_t>(workerCount_), count);
    while (workers_.size() < threads)
        workers_.push_back(std::make_unique<Worker>());
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> firstFailure{std::numeric_limits<std::size_t>::max()};
    std::atomic<bool> failed{false};
    std::mutex errorMutex;
    std::exception_ptr error;
    auto work = [&](Worker& worker) {
        for (;;) {
            if (terminated_ || failed)
                return;
            const std::size_t i = next.fetch_add(1);
            if (i >= count || i > firstFailure.load())
                return;
            CollectTest(*tests[i], worker, outcomes[i]);
            if (!outcomes[i].LoadFailed)
                continue;
            std::size_t failedAt = firstFailure.load();
            while (i < failedAt && !firstFailure.compare_exchange_weak(failedAt, i)) {
            }
        }
    };
    // An error on any of the threads stops them all and ends the comparison once they are joined.
    auto guarded = [&](Worker& worker) {
        try {
            work(worker);
        } catch (...) {
            std::lock_guard lock(errorMutex);
            if (!error)
                error = std::current_exception();
            failed = true;
        }
    };
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t)
        helpers.emplace_back(guarded, std::ref(*workers_[t]));
    guarded(*workers_[0]);
    for (std::thread& helper : helpers)
        helper.join();
    if (error)
        std::rethrow_exception(error);
}

void CBAnalyzeThread::CollectTest(const ComparisonTest& header, Worker& worker, TestOutcome& outcome) const
{
    // A header without a protocol has no steps, so nothing of it is compared.
    if (!header.Protocol) {
        outcome.Done = true;
        return;
    }
    const auto failLoading = [&outcome] {
        outcome.Messages.push_back(LoadErrorText());
        outcome.LoadFailed = true;
        outcome.Done = true;
    };
    IComparisonReader* reader = worker.Reader(readerFactory_);
    CQorBTest test(header.Header);
    test.SetProtocol(worker.ProtocolFor(*header.Protocol));
    if (!reader || !reader->LoadTestPerformancesXY(test))
        return failLoading();

    const std::vector<ComparisonProtocol::Step>& steps = header.Protocol->Steps;
    QString previous, current, next;
    for (std::size_t p = 0; p < test.GetPerformanceCount(); ++p) {
        if (terminated_)
            return;
        previous = current;
        current = p < steps.size() ? steps[p].TypeName : QString();
        next = p + 1 < steps.size() ? steps[p + 1].TypeName : QString();
        if (p >= steps.size() || steps[p].Type != referenceType_)
            continue;
        CQorBTestPerformance& performance = test.GetPerformance(p);
        // The status is read with the performance, so a skipped one is never compared.
        if (performance.GetStatus() == CQorBTestPerformance::StatusSkipped)
            continue;
        if (performance.GetDataX().empty() && !reader->LoadPerformanceSamples(performance))
            return failLoading();
        CQorBResult result;
        const auto computed = CBalanceResultsCtrl::ComputeResult(test, static_cast<int>(p), current.toUpper(),
                                                                 previous.toUpper(), next.toUpper(), reader, result);
        if (computed == CBalanceResultsCtrl::Outcome::Added) {
            outcome.Results.push_back(result);
            continue;
        }
        const QString message = CBalanceResultsCtrl::MessageFor(computed, test);
        if (!message.isEmpty())
            outcome.Messages.push_back(message);
    }
    outcome.Done = true;
}

void CBAnalyzeThread::MergeOutcomes(std::vector<TestOutcome>& outcomes)
{
    for (TestOutcome& outcome : outcomes) {
        if (!outcome.Done)
            return;
        for (const QString& message : outcome.Messages)
            PostMessage(message);
        for (const CQorBResult& result : outcome.Results)
            holder_->AppendResult(result);
        if (outcome.LoadFailed)
            return;
    }
}

void CBAnalyzeThread::CollectNormativeType(const ComparisonNormativeType& type)
{
    if (!referenceType_ || !holder_)
        return;
    const QString reference = referenceTypeName_.toUpper();
    for (const CQorNormativeGroup& group : type.Groups) {
        for (const CQorNormativePerson& person : group.GetPersons()) {
            if (terminated_)
                return;
            if (!AdmitsBody(person.GetSex(), person.GetHeight(), person.GetWeight()))
                continue;
            for (const CQorNormativePerformance& performance : person.GetPerformances()) {
                if (terminated_)
                    return;
                if (AdmitsAge(performance.GetPersonAge()) && performance.GetPerformanceType().toUpper() == reference)
                    holder_->AddNormativeResult(performance, measureTime_);
            }
        }
    }
}

bool CBAnalyzeThread::AdmitsAge(int years) const
{
    if (ageLow_ == 0 && ageHigh_ == 0)
        return true;
    return years >= ageLow_ && years <= ageHigh_;
}

bool CBAnalyzeThread::AdmitsBody(const QString& sex, int heightCm, int weightGrams) const
{
    if (weightLow_ != 0 && weightHigh_ != 0) {
        const int kilograms = weightGrams / 1000;
        if (kilograms < weightLow_ || kilograms > weightHigh_)
            return false;
    }
    if (heightLow_ != 0 && heightHigh_ != 0 && (heightCm < heightLow_ || heightCm > heightHigh_))
        return false;
    return gender_.isEmpty() || gender_ == sex;
}

bool CBAnalyzeThread::AdmitsPerson(const CQorPerson& person) const
{
    return AdmitsAge(AgeAtTest(person.GetDateOfBirth())) &&
           AdmitsBody(person.GetSex(), person.GetHeight(), person.GetWeight());
}

// The age in whole years on the day of the analysed test: the days between birth and the test read
// as a date counted from 30 December 1899, whose year minus 1900 is the age.
int CBAnalyzeThread::AgeAtTest(TDateTime dateOfBirth) const
{
    const auto days = static_cast<qint64>(testCreated_ - dateOfBirth);
    return QDate(1899, 12, 30).addDays(days).year() - 1900;
}

void CBAnalyzeThread::PostMessage(const QString& text) const
{
    MainThreadDispatcher::instance().post(owner_, [text] { GetPrompts().messageText(text); });
}

void CBAnalyzeThread::ReportFinished()
{
    MainThreadDispatcher::instance().post(owner_, [this, alive = std::weak_ptr<const char>(alive_)] {
        if (alive.expired())
            return;
        if (OnFinished)
            OnFinished();
    });
}
