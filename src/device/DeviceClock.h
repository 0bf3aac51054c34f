#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

class DeviceEvent;

// Outcome of a timed wait on a device event.
enum class DeviceWaitResult { Signaled, TimedOut, Failed, Abandoned };

// The time base of the platform link: the reply time-outs, the 1 ms polls, the pauses and the
// simulated platform's sample schedule all go through it, so that a test can run minutes of
// streaming in milliseconds with a virtual clock.
class DeviceClock {
public:
    virtual ~DeviceClock() = default;

    // Microseconds since an arbitrary start.
    virtual std::int64_t NowUs() const = 0;
    virtual void SleepMs(std::uint32_t ms) = 0;
    // Waits for `event` up to `ms` milliseconds of this clock's time.
    virtual DeviceWaitResult Wait(DeviceEvent& event, std::uint32_t ms) = 0;
    // Called with `lock` held: waits until this clock reaches `deadlineUs` or `condition` is notified.
    virtual void WaitUntilUs(std::unique_lock<std::mutex>& lock, std::condition_variable& condition,
                             std::int64_t deadlineUs) = 0;
};

// Wall-clock time (the program, and the benchmark's real-time run).
class RealDeviceClock final : public DeviceClock {
public:
    std::int64_t NowUs() const override;
    void SleepMs(std::uint32_t ms) override;
    DeviceWaitResult Wait(DeviceEvent& event, std::uint32_t ms) override;
    void WaitUntilUs(std::unique_lock<std::mutex>& lock, std::condition_variable& condition,
                     std::int64_t deadlineUs) override;
};
