#include "platform/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

TEST(MainThreadDispatcher, WorkerClosureRunsWhileMainThreadWaitsForWorker)
{
    MainThreadDispatcher dispatcher;
    std::atomic<bool> workerDone{false};
    std::thread::id ranOn;
    std::thread worker([&] {
        dispatcher.post([&] { ranOn = std::this_thread::get_id(); });
        workerDone = true;
    });
    ASSERT_TRUE(dispatcher.pumpUntil([&] { return workerDone && ranOn != std::thread::id(); },
                                     std::chrono::seconds(10)));
    worker.join();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(MainThreadDispatcher, ClosureOfAnOwnerThatIsGoneIsDropped)
{
    MainThreadDispatcher dispatcher;
    int ran = 0;
    auto owner = std::make_shared<int>(1);
    dispatcher.post(owner, [&] { ++ran; });
    dispatcher.post(std::weak_ptr<int>(owner), [&] { ++ran; });
    owner.reset();
    dispatcher.post([&] { ran += 10; });
    EXPECT_EQ(dispatcher.pump(), 1u);
    EXPECT_EQ(ran, 10);
}

TEST(MainThreadDispatcher, ClosuresRunInPostingOrder)
{
    MainThreadDispatcher dispatcher;
    std::vector<int> order;
    for (int i = 0; i < 5; ++i)
        dispatcher.post([&order, i] { order.push_back(i); });
    dispatcher.pump();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(dispatcher.pending(), 0u);
}

TEST(MainThreadDispatcher, PumpUntilGivesUpAfterTimeOut)
{
    MainThreadDispatcher dispatcher;
    EXPECT_FALSE(dispatcher.pumpUntil([] { return false; }, std::chrono::milliseconds(20)));
}

TEST(MainThreadDispatcher, ClosuresAfterOneThatThrowsStayQueuedInOrder)
{
    // The application shows an escaped exception and carries on, so a closure that throws must not
    // take the notifications posted after it down with it.
    MainThreadDispatcher dispatcher;
    std::vector<int> order;
    dispatcher.post([&order] { order.push_back(0); });
    dispatcher.post([] { throw std::runtime_error("handler failed"); });
    dispatcher.post([&order] { order.push_back(2); });
    dispatcher.post([&order] { order.push_back(3); });
    EXPECT_THROW(dispatcher.pump(), std::runtime_error);
    EXPECT_EQ(order, (std::vector<int>{0}));
    EXPECT_EQ(dispatcher.pending(), 2u);
    dispatcher.post([&order] { order.push_back(4); });
    EXPECT_EQ(dispatcher.pump(), 3u);
    EXPECT_EQ(order, (std::vector<int>{0, 2, 3, 4}));
}
