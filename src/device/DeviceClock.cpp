#include "device/DeviceClock.h"

#include "device/DeviceEvent.h"

#include <chrono>
#include <thread>

namespace {

std::chrono::steady_clock::time_point steadyAt(std::int64_t us)
{
    return std::chrono::steady_clock::time_point(std::chrono::microseconds(us));
}

}  // namespace

std::int64_t RealDeviceClock::NowUs() const
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void RealDeviceClock::SleepMs(std::uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

DeviceWaitResult RealDeviceClock::Wait(DeviceEvent& event, std::uint32_t ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (event.TryConsume())
            return DeviceWaitResult::Signaled;
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            return DeviceWaitResult::TimedOut;
        // A pulse ends WaitFor early; the loop then waits out the rest of the time.
        if (event.WaitFor(std::chrono::duration_cast<std::chrono::microseconds>(left)))
            return DeviceWaitResult::Signaled;
    }
}

void RealDeviceClock::WaitUntilUs(std::unique_lock<std::mutex>& lock, std::condition_variable& condition,
                                  std::int64_t deadlineUs)
{
    condition.wait_until(lock, steadyAt(deadlineUs));
}
