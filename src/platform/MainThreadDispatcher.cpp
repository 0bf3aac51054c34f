#include "platform/MainThreadDispatcher.h"

#include <QMetaObject>
#include <algorithm>
#include <iterator>
#include <QObject>

MainThreadDispatcher& MainThreadDispatcher::instance()
{
    static MainThreadDispatcher dispatcher;
    return dispatcher;
}

void MainThreadDispatcher::post(Closure closure)
{
    enqueue(Item{std::move(closure), {}, false});
}

void MainThreadDispatcher::post(std::weak_ptr<const void> owner, Closure closure)
{
    enqueue(Item{std::move(closure), std::move(owner), true});
}

void MainThreadDispatcher::enqueue(Item item)
{
    QObject* context = nullptr;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(item));
        context = context_;
    }
    posted_.notify_all();
    if (context)
        QMetaObject::invokeMethod(context, [this] { pump(); }, Qt::QueuedConnection);
}

std::size_t MainThreadDispatcher::pump()
{
    std::deque<Item> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(queue_);
    }
    std::size_t ran = 0;
    while (!batch.empty()) {
        Item item = std::move(batch.front());
        batch.pop_front();
        if (item.hasOwner && item.owner.expired())
            continue;
        try {
            item.closure();
        } catch (...) {
            // The exception is shown and the program goes on: what was posted after the failing
            // closure must still run, ahead of anything posted since.
            QObject* context = nullptr;
            {
                std::lock_guard lock(mutex_);
                queue_.insert(queue_.begin(), std::make_move_iterator(batch.begin()),
                              std::make_move_iterator(batch.end()));
                context = queue_.empty() ? nullptr : context_;
            }
            if (context)
                QMetaObject::invokeMethod(context, [this] { pump(); }, Qt::QueuedConnection);
            throw;
        }
        ++ran;
    }
    return ran;
}

bool MainThreadDispatcher::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    // `done` may also turn true without a post (a worker's flag), so waiting is done in short slices.
    constexpr auto kSlice = std::chrono::milliseconds(5);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        pump();
        if (done())
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        std::unique_lock lock(mutex_);
        posted_.wait_until(lock, std::min(deadline, now + kSlice), [this] { return !queue_.empty(); });
    }
}

void MainThreadDispatcher::attachToEventLoop(QObject* context)
{
    std::lock_guard lock(mutex_);
    context_ = context;
}

std::size_t MainThreadDispatcher::pending() const
{
    std::lock_guard lock(mutex_);
    return queue_.size();
}
