/*
 * Tests PendingWork, which runs a piece of requested work at most once per request when several
 * threads may ask for it. request() marks the work pending, and claim()/finish() bracket one run.
 * runIfPending runs the work if it is pending and unclaimed, and returns false when another thread
 * holds the claim. runIfPendingOrAwait waits up to a bound for that other thread. A request made
 * while a run is in progress stays pending for one more round. WorkRunningElsewhere uses two
 * promises to hold a second thread inside the work until the test releases it.
 */
#include <gtest/gtest.h>
#include "model/PendingWork.h"

#include <future>
#include <thread>

TEST (PendingWork, RunsOnceForWhicheverCallerComesFirst)
{
    PendingWork work;
    int runs = 0;
    // With nothing requested there is nothing to run, and the call still reports true.
    EXPECT_TRUE (work.runIfPending ([&runs] { ++runs; })) << "nothing asked: nothing to wait for";
    EXPECT_EQ (runs, 0);

    work.request();
    EXPECT_TRUE (work.runIfPending ([&runs] { ++runs; }));
    // The first call used up the request, so the second call finds nothing pending.
    EXPECT_TRUE (work.runIfPending ([&runs] { ++runs; }));
    EXPECT_EQ (runs, 1);
}

TEST (PendingWork, CallerFindingItRunningElsewhereIsToldSoWithoutRunningIt)
{
    PendingWork work;
    work.request();
    // Claiming directly stands in for another thread that has started the work.
    ASSERT_TRUE (work.claim());   // another thread is at it
    int runs = 0;
    // The caller is told false because the work is claimed elsewhere, and the work does not run.
    EXPECT_FALSE (work.runIfPending ([&runs] { ++runs; }));
    EXPECT_EQ (runs, 0);

    // Asked again meanwhile: the work stays pending for one more round, never runs twice at once.
    work.request();
    EXPECT_FALSE (work.claim());
    // finish releases the claim, but the request made during the run keeps the work pending.
    work.finish();
    EXPECT_TRUE (work.isPending());
    EXPECT_TRUE (work.runIfPending ([&runs] { ++runs; }));
    EXPECT_EQ (runs, 1);
}

namespace
{
/** Another thread that has claimed the work and is inside it until released. */
struct WorkRunningElsewhere
{
    // Requests the work and starts a thread that claims it through runIfPending. The constructor
    // blocks on `inside`, so once it returns the work is claimed and running until `release` is
    // set.
    explicit WorkRunningElsewhere (PendingWork& w) : work (w)
    {
        work.request();
        runner = std::thread ([this]
        {
            work.runIfPending ([this]
            {
                inside.set_value();
                release.get_future().wait();
                ++runs;
            });
        });
        inside.get_future().wait();
    }

    // Joining blocks until `release` has been set, so every test that builds this object must set
    // it before the object goes out of scope.
    ~WorkRunningElsewhere()
    {
        if (runner.joinable())
            runner.join();
    }

    PendingWork& work;
    // Each promise can be set only once: `inside` by the runner thread, `release` by the test.
    std::promise<void> inside, release;
    // Atomic because the runner thread increments it while the test thread reads it.
    std::atomic<int> runs { 0 };
    std::thread runner;
};
} // namespace

TEST (PendingWork, CallerWithNoDeadlineWaitsForTheThreadRunningIt)
{
    PendingWork work;
    WorkRunningElsewhere elsewhere (work);
    // Releases the other thread after a short delay, while the main thread is already waiting
    // inside runIfPendingOrAwait.
    std::thread releaser ([&elsewhere]
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (30));
        elsewhere.release.set_value();
    });

    int runsHere = 0;
    EXPECT_TRUE (work.runIfPendingOrAwait ([&runsHere] { ++runsHere; }, 60000));
    EXPECT_EQ (elsewhere.runs.load(), 1) << "came back only once the other thread was done";
    EXPECT_EQ (runsHere, 0) << "done once, by the thread that claimed it";
    releaser.join();
}

TEST (PendingWork, AskedAgainWhileRunningElsewhereRunsAgainForTheWaitingCaller)
{
    PendingWork work;
    WorkRunningElsewhere elsewhere (work);
    // This second request arrives while the first claim is held, so the work is still pending when
    // the other thread finishes.
    work.request();   // a second load while the first one's work runs
    std::thread releaser ([&elsewhere]
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (30));
        elsewhere.release.set_value();
    });

    int runsHere = 0;
    // Once the other thread finishes, the waiting caller finds the second request pending and runs
    // the work itself.
    EXPECT_TRUE (work.runIfPendingOrAwait ([&runsHere] { ++runsHere; }, 60000));
    EXPECT_EQ (runsHere, 1);
    EXPECT_FALSE (work.isPending());
    releaser.join();
}

TEST (PendingWork, WaitGivesUpAtItsBoundWhenTheOtherThreadNeverFinishes)
{
    PendingWork work;
    WorkRunningElsewhere elsewhere (work);
    int runsHere = 0;
    // The bound of 20 runs out while the other thread is still blocked on `release`, so the call
    // returns false without running anything.
    EXPECT_FALSE (work.runIfPendingOrAwait ([&runsHere] { ++runsHere; }, 20));
    EXPECT_EQ (runsHere, 0);
    EXPECT_TRUE (work.isRunning());
    // Releases the runner so the destructor's join can finish.
    elsewhere.release.set_value();
}
