#pragma once

#include "device/DeviceClock.h"

#include <atomic>

// A clock for tests: it stands still until a sleep or a simulated device moves it, so minute-long
// streams and multi-second time-outs pass in milliseconds of real time. A wait for an event that
// nobody is going to set (the clock has not moved for a short real-time grace) jumps straight to
// its deadline.
class VirtualDeviceClock final : public DeviceClock {
public:
    explicit VirtualDeviceClock(std::int64_t startUs = 0) : nowUs_(startUs) {}

    std::int64_t NowUs() const override { return nowUs_.load(); }
    void SleepMs(std::uint32_t ms) override { AdvanceUs(static_cast<std::int64_t>(ms) * 1000); }
    DeviceWaitResult Wait(DeviceEvent& event, std::uint32_t ms) override;
    void WaitUntilUs(std::unique_lock<std::mutex>& lock, std::condition_variable& condition,
                     std::int64_t deadlineUs) override;

    void AdvanceUs(std::int64_t us) { nowUs_.fetch_add(us); }
    // Moves the clock forward to `us`; never backward.
    void AdvanceTo(std::int64_t us);

private:
    std::atomic<std::int64_t> nowUs_;
};
