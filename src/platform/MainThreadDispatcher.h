#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class QObject;

// Runs closures posted from worker threads on the main thread.
//
// Workers call post(); the main thread runs what was posted either from the Qt event loop (after
// attachToEventLoop) or explicitly with pump() / pumpUntil(). A closure posted for an owner is dropped
// when that owner is gone by the time it would run, so late results never reach a freed object.
// post() never blocks on the main thread, so the main thread may wait for a worker (pumpUntil) while
// that worker posts.
class MainThreadDispatcher {
public:
    using Closure = std::function<void()>;

    static MainThreadDispatcher& instance();

    MainThreadDispatcher() = default;
    MainThreadDispatcher(const MainThreadDispatcher&) = delete;
    MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

    void post(Closure closure);
    void post(std::weak_ptr<const void> owner, Closure closure);

    // Runs every closure queued so far on the calling thread; returns how many ran.
    std::size_t pump();

    // Runs posted closures as they arrive until `done` holds or the time-out passes; returns `done()`.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

    // From now on each post also schedules a pump on `context`'s thread through a queued Qt call.
    // Pass nullptr to detach.
    void attachToEventLoop(QObject* context);

    std::size_t pending() const;

private:
    struct Item {
        Closure closure;
        std::weak_ptr<const void> owner;
        bool hasOwner = false;
    };

    void enqueue(Item item);

    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<Item> queue_;
    QObject* context_ = nullptr;
};
