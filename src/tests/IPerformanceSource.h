#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// What the analysis of one performance needs of its protocol.
struct AnalysisProtocol {
    std::int16_t SampleFrequency = 0;  // Hz, of the stored series
    std::uint32_t AverageFactor = 1;
    bool LimitData = false;            // analyse only the window below
    int LimitDataBeginning = 0;        // ms, inclusive
    int LimitDataEnd = 0;              // ms, inclusive
};

inline constexpr int kPerformanceStatusSkipped = 2;

// What the analysis needs of one performance of a test besides its series.
struct AnalysisPerformance {
    int Status = 0;                    // kPerformanceStatusSkipped: skipped during recording
    float LeftDistribution = 0.0f;     // percent of the weight
    float RightDistribution = 0.0f;
    bool HasType = false;              // the performance has a protocol step with a performance type
    QString TypeName;                  // that type's Name
};

// The analysed test as the analysis threads see it. The owner keeps the source alive and unchanged
// until every thread that reads it has ended; all calls may come from any of those threads at once.
// Protocol, Describe and MetricUnits read what the owner holds in memory; LoadSeries may read the
// database through a connection of the calling thread's own.
class IPerformanceSource {
public:
    virtual ~IPerformanceSource() = default;

    virtual int PerformanceCount() const = 0;
    virtual AnalysisProtocol Protocol() const = 0;
    // Nothing for a position outside the test's list.
    virtual std::optional<AnalysisPerformance> Describe(int index) const = 0;
    // The centre-of-pressure series in millimetres, one value per sample; false when they cannot be read.
    virtual bool LoadSeries(int index, std::vector<double>& dataX, std::vector<double>& dataY) const = 0;
    // The Units setting: true for millimetres, false for inches.
    virtual bool MetricUnits() const = 0;
};
