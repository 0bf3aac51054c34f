#pragma once

#include "core/QorTypes.h"
#include "tests/ComparisonPopulation.h"
#include "tests/IComparisonReader.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class CBalanceResultsCtrl;
class CQorBPerformanceType;
class CQorBResult;
class CQorBTest;

// Gathers the comparison population of one performance of an analysed balance test into that
// performance's results holder: every performance of the same performance type in the tests of the
// persons of the chosen groups, and every normative performance of that type in the normative groups
// of the chosen types, of the persons that pass the age, height, weight and sex filters. Then it
// lets the holder compute its limits and reports to its owner on the main thread.
//
// The owner creates it suspended, sets the test, the filters and the work lists (copies made on the
// main thread), and resumes it. The thread reads only those copies and the database through readers
// of its own (one connection per thread it runs, several when the population is large); it opens no
// transaction and touches no cursor of the main thread. Messages and the report are posted to the
// main thread through the dispatcher and never wait for it; they are dropped when the owner is gone.
class CBAnalyzeThread {
public:
    using Callback = std::function<void()>;

    // `holder` (not owned) must outlive the thread; `readers` makes the database readers; `owner`
    // is the token of the object whose callback is stored in OnFinished. With createSuspended false
    // the thread starts at once (with nothing to compare unless it was configured before).
    CBAnalyzeThread(bool createSuspended, CBalanceResultsCtrl* holder, ComparisonReaderFactory readers,
                    std::weak_ptr<const void> owner);
    // Stops the thread at its next check and waits for it; a report not yet delivered is dropped.
    ~CBAnalyzeThread();

    CBAnalyzeThread(const CBAnalyzeThread&) = delete;
    CBAnalyzeThread& operator=(const CBAnalyzeThread&) = delete;

    // Configuration, on the main thread before Resume. The analysed test is read when it or the
    // index is set (its creation time, measure time and the step at the index), never by the thread.
    void SetTest(const CQorBTest* test);
    void SetPerformanceIndex(int index);
    void SetGender(const QString& gender);
    // Upper bound first. Both 0: any age.
    void SetAgeRange(int high, int low);
    // Height band in centimetres; applies only when both bounds are non-zero.
    void SetRangeB(int high, int low);
    // Weight band in kilograms; applies only when both bounds are non-zero.
    void SetRangeC(int high, int low);
    // How many threads may read and compute a group's tests at once (at least 1; by default the
    // number of cores).
    void SetWorkerCount(int count);
    // The work lists; processed from the last added to the first, every group before any type.
    void AddComparisonGroup(ComparisonGroup group);
    void AddComparisonType(ComparisonNormativeType type);

    void Resume();     // starts a thread created suspended; no effect otherwise
    void Terminate();  // asks the thread to stop at its next check
    void WaitFor();    // waits for the thread's end
    bool IsTerminated() const { return terminated_.load(); }
    // Set when the thread body has ended, reported or not.
    bool IsFinished() const { return finished_.load(); }

    // The thread body. A caller may also run it on its own thread on an object never resumed.
    void Execute();
    void CollectGroup(const ComparisonGroup& group);
    void CollectNormativeType(const ComparisonNormativeType& type);

    // The owner's completion callback, run on the main thread after the limits are computed; looked
    // up when the report runs, so it may be stored any time before the thread is resumed.
    Callback OnFinished;

private:
    struct TestOutcome;
    class Worker;

    void ResolveReferenceStep();
    // The group passes, then the normative passes; false when stopped on the way.
    bool RunPasses();
    bool AdmitsBody(const QString& sex, int heightCm, int weightGrams) const;
    bool AdmitsAge(int years) const;
    bool AdmitsPerson(const CQorPerson& person) const;
    int AgeAtTest(TDateTime dateOfBirth) const;
    void RunTests(const std::vector<const ComparisonTest*>& tests, std::vector<TestOutcome>& outcomes);
    void CollectTest(const ComparisonTest& test, Worker& worker, TestOutcome& outcome) const;
    void MergeOutcomes(std::vector<TestOutcome>& outcomes);
    void PostMessage(const QString& text) const;
    void ReportFinished();

    CBalanceResultsCtrl* holder_;
    ComparisonReaderFactory readerFactory_;
    std::weak_ptr<const void> owner_;
    std::shared_ptr<const char> alive_ = std::make_shared<const char>('\0');

    // What the thread keeps of the analysed test.
    const CQorBTest* test_ = nullptr;
    TDateTime testCreated_ = 0.0;
    int measureTime_ = 0;
    int performanceIndex_ = 0;
    // The performance type of the analysed test's step at the index; null without one.
    const CQorBPerformanceType* referenceType_ = nullptr;
    QString referenceTypeName_;

    int ageLow_ = 0, ageHigh_ = 0;
    int heightLow_ = 0, heightHigh_ = 0;
    int weightLow_ = 0, weightHigh_ = 0;
    QString gender_;
    int workerCount_ = 1;

    std::vector<ComparisonGroup> groups_;
    std::vector<ComparisonNormativeType> types_;
    std::vector<std::unique_ptr<Worker>> workers_;

    bool started_ = false;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    std::thread thread_;
};
