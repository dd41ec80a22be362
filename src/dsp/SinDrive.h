#pragma once

#include <juce_dsp/juce_dsp.h>

/** Per-voice stereo sine shaper: y = g(d) sin(0.1 pi d x), normalised so that a full-scale
    input stays at full scale for drives from 1/(10 pi) to 5. Each channel has its own drive
    ramp, set by the owner. Audio thread: processBlock allocates nothing. */
class SinDrive
{
public:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    /** Both drives at 1 with a 0.3 ms ramp (counted in ramp steps). */
    void setSampleRate (float rate) noexcept;
    /** Both drives jump to d. */
    void reset (float d) noexcept;

    /** One shaped sample with the fast rational sine. */
    static float processSample (float x, float drive) noexcept;

    /** Shapes channel 0 with leftDrive and channel 1 with rightDrive, in groups of four
        samples (one ramp step per group) and the rest one by one. */
    void processBlock (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;

    /** Normaliser 1 / sin(min(0.1 pi d, pi / 2)); a fixed 1 / sin(0.01) for tiny drives. */
    static float normaliser (float drive) noexcept;

    static constexpr float driveToAngle = 0.31415927f;       // 0.1 pi
    static constexpr float minNormalisedDrive = 0.03183099f; // 1 / (10 pi)
    static constexpr float smallDriveNormaliser = 100.00167f; // 1 / sin(0.01)
    static constexpr float rampSeconds = 0.0003f;

    Ramp leftDrive { 0.0f };
    Ramp rightDrive { 0.0f };
};
