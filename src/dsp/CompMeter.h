#pragma once

#include <juce_core/juce_core.h>
#include <atomic>
#include <vector>

/** Level and gain-reduction hand-off from a compressor (audio thread) to its display
    (message thread). The audio side never waits and never reallocates: it only tries the
    lock, skips a post when the display holds it, and empties a full list before appending. */
struct CompMeter
{
    static constexpr size_t maxLevels = 512;

    CompMeter() { levels.reserve (maxLevels + 1); }

    /** Audio thread: append one level; skipped while the reader holds the lock. */
    void postLevel (float level) noexcept
    {
        const juce::ScopedTryLock sl (lock);
        if (! sl.isLocked())
            return;
        if (levels.size() > maxLevels)
            levels.clear();
        levels.push_back (level);
    }

    /** Audio thread (prepare/reset): forget the levels, if the reader isn't holding them. */
    void clearLevels() noexcept
    {
        const juce::ScopedTryLock sl (lock);
        if (sl.isLocked())
            levels.clear();
    }

    /** Message thread: swap the levels into a reader buffer that has its own reserved
        capacity, so the audio side keeps a reserved list. */
    void takeLevels (std::vector<float>& out)
    {
        out.clear();
        if (out.capacity() < maxLevels + 1)
            out.reserve (maxLevels + 1);
        const juce::ScopedLock sl (lock);
        levels.swap (out);
    }

    std::vector<float> levels;
    juce::CriticalSection lock;
    /** 0 = no reduction, toward 1 = full; polled by the display. */
    std::atomic<double> gainReduction { 0.0 };
};
