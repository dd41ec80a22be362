#pragma once

#include "dsp/SinDrive.h"
#include "dsp/Scurve.h"
#include "dsp/VxPanner.h"
#include "dsp/VxTptSvfBank.h"
#include "engine/WaveTables.h"
#include "engine/shared/VxSharedData.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_events/juce_events.h>
#include <array>
#include <limits>
#include <vector>

class MasterData;

using SlotBlocks = std::array<juce::dsp::AudioBlock<float>, 8>;

/** The sound of one step unit: answers the unit's sixteen notes on any channel and reads the
    sample slots through the engine's array of slot blocks. */
class StepMode_SamplerSound : public juce::SynthesiserSound
{
public:
    StepMode_SamplerSound (const juce::String& name, SlotBlocks& slots, int rootNote,
                           double attackSecs, double releaseSecs, double maxLengthSecs, double sourceRate);

    bool appliesToNote (int note) override { return note >= root && note < root + 16; }
    bool appliesToChannel (int) override { return true; }

    void setSampleRate (double rate) noexcept;

    const juce::String name;
    SlotBlocks& slotBlks;
    double attackSecs, releaseSecs;
    int attackSamples = 0, releaseSamples = 0;
    double sourceRate;
    double maxLengthSecs;
    int root;
};

/** One voice of a step unit: plays one trigger (a step's slice of a slot buffer) with the
    step's chance, reverse, tune, roll, envelope, pan, filter, drive and sends. Audio thread
    except construction and prepare; allocates nothing after prepare. */
class StepMode_SamplerVoice : public juce::SynthesiserVoice,
                              private juce::Timer
{
public:
    StepMode_SamplerVoice (MasterData&, int unit, int localIndex);
    ~StepMode_SamplerVoice() override;

    void setMidiNote (int note) noexcept { noteBase = note; }
    bool canPlayNoteSound (int note) const noexcept { return note >= noteBase && note < noteBase + 16; }

    bool canPlaySound (juce::SynthesiserSound*) override;
    bool isPlayingChannel (int channel) const override { return channel == curStep + 1; }
    void startNote (int note, float velocity, juce::SynthesiserSound*, int pitchWheel) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int) override {}
    void controllerMoved (int controller, int value) override;
    void renderNextBlock (juce::AudioBuffer<float>&, int startSample, int numSamples) override;

    /** A block in three passes, so that an owner can filter several voices side by side:
        renderSource reads the slice and works out gains and filter settings (false: nothing
        more to do for this block), the filter runs filterRun(), then renderOutput applies
        gains, pan and drive and adds the result to the output and the sends. */
    bool renderSource (int startSample, int numSamples);
    VxTptSvfBank::Run filterRun() noexcept;
    void renderOutput (juce::AudioBuffer<float>&, int startSample, int numSamples);
    void setCurrentPlaybackSampleRate (double rate) override { juce::SynthesiserVoice::setCurrentPlaybackSampleRate (rate); }

    void prepare (const juce::dsp::ProcessSpec&);
    void updateParams (int startSample, int numSamples);
    void setSendBlock (juce::dsp::AudioBlock<float> blk) noexcept { sendBlk = blk; }
    void setDryBlock (juce::dsp::AudioBlock<float>) noexcept {}
    void newSampleAssigned() noexcept;

    int getUnit() const noexcept { return unitIdx; }
    int getCurStep() const noexcept { return curStep; }
    int getSlot() const noexcept { return slotIdx; }
    bool isKeyHeld() const noexcept { return keyHeld; }

    /** Decoded per-trigger values and state, readable by tests and displays. */
    struct Snapshot
    {
        int regionStart, regionEnd;
        float regionLen, pitchRatio, level, rollGain, fade;
        bool isReverse, rollOn;
        int rollCount, playFxShape, envState;
    };
    Snapshot snapshot() const noexcept;

    static constexpr std::array<float, 8> rollDownTbl { 0.0f, 0.3f, 0.548f, 0.67f, 0.7405f, 0.7865f, 0.818f, 0.843f };
    static constexpr std::array<float, 8> rollUpTbl { 0.0f, 3.34f, 1.825f, 1.49f, 1.35f, 1.27f, 1.22f, 1.186f };
    static constexpr int filterUpdateInterval = 32;
    static constexpr float stopFadeFloor = 0.001f;

    /** Editor filter-curve inputs (the display timer's), unused while the timer is idle. */
    int dispFilterType = 0;
    float dispResonance = 0.0f, dispCutoff = 0.0f;
    bool dispBusy = false;

private:
    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    void timerCallback() override;
    void endNote() noexcept;
    void hardStop() noexcept;
    float readCurve (int curve, float x) const noexcept { return sharedTbl->tables[(size_t) curve].processSample (x); }
    /** The serial part of a block: positions, envelope and smoothers, up to the voice's end.
        Returns the frames played. */
    template <bool Roll>
    int advance (int numSamples) noexcept;
    /** The frames and their gains from what advance() left, with no dependency between frames. */
    template <bool Roll, bool Reverse, bool Warp>
    void interpolate (const float* s0, const float* s1, int lastFrame, int numFrames) noexcept;
    void updateFilter (int numFrames) noexcept;

    juce::SharedResourcePointer<SharedTable> sharedTbl;
    juce::SharedResourcePointer<Scurve> scurve;
    juce::SharedResourcePointer<WaveTables> waveTbls;

    bool keyHeld = false;
    const int unitIdx;
    int curStep;
    float slotLen = 0.0f;
    juce::dsp::ProcessSpec spec { 1000.0, 16, 2 };
    float invSampleRate = 1.0f / 1000.0f;
    int noteBase = 36;
    float regionLen = 0.0f;
    float playPos = 0.0f;
    float pitchRatio = 1.0f;
    double playPosD = 0.0;
    float cutoffTarget = 1.0f, cutoffCur = 1.0f;
    int filterUpdCnt = 0;
    bool isReverse = false;
    float normScale = 0.1f;
    bool driveOn = false;
    bool needsInit = false;
    int regionStart = 0, regionEnd = 0;
    bool isFresh = false;
    int ptrnIdx = 0;
    int slotIdx = 0;
    bool isSilenced = false;
    float ctrlLevel = -1.0f, ctrlChance = -1.0f, ctrlRevProb = -1.0f, ctrlTune = -1.0f, ctrlPan = -1.0f,
          ctrlCutoff = -1.0f, ctrlHold = -1.0f, ctrlSendDly = -1.0f, ctrlSendRvb = -1.0f;
    int ctrlRevMode = -1;
    bool rollOn = false;
    int rollCount = 0;
    int rollType = 0;
    float rollFactor = 1.0f;
    VxPanner<float> panner;
    Smoother sendDlyGain, sendRvbGain, pitchSmth, rollGain, resoSmth, levelSmth, fadeGain;
    float envSpan = 0.0f;
    int envState = 0;
    float atkTime = 0.0f, decTime = 0.0f;
    double sampleRate = 1000.0;
    float envLevel = 0.0f;
    float atkCoef = 0.0f, atkBase = 0.0f, decCoef = 0.0f, decBase = 0.0f;
    int holdCnt = 0;
    float envRatio = 0.5f;

    /** A pure curve's last input and result. The settings rarely move between blocks, so the
        per-block update only recomputes a power or exponential when its input changed: the
        same values at a fraction of the fixed cost of a small host block. */
    template <typename Out>
    struct LastValue
    {
        template <typename Fn>
        Out get (float x, Fn&& fn)
        {
            if (! (x == in))
            {
                in = x;
                out = fn (x);
            }
            return out;
        }
        float in = std::numeric_limits<float>::quiet_NaN();
        Out out {};
    };
    /** The envelope segment coefficients of the last duration and ratio. */
    struct LastSegment
    {
        float seconds = std::numeric_limits<float>::quiet_NaN(), ratio = 0.0f;
        float coef = 0.0f, base = 0.0f;
    };
    LastValue<float> pitchCurve, holdShape, sendDlyCurve, sendRvbCurve;
    LastValue<double> holdCurve, atkCurve, decCurve;
    LastSegment atkSegment, decSegment;
    void envelopeSegment (LastSegment&, float seconds, bool isAttack, float& coef, float& base) noexcept;

    VxTptSvf filter;
    VxTptSvf::Coefficients blockStartCoefficients;
    std::vector<VxTptSvfBank::CoefficientChange> filterChanges;
    int numFilterChanges = 0;
    int renderedFrames = 0;
    std::vector<float> gainBuf;
    juce::AudioBuffer<float> stageBuf; // per-frame roll and fade gains between the two passes
    SinDrive drive;
    juce::Random random;
    MasterData& md;
    juce::AudioBuffer<float> tmpBuf;
    juce::dsp::AudioBlock<float> sendBlk;
    int playFxShape = 0;
    juce::dsp::LookupTableTransform<float> cutoffLut;
};
