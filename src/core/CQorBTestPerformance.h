#pragma once

#include "core/CQorBResult.h"
#include "core/QorTypes.h"

#include <QString>
#include <cstddef>
#include <memory>
#include <vector>

class CQorBTest;
class CQorBPerformance;

// One performance of a balance test (a row of table BalanceTestPerformances): its number, name and
// notes, the centre-of-pressure series (millimetres, one value per sample), the sensor loads
// (kilograms, SensorCount values per sample, interleaved by sample), the left/right weight
// distribution, the evaluation status and the start time.
//
// The performance keeps its result alive: the result is shared, so copies of a performance share
// the one result, and the result is freed with the last performance that holds it. The test and
// protocol-step links are not owned.
class CQorBTestPerformance {
public:
    // Status values.
    static constexpr int StatusPassed = 0;
    static constexpr int StatusFailed = 1;
    static constexpr int StatusSkipped = 2;

    CQorBTestPerformance() = default;
    // Copies every field and the three series; the copy names the same test, result and step.
    CQorBTestPerformance(const CQorBTestPerformance&) = default;
    CQorBTestPerformance& operator=(const CQorBTestPerformance&) = default;
    ~CQorBTestPerformance() = default;

    bool SetTest(CQorBTest* test);
    bool SetResult(std::shared_ptr<CQorBResult> result);
    bool SetExecuteNumber(int number);
    bool SetName(const QString& text);
    bool SetDataX(std::vector<double> values);
    bool SetDataY(std::vector<double> values);
    bool SetForceData(std::vector<double> values);
    bool SetInfo(const QString& text);
    bool SetRightDistribution(float percent);
    bool SetLeftDistribution(float percent);
    bool SetProtocolPerformance(CQorBPerformance* step);
    bool SetStatus(int status);
    bool SetStartTime(TDateTime value);

    CQorBTest* GetTest() const { return test_; }
    // Null when no result is attached.
    CQorBResult* GetResult() const { return result_.get(); }
    const std::shared_ptr<CQorBResult>& GetSharedResult() const { return result_; }
    int GetExecuteNumber() const { return executeNumber_; }
    const QString& GetName() const { return name_; }
    // The series themselves, writable; DataX and DataY keep the same length.
    std::vector<double>& GetDataX() { return dataX_; }
    const std::vector<double>& GetDataX() const { return dataX_; }
    std::vector<double>& GetDataY() { return dataY_; }
    const std::vector<double>& GetDataY() const { return dataY_; }
    std::vector<double>& GetForceData() { return forceData_; }
    const std::vector<double>& GetForceData() const { return forceData_; }
    const QString& GetInfo() const { return info_; }
    float GetRightDistribution() const { return rightDistribution_; }
    float GetLeftDistribution() const { return leftDistribution_; }
    // The protocol step followed; null for a protocol without steps.
    CQorBPerformance* GetProtocolPerformance() const { return protocolPerformance_; }
    int GetStatus() const { return status_; }
    TDateTime GetStartTime() const { return startTime_; }

    // Gives DataX and DataY `count` values each: the first min(old, count) are kept and new ones
    // are 0.0. ForceData is left alone.
    bool ResizeData(std::size_t count);

private:
    CQorBTest* test_ = nullptr;
    std::shared_ptr<CQorBResult> result_;
    int executeNumber_ = 0;
    QString name_;
    std::vector<double> dataX_;
    std::vector<double> dataY_;
    std::vector<double> forceData_;
    QString info_;
    float rightDistribution_ = 0.0f;
    float leftDistribution_ = 0.0f;
    CQorBPerformance* protocolPerformance_ = nullptr;
    int status_ = StatusPassed;
    TDateTime startTime_ = 0.0;
};
