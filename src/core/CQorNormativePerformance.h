#pragma once

#include <QString>

class CQorNormativePerson;

// The stored analysis values of one performance of one recorded balance test of a normative
// person. Units are those of the analysis: millimetres, mm², mm/s, hertz, seconds, percent, years.
// The owner link names the person whose list holds the performance; it is not owned, and copies
// keep it.
class CQorNormativePerformance {
public:
    explicit CQorNormativePerformance(CQorNormativePerson* owner = nullptr) : owner_(owner) {}
    CQorNormativePerformance(const CQorNormativePerformance&) = default;
    CQorNormativePerformance& operator=(const CQorNormativePerformance&) = default;
    ~CQorNormativePerformance() = default;

    bool SetOwner(CQorNormativePerson* owner);
    bool SetID(int id);
    bool SetMeasurementTime(int seconds);
    bool SetExecuteNumber(int number);
    bool SetExecuteCount(int count);
    bool SetSamplingRate(int hertz);
    bool SetTraceLength(double value);
    bool SetC95Area(double value);
    bool SetSTDVelocity(double value);
    bool SetLWeightDist(double value);
    bool SetRWeightDist(double value);
    bool SetXMin(double value);
    bool SetXMax(double value);
    bool SetXMean(double value);
    bool SetXSTDev(double value);
    bool SetYMin(double value);
    bool SetYMax(double value);
    bool SetYMean(double value);
    bool SetYSTDev(double value);
    bool SetRQ(int percent);
    bool SetPerformanceType(const QString& text);
    bool SetPersonAge(int years);

    CQorNormativePerson* GetOwner() const { return owner_; }
    // -1 while not stored.
    int GetID() const { return id_; }
    int GetMeasurementTime() const { return measurementTime_; }
    int GetExecuteNumber() const { return executeNumber_; }
    int GetExecuteCount() const { return executeCount_; }
    int GetSamplingRate() const { return samplingRate_; }
    double GetTraceLength() const { return traceLength_; }
    // Area of the 90 % confidence ellipse, whatever the name says.
    double GetC95Area() const { return c95Area_; }
    double GetSTDVelocity() const { return stdVelocity_; }
    double GetLWeightDist() const { return lWeightDist_; }
    double GetRWeightDist() const { return rWeightDist_; }
    double GetXMin() const { return xMin_; }
    double GetXMax() const { return xMax_; }
    double GetXMean() const { return xMean_; }
    double GetXSTDev() const { return xSTDev_; }
    double GetYMin() const { return yMin_; }
    double GetYMax() const { return yMax_; }
    double GetYMean() const { return yMean_; }
    double GetYSTDev() const { return ySTDev_; }
    int GetRQ() const { return rq_; }
    // Such as "EYES OPEN".
    const QString& GetPerformanceType() const { return performanceType_; }
    int GetPersonAge() const { return personAge_; }

private:
    CQorNormativePerson* owner_ = nullptr;
    int id_ = -1;
    int measurementTime_ = 0;
    int executeNumber_ = 0;
    int executeCount_ = 0;
    int samplingRate_ = 0;
    double traceLength_ = 0.0;
    double c95Area_ = 0.0;
    double stdVelocity_ = 0.0;
    double lWeightDist_ = 0.0;
    double rWeightDist_ = 0.0;
    double xMin_ = 0.0;
    double xMax_ = 0.0;
    double xMean_ = 0.0;
    double xSTDev_ = 0.0;
    double yMin_ = 0.0;
    double yMax_ = 0.0;
    double yMean_ = 0.0;
    double ySTDev_ = 0.0;
    int rq_ = 0;
    QString performanceType_;
    int personAge_ = 0;
};
