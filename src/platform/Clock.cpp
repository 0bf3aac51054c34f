#include "platform/Clock.h"

#include <atomic>

namespace {

std::unique_ptr<Clock>& installed()
{
    static std::unique_ptr<Clock> clock;
    return clock;
}

}  // namespace

QDateTime FixedClock::now() const
{
    std::lock_guard lock(mutex_);
    return now_;
}

void FixedClock::set(const QDateTime& now)
{
    std::lock_guard lock(mutex_);
    now_ = now;
}

void FixedClock::advanceMs(qint64 ms)
{
    std::lock_guard lock(mutex_);
    now_ = now_.addMSecs(ms);
}

const Clock& GetClock()
{
    static const SystemClock system;
    const auto& clock = installed();
    return clock ? *clock : static_cast<const Clock&>(system);
}

std::unique_ptr<Clock> SetClock(std::unique_ptr<Clock> clock)
{
    auto previous = std::move(installed());
    installed() = std::move(clock);
    return previous;
}
