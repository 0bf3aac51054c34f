#pragma once

#include "core/CQorBPerformance.h"
#include "core/CQorTestType.h"

#include <cstddef>
#include <cstdint>
#include <list>

// A balance protocol: the sampling frequency, duration and averaging of every performance, the
// optional analysis window, and the ordered steps (performances) it owns.
//
// The steps are kept ascending by ExecuteNumber in a linked list whose entries never move, so a
// step pointer stays valid until the steps are cleared or the protocol is destroyed. The protocol
// has one walking cursor (GetFirstPerformance / GetNextPerformance): walks over the same protocol
// must not nest.
class CQorBProtocol : public CQorTestType {
public:
    CQorBProtocol() = default;
    // Copies the fields; copies the steps only when `other` has HasBPerfs set, pointing each copied
    // step at the new protocol. The copy has no walk in progress.
    CQorBProtocol(const CQorBProtocol& other);
    // Copies the fields and always the steps (the old ones are destroyed first), each pointed at
    // this protocol. A walk starts again with GetFirstPerformance.
    CQorBProtocol& operator=(const CQorBProtocol& other);
    ~CQorBProtocol() = default;

    // Stores a frequency of 50 to 400 Hz and returns true; refuses any other value (false, no
    // change). A wider integer counts by its low 16 bits, as the stored field is 16-bit.
    bool SetSampleFrequency(int hertz);
    bool SetMeasureTime(int seconds);
    bool SetAverageFactor(int samples);
    bool SetHasBPerfs(bool value);
    void SetLimitData(bool value) { limitData_ = value; }
    void SetLimitDataBeginning(int milliseconds) { limitDataBeginning_ = milliseconds; }
    void SetLimitDataEnd(int milliseconds) { limitDataEnd_ = milliseconds; }

    std::int16_t GetSampleFrequency() const { return sampleFrequency_; }
    int GetMeasureTime() const { return measureTime_; }
    int GetAverageFactor() const { return averageFactor_; }
    bool GetHasBPerfs() const { return hasBPerfs_; }
    bool GetLimitData() const { return limitData_; }
    int GetLimitDataBeginning() const { return limitDataBeginning_; }
    int GetLimitDataEnd() const { return limitDataEnd_; }

    // Appends a copy of `step` linked to this protocol, re-sorts the steps by ExecuteNumber
    // (stable: a new step goes after those with the same number) and returns the stored copy.
    // A walk in progress goes on from its step's new place.
    CQorBPerformance* AddPerformance(const CQorBPerformance& step);
    CQorBPerformance* GetFirstPerformance();
    CQorBPerformance* GetNextPerformance();
    std::size_t GetPerformanceCount() const { return performances_.size(); }
    const std::list<CQorBPerformance>& GetPerformances() const { return performances_; }
    // Destroys every step (the protocol wizard empties the list before adding the edited steps).
    void ClearPerformances();

private:
    using StepList = std::list<CQorBPerformance>;

    void copyStepsFrom(const CQorBProtocol& other);

    // No frequency is settled for a new protocol: every path that uses one offers it a value.
    std::int16_t sampleFrequency_ = 0;
    int measureTime_ = 0;
    int averageFactor_ = 1;
    bool hasBPerfs_ = false;
    StepList performances_;
    // At performances_.end() both before a walk and after its last step.
    StepList::iterator cursor_ = performances_.end();
    bool limitData_ = false;
    int limitDataBeginning_ = 0;
    int limitDataEnd_ = 0;
};
