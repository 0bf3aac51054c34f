#include "device/VirtualDeviceClock.h"

#include "device/DeviceEvent.h"

#include <chrono>

namespace {

// How long, in real time, the virtual clock must stand still before a wait is considered idle.
constexpr auto kIdleGrace = std::chrono::milliseconds(30);
constexpr auto kSlice = std::chrono::microseconds(500);

}  // namespace

void VirtualDeviceClock::AdvanceTo(std::int64_t us)
{
    std::int64_t current = nowUs_.load();
    while (current < us && !nowUs_.compare_exchange_weak(current, us)) {
    }
}

DeviceWaitResult VirtualDeviceClock::Wait(DeviceEvent& event, std::uint32_t ms)
{
    const std::int64_t deadline = NowUs() + static_cast<std::int64_t>(ms) * 1000;
    std::int64_t lastSeen = NowUs();
    auto idleSince = std::chrono::steady_clock::now();
    for (;;) {
        if (event.TryConsume())
            return DeviceWaitResult::Signaled;
        const std::int64_t now = NowUs();
        if (now >= deadline)
            return DeviceWaitResult::TimedOut;
        if (now != lastSeen) {
            lastSeen = now;
            idleSince = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - idleSince >= kIdleGrace) {
            AdvanceTo(deadline);
            return event.TryConsume() ? DeviceWaitResult::Signaled : DeviceWaitResult::TimedOut;
        }
        if (event.WaitFor(kSlice))
            return DeviceWaitResult::Signaled;
    }
}

void VirtualDeviceClock::WaitUntilUs(std::unique_lock<std::mutex>&, std::condition_variable&,
                                     std::int64_t deadlineUs)
{
    AdvanceTo(deadlineUs);
}
