#pragma once

#include <juce_dsp/juce_dsp.h>

/** Soft-clipping overdrive whose input and output gains follow one ramped drive value;
    the gains are recomputed at most once per 64 samples while the drive glides. */
class VxOverDrive : public juce::dsp::ProcessorBase
{
public:
    VxOverDrive();
    ~VxOverDrive() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    /** Once per block: 0..1 -> drive 0..0.8. */
    void setDrive (float x);
    /** Advances the drive one step and recomputes the gains. */
    void update();
    /** Shapes a one- or two-channel block in place; other channel counts are left alone. */
    void processBlk (juce::dsp::AudioBlock<float> block);

    /** s(v) = v (v^2 + 27) / (9 v^2 + 27), +-1 beyond +-3. */
    static float softClip (float v) noexcept;
    static float softLimit (float v) noexcept;

    float getGainIn() const noexcept { return gainIn; }
    float getGainOut() const noexcept { return gainOut; }
    float getDrive() const noexcept { return drive.getCurrentValue(); }
    bool isRamping() const noexcept { return drive.isSmoothing(); }

    static constexpr float driveScale = 0.8f;
    static constexpr float rampSeconds = 0.0005f;
    static constexpr int chunkSize = 64;

private:
    void shape (juce::dsp::AudioBlock<float>& block) noexcept;

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> drive;
    float gainIn = 1.0f;
    float gainOut = 1.0f;
};
