// The deferred-request poll: fast while the transport runs or work was flagged lately, so a
// request flagged on the audio thread is serviced in time; slow when idle, yet still serviced.
#include "ModelTestSupport.h"

#include <atomic>
#include <thread>

namespace
{
/** What a flagged request may wait while the transport plays. */
constexpr int promisedMs = 20;
/** Generous bounds for conditions on a loaded machine: never reached when things work. */
constexpr int patienceMs = 10000;

/** Runs messages until `done` holds or the patience runs out; returns whether it holds. */
template <typename Predicate>
bool runMessagesUntil (Predicate done)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) patienceMs;
    while (! done() && juce::Time::getMillisecondCounter() < end)
        ::pumpMessages (1);
    return done();
}

/** A host's audio thread: reports the transport running every block (about 10 ms) and, on
    request, changes the pattern as host automation does. */
class PlayingAudioThread
{
public:
    explicit PlayingAudioThread (MasterData& model) : md (model)
    {
        thread = std::thread ([this]
        {
            while (running.load())
            {
                md.noteTransportRunning();
                if (const int pattern = automatePattern.exchange (-1); pattern >= 0)
                    md.setParamVal ("W_l", (float) pattern);
                std::this_thread::sleep_for (std::chrono::milliseconds (10));
            }
        });
    }

    ~PlayingAudioThread()
    {
        running = false;
        thread.join();
    }

    std::atomic<int> automatePattern { -1 };

private:
    MasterData& md;
    std::atomic<bool> running { true };
    std::thread thread;
};
} // namespace

struct DeferredPoll : ModelFixture
{
    int pollInterval() const { return md->getTimerInterval (MasterData::deferredPollTimer); }

    bool pollBecomes (int interval) { return runMessagesUntil ([&] { return pollInterval() == interval; }); }
};

TEST_F (DeferredPoll, TheChosenPacesKeepThePromise)
{
    static_assert (MasterData::deferredPollMs < promisedMs, "a request while playing must be picked up in time");
    static_assert (PollPace::idleMs <= promisedMs, "the transport starting is noticed in time");
    EXPECT_GT (PollPace::idleMs, 2 * MasterData::deferredPollMs) << "idle must cost less than active";
}

TEST_F (DeferredPoll, RequestFlaggedWhileTheTransportPlaysIsServicedAtTheFastPace)
{
    attach();
    ASSERT_TRUE (pollBecomes (PollPace::idleMs)) << "idle after the start-up hold";

    PlayingAudioThread audio (*md);
    ASSERT_TRUE (pollBecomes (MasterData::deferredPollMs)) << "the running transport wakes the poll";

    // Past the hold: the transport alone keeps it fast.
    const auto holdEnd = juce::Time::getMillisecondCounter() + PollPace::holdMs + 300;
    while (juce::Time::getMillisecondCounter() < holdEnd)
    {
        ::pumpMessages (20);
        ASSERT_EQ (pollInterval(), MasterData::deferredPollMs);
    }

    audio.automatePattern = 4;
    EXPECT_TRUE (runMessagesUntil ([&] { return host.snapSwitchStarts == 1; }));
    EXPECT_EQ (md->stepModeData.pattern, 4);
    EXPECT_EQ (pollInterval(), MasterData::deferredPollMs);
    ::pumpMessages (50);
    EXPECT_EQ (host.snapSwitchStarts, 1) << "serviced once";
}

TEST_F (DeferredPoll, RequestFlaggedWhileIdleIsStillServicedAndWakesThePollForAWhile)
{
    attach();
    ASSERT_TRUE (pollBecomes (PollPace::idleMs));

    std::thread audio ([&] { md->setParamVal ("W_l", 3.0f); });
    audio.join();
    EXPECT_TRUE (runMessagesUntil ([&] { return host.snapSwitchStarts == 1; }));
    EXPECT_EQ (pollInterval(), MasterData::deferredPollMs) << "a request counts as activity";

    EXPECT_TRUE (pollBecomes (PollPace::idleMs)) << "and the poll slows again once all is quiet";
    EXPECT_EQ (host.snapSwitchStarts, 1);
}

TEST_F (DeferredPoll, GridBlockReloadFlaggedOffTheMessageThreadIsServicedWhileIdle)
{
    attach();
    ASSERT_TRUE (pollBecomes (PollPace::idleMs));

    std::thread audio ([&] { md->gridSeqData.requestBlockReload(); });
    audio.join();
    EXPECT_TRUE (runMessagesUntil ([&] { return md->gridSeqData.isTimerRunning (0); }))
        << "the grid's reload timer is started by the poll";
    EXPECT_EQ (pollInterval(), MasterData::deferredPollMs);
}
