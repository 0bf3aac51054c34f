#pragma once

#include "core/CQorBResult.h"

#include <QString>
#include <vector>

class CQorBTest;
class CQorNormativePerformance;
class IComparisonReader;

// The comparison population of one performance of an analysed test, and the limits it yields: for
// each sway measure the values at four fractions of the sorted population (by default 5 %, 10 %,
// 90 % and 95 %). The comparison thread fills the population and computes the limits; the views
// read them through GetLimits once the thread has reported.
//
// No lock: the owner clears the holder before a comparison starts and reads it only after the
// comparison has reported; in between only the comparison thread uses it.
class CBalanceResultsCtrl {
public:
    static constexpr int kMeasureCount = 12;
    static constexpr int kColumnCount = 4;
    // Rows of the limit table.
    enum Measure {
        TraceLengthRow, C95AreaRow, STDVelocityRow, RQRow, XMinRow, XMaxRow, XMeanRow, XStdRow,
        YMinRow, YMaxRow, YMeanRow, YStdRow
    };
    // Parameter codes of GetLimits (views order: area first).
    static constexpr int kParameterCount = 14;
    static constexpr int kLeftDistributionCode = 12;
    static constexpr int kRightDistributionCode = 13;

    // What became of one performance offered to the population.
    enum class Outcome {
        Added,
        NoSuchPerformance,   // the index lies outside the test: nothing added, nothing to tell
        NoSamples,           // the performance holds no samples: nothing added, nothing to tell
        SamplesUnavailable,  // the Romberg partner's samples could not be read
        CorruptedTest,       // the test could not be computed (a missing partner, no memory)
    };

    // The fractions come from the settings record: MeanLimit, 10 % and HighLimit and OverLimit
    // percent with CustomLimits, else 0.05, 0.1, 0.9 and 0.95. A later change of the settings
    // reaches only holders made afterwards.
    CBalanceResultsCtrl();

    // Empties the population and zeroes every limit and the population count.
    void Clear();

    // Adds the result of the performance at `index` of a test of the population. The names are the
    // upper-cased performance-type names of its protocol step and of the steps before and after it
    // ("" where there is none). A Romberg partner without samples in memory is read through
    // `reader` (which may be null when every partner is loaded).
    Outcome ComputeResults(CQorBTest& test, int index, const QString& name, const QString& before,
                           const QString& after, IComparisonReader* reader);
    // The same computation without adding: fills `result` and returns Added when there is one. It
    // touches nothing of the holder, so several threads may run it at once on different tests.
    static Outcome ComputeResult(CQorBTest& test, int index, const QString& name, const QString& before,
                                 const QString& after, IComparisonReader* reader, CQorBResult& result);
    // The text that tells the user of an outcome; empty for the outcomes that tell nothing.
    static QString MessageFor(Outcome outcome, const CQorBTest& test);

    // Adds the stored values of a normative performance; its trace length is scaled from its own
    // recording time to `measureTime` (seconds), the analysed protocol's.
    void AddNormativeResult(const CQorNormativePerformance& performance, int measureTime);
    // Adds a result computed elsewhere (by ComputeResult).
    void AppendResult(const CQorBResult& result);

    // Ranks the population and fills the limits. With three results or fewer the limits stay as
    // they are; the holder counts as computed in any case.
    void ComputeStatistics();

    // Limit `column` (0 to 3) of parameter `code`: 0 area, 1 trace length, 2 velocity deviation,
    // 3 Romberg quotient, 4 to 11 X min, max, mean, deviation and Y min, max, mean, deviation,
    // 12 and 13 the left and right distribution. Lengths are turned into inches (the area into
    // square inches) when the Units setting is not metric. 0 for a column or code out of range.
    long double GetLimits(int column, int code) const;

    // The index j, 1 <= j < count, of the sorted value that a fraction selects: the largest with
    // j < count x fraction, compared exactly; -1 when there is none.
    static int LimitPosition(int count, double fraction);

    const std::vector<CQorBResult>& GetResults() const { return results_; }
    bool IsComputed() const { return computed_; }
    int GetPopulationCount() const { return populationCount_; }
    double GetFraction(int column) const { return fractions_[column]; }
    double GetStatistic(Measure row, int column) const { return statistics_[row][column]; }
    float GetLeftLimit(int column) const { return leftLimits_[column]; }
    float GetRightLimit(int column) const { return rightLimits_[column]; }

private:
    std::vector<CQorBResult> results_;
    double statistics_[kMeasureCount][kColumnCount] = {};
    float leftLimits_[kColumnCount] = {};
    float rightLimits_[kColumnCount] = {};
    double fractions_[kColumnCount] = {};
    int populationCount_ = 0;
    bool computed_ = false;
};
