#pragma once

#include <juce_core/juce_core.h>

/** The pace of a message-thread poll that picks up work the audio thread can only flag: fast
    while there is activity, slow once there has been none for a while, so that an idle
    instance hardly wakes the message thread. Message thread only: the poll says at each tick
    whether it saw activity and re-arms its timer with the interval it gets back. */
class PollPace
{
public:
    /** Idle: the first request after a quiet spell, or the transport starting, waits at most
        this long to be noticed. */
    static constexpr int idleMs = 20;
    /** Activity keeps the poll fast this long. */
    static constexpr juce::uint32 holdMs = 1000;

    explicit constexpr PollPace (int fast) noexcept : fastMs (fast) {}

    /** Counts as activity: the poll starts fast. */
    void restart() noexcept { lastActiveMs = juce::Time::getMillisecondCounter(); }

    /** The interval for the next tick. */
    int next (bool active) noexcept
    {
        const auto now = juce::Time::getMillisecondCounter();
        if (active)
            lastActiveMs = now;
        return now - lastActiveMs < holdMs ? fastMs : idleMs;
    }

    const int fastMs;

private:
    juce::uint32 lastActiveMs = 0;
};
