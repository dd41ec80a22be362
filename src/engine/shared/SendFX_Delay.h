#pragma once

#include "dsp/VxDucker_Engine.h"
#include "dsp/VxCurveTable.h"
#include "dsp/VxTptOnePole.h"
#include "dsp/VxOverDrive.h"
#include "dsp/VxReverse.h"
#include "dsp/VxStereoPhasor.h"
#include "model/FxSettings.h"

#include <array>

class MasterData;

/** The delay on the first send bus: stereo or ping-pong feedback delay with synced or free
    time, right-channel offset, loop filters, time modulation, drive on the return and ducking
    from the dry mix. Reads its settings from the data model at the top of every block.

    Owner per block (audio thread): processBlock (send, dry) with the two send channels (the
    input, replaced by the return) and the dry mix (ducking source only, not changed). */
class SendFX_Delay : public juce::dsp::ProcessorBase
{
public:
    SendFX_Delay (MasterData& data, bool stepMode);
    ~SendFX_Delay() override = default;

    /** Sizes every buffer, the delay line included; nothing else allocates. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Clears the signal (transport start); allocation-free. */
    void reset() override;
    /** The bus on the context's own block, which also feeds the ducker; the engines do not use it. */
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

    void processBlock (juce::dsp::AudioBlock<float>& send, juce::dsp::AudioBlock<float>& dry);

    void updateParams (int numSamples);
    void updateDelayTime (int numSamples);
    void updateDuckerParams();
    /** Follows a tempo change: the longest time, limited to what the line holds. */
    void bpmChanged();
    /** Transport start: the modulation LFO restarts from its start phase. */
    void resetPhasor() { lfo.reset(); }

    float getTimeLeft() const noexcept { return timeLeft; }
    float getTimeRight() const noexcept { return timeRight; }
    float getMaxTime() const noexcept { return maxTime; }
    float getMaxDelaySamples() const noexcept { return maxDelay; }
    int getLineCapacity() const noexcept { return delayLine.getMaximumDelayInSamples(); }
    float getHighPassCutoff() const noexcept { return highPass.getCutoffFrequency(); }
    float getLowPassCutoff() const noexcept { return lowPass.getCutoffFrequency(); }
    /** The delay-time modulation rate of the last block, in Hz. */
    float getModRateHz() const noexcept { return modRateHz; }

    /** Delay times stretch to 540 beats' worth of 1/1 dotted at the slowest tempo; the line is
        sized once, in prepare, for tempos down to 20 BPM (27 s), and longer times are clamped. */
    static constexpr float maxTimeBeatsFactor = 540.0f;
    static constexpr float lineSeconds = 27.0f;
    static constexpr float minMaxTime = 1.5f;
    static constexpr float modRangeMs = 7.5f;
    static constexpr float pingPongSumGain = 0.707f;
    static constexpr std::array<float, 8> syncBeatFactors { 1.875f, 3.75f, 7.5f, 15.0f, 30.0f, 60.0f, 120.0f, 240.0f };
    static constexpr std::array<float, 3> syncTypeFactors { 1.0f, 0.666667f, 1.5f };

private:
    const SendFxSettings& settings() const noexcept;
    float minutesPerBeat() const noexcept;
    void runBus (juce::dsp::AudioBlock<float>& send, const juce::dsp::AudioBlock<float>* duckSource,
                 bool fadeIn, bool bypassDrive);

    juce::dsp::ProcessSpec spec { 44100.0, 0, 2 };
    VxCurveTable foldCurve;
    bool stepMode;
    bool firstUpdate = true;
    bool firstBlock = false;
    float maxTime = 2.0f;
    float maxDelay = 44100.0f;
    float samplesPerMs = 44.1f;
    float timeLeft = 0.0f, timeRight = 0.0f;
    float leftMs = 30.0f;
    float modRateHz = 0.0f;
    // Double precision: a 0.35 Hz one-pole in float stalls short of its target.
    VxTptOnePole<double> timeGlide;
    bool pingPong = false;
    juce::AudioBuffer<float> modBuffer;
    VxFracDelayLine delayLine;
    VxOverDrive drive;
    VxTptOnePole<float> highPass, lowPass;
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    Ramp feedback { 0.0f }, highPassPos { 0.0f }, lowPassPos { 0.0f }, modDepth { 0.0f }, inputFade { 0.0f };
    VxDucker_Engine ducker;
    float feedbackState[2] { 0.0f, 0.0f };
    VxReverse reverse;
    VxStereoPhasor lfo;
    float lowPassMin = 200.0f, lowPassMax = 20000.0f;
    float highPassMin = 20.0f, highPassMax = 1500.0f;
    juce::HeapBlock<char> timeStorage;
    juce::dsp::AudioBlock<float> timeBlock;
    MasterData& data;
};
