#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Covers a block the audio thread cannot render because the message thread holds the slot
    lock for a moment. Instead of a silent block (a hard click) the last rendered block is
    played backwards under a fade to silence, so the output continues from its last sample;
    the next rendered block fades back in. Audio thread only after `prepare`; no allocation. */
class SlotHandoffFade
{
public:
    /** Host thread, before processing: room for `maxBlock` frames of `channels` channels. */
    void prepare (int channels, int maxBlock);

    /** Audio thread: keeps the block just rendered (its first `n` frames); a pending
        fade-in is applied to it first. */
    void blockRendered (juce::AudioBuffer<float>& buffer, int n) noexcept;

    /** Audio thread: fills the first `n` frames of a block that could not be rendered. */
    void fillGap (juce::AudioBuffer<float>& buffer, int n) noexcept;

    /** Frames over which output returns after a gap. */
    static constexpr int resumeFrames = 64;

private:
    juce::AudioBuffer<float> last;
    int lastLength = 0;
    int resumeLeft = 0;
};
