#include <gtest/gtest.h>
#include "model/PendingWork.h"

TEST (PendingWork, RunsOnceForWhicheverCallerComesFirst)
{
    PendingWork work;
    int runs = 0;
    EXPECT_TRUE (work.runIfPending ([&runs] { ++runs; })) << "nothing asked: nothing to wait for";
    EXPECT_EQ (runs, 0);

    work.request();
    EXPECT_TRUE (work.runIfPending ([&runs] { ++runs; }));
    EXPECT_TRUE (work.runIfPending ([&runs] { ++runs; }));
    EXPECT_EQ (runs, 1);
}

TEST (PendingWork, CallerFindingItRunningElsewhereIsToldSoWithoutRunningIt)
{
    PendingWork work;
    work.request();
    ASSERT_TRUE (work.claim());   // another thread is at it
    int runs = 0;
    EXPECT_FALSE (work.runIfPending ([&runs] { ++runs; }));
    EXPECT_EQ (runs, 0);

    // Asked again meanwhile: the work stays pending for one more round, never runs twice at once.
    work.request();
    EXPECT_FALSE (work.claim());
    work.finish();
    EXPECT_TRUE (work.isPending());
    EXPECT_TRUE (work.runIfPending ([&runs] { ++runs; }));
    EXPECT_EQ (runs, 1);
}
