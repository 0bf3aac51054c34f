#pragma once

#include "tests/IPerformanceSource.h"

// A performance source over values copied on the main thread: the test's protocol, its performances
// with their series and the Units setting. It never changes after construction, so any number of
// analysis threads may read it at once.
class CPerformanceSnapshot final : public IPerformanceSource {
public:
    struct Performance {
        AnalysisPerformance Description;
        std::vector<double> DataX;
        std::vector<double> DataY;
    };

    CPerformanceSnapshot(AnalysisProtocol protocol, std::vector<Performance> performances, bool metricUnits);

    int PerformanceCount() const override;
    AnalysisProtocol Protocol() const override { return protocol_; }
    std::optional<AnalysisPerformance> Describe(int index) const override;
    bool LoadSeries(int index, std::vector<double>& dataX, std::vector<double>& dataY) const override;
    bool MetricUnits() const override { return metricUnits_; }

private:
    const Performance* At(int index) const;

    AnalysisProtocol protocol_;
    std::vector<Performance> performances_;
    bool metricUnits_ = true;
};
