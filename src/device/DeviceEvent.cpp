#include "device/DeviceEvent.h"

void DeviceEvent::Set()
{
    {
        std::lock_guard lock(mutex_);
        set_ = true;
    }
    changed_.notify_all();
}

void DeviceEvent::Reset()
{
    std::lock_guard lock(mutex_);
    set_ = false;
}

void DeviceEvent::Pulse()
{
    {
        std::lock_guard lock(mutex_);
        ++pulses_;
    }
    changed_.notify_all();
}

bool DeviceEvent::IsSet() const
{
    std::lock_guard lock(mutex_);
    return set_;
}

bool DeviceEvent::consumeLocked()
{
    if (!set_)
        return false;
    if (mode_ == ResetMode::Auto)
        set_ = false;
    return true;
}

bool DeviceEvent::TryConsume()
{
    std::lock_guard lock(mutex_);
    return consumeLocked();
}

bool DeviceEvent::WaitFor(std::chrono::microseconds timeout)
{
    std::unique_lock lock(mutex_);
    const std::uint64_t pulses = pulses_;
    changed_.wait_for(lock, timeout, [&] { return set_ || pulses_ != pulses; });
    return consumeLocked();
}

bool DeviceEvent::WaitUnless(const std::atomic<bool>& cancel)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return set_ || cancel.load(); });
    return consumeLocked();
}
