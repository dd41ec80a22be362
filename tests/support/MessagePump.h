#pragma once

#include <juce_events/juce_events.h>

#include <memory>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace vxtest
{
/** Runs every message already waiting (not timers that are still to come): whatever an edit
    posted has then been delivered, however slow the machine. */
inline void drainMessages()
{
    for (int i = 0; i < 100000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

/** Lets timers and posted messages run on this (the message) thread for a while. What was
    already posted is delivered first, however long that takes on a loaded machine. */
inline void runMessages (int ms)
{
    drainMessages();
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

/** Runs messages until `done` holds or `maxMs` pass; returns whether it holds. */
template <typename Predicate>
bool runMessagesUntil (Predicate done, int maxMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) maxMs;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}

/** Waits until every delayed call scheduled so far with at most `delayMs` has run: a marker
    scheduled now with that delay falls due after them, and timers fire in the order they fall
    due. For panels whose start-up calls would otherwise land in the middle of a test. */
inline bool waitForStartUpCalls (int delayMs, int maxMs = 10000)
{
    auto done = std::make_shared<bool> (false);
    juce::Timer::callAfterDelay (delayMs, [done] { *done = true; });
    return runMessagesUntil ([done] { return *done; }, maxMs);
}
} // namespace vxtest
