#pragma once

#include "plugin/PluginProcessor.h"

/** The file and slice previews. A decoded file reaches the audio thread by a pointer swap
    under a try-lock; the buffer it replaces is freed later on the message thread. */
struct Tromblet2AudioProcessor::Preview
{
    juce::CriticalSection lock;
    std::unique_ptr<juce::AudioBuffer<float>> playing, pending;
    std::atomic<bool> pendingReady { false }, filePlaying { false };
    int filePos = 0;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> gain;

    std::atomic<int> sliceSlot { -1 }, slicePos { 0 }, sliceRemain { 0 };

    void post (juce::AudioBuffer<float>&& audio)
    {
        auto fresh = std::make_unique<juce::AudioBuffer<float>> (std::move (audio));
        const juce::ScopedLock sl (lock);
        pending = std::move (fresh);
        pendingReady = true;
    }

    /** Message thread: free what the audio thread has swapped out. True when nothing is left
        to free later (no decoded file waits for the audio thread either). */
    bool collectGarbage()
    {
        std::unique_ptr<juce::AudioBuffer<float>> old;
        const juce::ScopedLock sl (lock);
        if (! pendingReady)
            old = std::move (pending);
        return pending == nullptr;
    }

    /** Audio thread. */
    void takePending() noexcept
    {
        if (! pendingReady.load())
            return;
        const juce::ScopedTryLock sl (lock);
        if (! sl.isLocked())
            return;
        std::swap (playing, pending);
        pendingReady = false;
        filePos = 0;
        filePlaying = true;
    }
};
