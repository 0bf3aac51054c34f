#pragma once

#include <QString>

class CQorBTest;

// The analysis results of one performance of a balance test (a row of table BalanceTestResult).
// PerformanceType, MeasureTime and the two distributions live in memory only: the table does not
// store them, so a loaded result has an empty text and 0 there. The test link is not owned.
//
// The C95 names are kept for the columns; the ellipse the analysis computes is the 90 % one.
class CQorBResult {
public:
    CQorBResult() = default;
    CQorBResult(const CQorBResult&) = default;
    CQorBResult& operator=(const CQorBResult&) = default;
    ~CQorBResult() = default;

    void SetTest(CQorBTest* test) { test_ = test; }
    void SetExecuteNumber(int number) { executeNumber_ = number; }
    void SetPerformanceType(const QString& text) { performanceType_ = text; }
    void SetC95Area(double value) { c95Area_ = value; }
    void SetC95Angle(double value) { c95Angle_ = value; }
    void SetSTDVelocity(double value) { stdVelocity_ = value; }
    void SetC95Maj(double value) { c95Maj_ = value; }
    void SetC95Min(double value) { c95Min_ = value; }
    void SetTraceLength(double value) { traceLength_ = value; }
    void SetCArea(double value) { cArea_ = value; }
    void SetCLength(double value) { cLength_ = value; }
    void SetRQ(int percent) { rq_ = percent; }
    void SetMeasureTime(int seconds) { measureTime_ = seconds; }
    void SetLeftDistribution(float percent) { leftDistribution_ = percent; }
    void SetRightDistribution(float percent) { rightDistribution_ = percent; }
    void SetXMin(double value) { xMin_ = value; }
    void SetXMax(double value) { xMax_ = value; }
    void SetXMean(double value) { xMean_ = value; }
    void SetXStd(double value) { xStd_ = value; }
    void SetYMin(double value) { yMin_ = value; }
    void SetYMax(double value) { yMax_ = value; }
    void SetYMean(double value) { yMean_ = value; }
    void SetYStd(double value) { yStd_ = value; }
    void SetForwardLoS(double degrees) { forwardLoS_ = degrees; }
    void SetRearwardLoS(double degrees) { rearwardLoS_ = degrees; }
    void SetLeftwardLoS(double degrees) { leftwardLoS_ = degrees; }
    void SetRightwardLoS(double degrees) { rightwardLoS_ = degrees; }

    CQorBTest* GetTest() const { return test_; }
    int GetExecuteNumber() const { return executeNumber_; }
    // Upper case, such as "EYES OPEN"; empty for a limits-of-stability result.
    const QString& GetPerformanceType() const { return performanceType_; }
    // mm².
    double GetC95Area() const { return c95Area_; }
    double GetC95Angle() const { return c95Angle_; }
    // mm/s.
    double GetSTDVelocity() const { return stdVelocity_; }
    double GetC95Maj() const { return c95Maj_; }
    double GetC95Min() const { return c95Min_; }
    // mm.
    double GetTraceLength() const { return traceLength_; }
    double GetCArea() const { return cArea_; }
    double GetCLength() const { return cLength_; }
    // Romberg quotient in percent; 0 when there is none.
    int GetRQ() const { return rq_; }
    int GetMeasureTime() const { return measureTime_; }
    float GetLeftDistribution() const { return leftDistribution_; }
    float GetRightDistribution() const { return rightDistribution_; }
    double GetXMin() const { return xMin_; }
    double GetXMax() const { return xMax_; }
    double GetXMean() const { return xMean_; }
    double GetXStd() const { return xStd_; }
    double GetYMin() const { return yMin_; }
    double GetYMax() const { return yMax_; }
    double GetYMean() const { return yMean_; }
    double GetYStd() const { return yStd_; }
    // Lean angles in degrees.
    double GetForwardLoS() const { return forwardLoS_; }
    double GetRearwardLoS() const { return rearwardLoS_; }
    double GetLeftwardLoS() const { return leftwardLoS_; }
    double GetRightwardLoS() const { return rightwardLoS_; }

private:
    CQorBTest* test_ = nullptr;
    int executeNumber_ = 0;
    QString performanceType_;
    double c95Area_ = 0.0;
    double c95Angle_ = 0.0;
    double stdVelocity_ = 0.0;
    double c95Maj_ = 0.0;
    double c95Min_ = 0.0;
    double traceLength_ = 0.0;
    double cArea_ = 0.0;
    double cLength_ = 0.0;
    int rq_ = 0;
    int measureTime_ = 0;
    float leftDistribution_ = 0.0f;
    float rightDistribution_ = 0.0f;
    double xMin_ = 0.0;
    double xMax_ = 0.0;
    double xMean_ = 0.0;
    double xStd_ = 0.0;
    double yMin_ = 0.0;
    double yMax_ = 0.0;
    double yMean_ = 0.0;
    double yStd_ = 0.0;
    double forwardLoS_ = 0.0;
    double rearwardLoS_ = 0.0;
    double leftwardLoS_ = 0.0;
    double rightwardLoS_ = 0.0;
};
