#include "tests/CPerformanceSnapshot.h"

CPerformanceSnapshot::CPerformanceSnapshot(AnalysisProtocol protocol, std::vector<Performance> performances,
                                           bool metricUnits)
    : protocol_(protocol), performances_(std::move(performances)), metricUnits_(metricUnits)
{
}

int CPerformanceSnapshot::PerformanceCount() const
{
    return static_cast<int>(performances_.size());
}

const CPerformanceSnapshot::Performance* CPerformanceSnapshot::At(int index) const
{
    if (index < 0 || index >= PerformanceCount())
        return nullptr;
    return &performances_[static_cast<std::size_t>(index)];
}

std::optional<AnalysisPerformance> CPerformanceSnapshot::Describe(int index) const
{
    const Performance* performance = At(index);
    if (!performance)
        return std::nullopt;
    return performance->Description;
}

bool CPerformanceSnapshot::LoadSeries(int index, std::vector<double>& dataX, std::vector<double>& dataY) const
{
    const Performance* performance = At(index);
    if (!performance)
        return false;
    dataX = performance->DataX;
    dataY = performance->DataY;
    return true;
}
