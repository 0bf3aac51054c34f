#pragma once

#include <QDateTime>
#include <memory>
#include <mutex>

// "Now" for the whole program, replaceable in tests.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;  // local time
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// A clock that stands still until told to move.
class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime start) : now_(std::move(start)) {}
    QDateTime now() const override;
    void set(const QDateTime& now);
    void advanceMs(qint64 ms);

private:
    mutable std::mutex mutex_;
    QDateTime now_;
};

const Clock& GetClock();
// Installs the process's clock and returns the previous one (null for the system clock).
std::unique_ptr<Clock> SetClock(std::unique_ptr<Clock> clock);
