#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// An event object in the manner of the system's events: set, reset, pulse, and waits in real time.
// A manual-reset event stays set until reset; an auto-reset event lets exactly one wait through.
// Waits that must follow the link's (possibly virtual) time go through DeviceClock::Wait.
class DeviceEvent {
public:
    enum class ResetMode { Manual, Auto };

    explicit DeviceEvent(ResetMode mode) : mode_(mode) {}
    DeviceEvent(const DeviceEvent&) = delete;
    DeviceEvent& operator=(const DeviceEvent&) = delete;

    void Set();
    void Reset();
    // Wakes every current waiter once without leaving the event set.
    void Pulse();
    bool IsSet() const;

    // True when the event was set (an auto-reset event is cleared again); never waits.
    bool TryConsume();
    // Waits up to `timeout` of real time; true when signalled (a pulse ends the wait with false).
    bool WaitFor(std::chrono::microseconds timeout);
    // Waits without time limit until signalled (true) or until `cancel` is true and the event is
    // pulsed (false); a cancel that comes just before the wait is not missed.
    bool WaitUnless(const std::atomic<bool>& cancel);

private:
    bool consumeLocked();

    const ResetMode mode_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool set_ = false;
    std::uint64_t pulses_ = 0;
};
