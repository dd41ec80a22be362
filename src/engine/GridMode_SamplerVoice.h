#pragma once

#include "dsp/LofiFx.h"
#include "dsp/Scurve.h"
#include "dsp/SinDrive.h"
#include "dsp/VxCompressor.h"
#include "dsp/VxEq.h"
#include "dsp/VxPanner.h"
#include "dsp/VxRingMod.h"
#include "dsp/VxTptSvf.h"
#include "engine/shared/GridMode_ModEngine.h"
#include "engine/shared/VxSharedData.h"
#include "model/MyParam.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>
#include <array>

class MasterData;
struct GridSamplerData;

/** One grid track's sound: its own copy of the slice assigned to the track, with a few
    zero frames after it. The copy is built on the message thread and swapped in under the
    synthesiser's lock (see GridMode_SamplerEngine::updateTrkSampleAssign). */
class GridMode_SamplerSound : public juce::SynthesiserSound
{
public:
    GridMode_SamplerSound (const juce::String& name, const juce::dsp::AudioBlock<float>& source, int rootNote,
                           double attackSecs, double releaseSecs, double maxLengthSecs, double sourceRate);

    bool appliesToNote (int note) override { return note == rootNote; }
    bool appliesToChannel (int) override { return true; }

    /** `count` frames of the block from `start` (plus four zero frames). */
    void replaceAudioData (const juce::dsp::AudioBlock<float>& block, int start, int count);
    void replaceAudioData (const juce::dsp::AudioBlock<float>& block) { replaceAudioData (block, 0, (int) block.getNumSamples()); }
    void setSampleRate (double rate) noexcept;

    /** Message thread: the copy replaceAudioData would make, built without touching the sound
        (empty when the block has no channels). */
    static juce::AudioBuffer<float> copyRegion (const juce::dsp::AudioBlock<float>& block, int start, int count);
    /** Swaps a copy made by copyRegion in; the old data comes back in `fresh`, to be freed by
        the caller outside any lock. Allocation-free. */
    void swapData (juce::AudioBuffer<float>& fresh, int count) noexcept;

    int getLength() const noexcept { return length; }
    const juce::AudioBuffer<float>& getData() const noexcept { return data; }

    static constexpr int guardFrames = 4;
    static constexpr int constructionGuardFrames = 8;

    const juce::String name;
    double sourceSampleRate;
    int length = 0;
    int attackSamples = 0, releaseSamples = 0;
    double attack, release;
    const int rootNote;
    double maxLengthSec;

private:
    juce::AudioBuffer<float> data;
};

/** The amplitude envelope of a grid voice: attack towards an overshoot, hold, decay, a short
    linear release. Coefficients come from the voice's parameter update. */
struct GridVoiceEnvelope
{
    enum State { idle = 0, attackState = 1, decayState = 2, holdState = 3, sustainState = 4, releaseState = 5 };

    /** One sample; returns the level the sample is scaled by. */
    float next() noexcept;
    /** Note-off: the linear release when running, otherwise nothing sounds. */
    void noteOff() noexcept;
    void clear() noexcept { level = 0.0f; state = idle; holdSamples = 0; }

    int state = idle;
    float attack = 0.1f, decay = 0.1f, sustain = 1.0f, release = 0.1f;
    double sampleRate = 44100.0;
    float level = 0.0f;
    float attackCoef = 0.0f, decayCoef = 0.0f, releaseStep = 0.0f, attackBase = 0.0f, decayBase = 0.0f;
    int holdSamples = 0;
    float overshoot = 0.5f;

    static constexpr float decayFloor = 0.00011f;
};

/** The voice of one grid track: plays the track's slice copy with its pitch, region, reverse,
    roll, trigger delay, envelope, filter, drive, four effects in the track's order, pan,
    level and two sends, each modulatable from the track's modulation bank and the per-note
    values. Audio thread except construction and prepare; allocates nothing after prepare. */
class GridMode_SamplerVoice : public juce::SynthesiserVoice
{
public:
    GridMode_SamplerVoice (int track, MasterData&);
    ~GridMode_SamplerVoice() override;

    void setMidiNote (int note) { noteSet.setBit (note); }
    bool canPlayNoteSound (int note) const noexcept { return noteSet[note]; }
    bool canPlaySound (juce::SynthesiserSound* s) override { return dynamic_cast<GridMode_SamplerSound*> (s) != nullptr; }
    bool isPlayingChannel (int channel) const override { return channel == trkIdx + 1; }
    void startNote (int note, float velocity, juce::SynthesiserSound*, int) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int) override {}
    void controllerMoved (int controller, int value) override;
    void renderNextBlock (juce::AudioBuffer<float>&, int startSample, int numSamples) override;
    void setCurrentPlaybackSampleRate (double rate) override { juce::SynthesiserVoice::setCurrentPlaybackSampleRate (rate); }

    void prepare (const juce::dsp::ProcessSpec&);
    void updateParams (int startSample, int numSamples);
    void updateLofiParams (const GridSamplerData&, int startSample, int numSamples, bool);
    void updateRingModParams (const GridSamplerData&, int startSample, int numSamples, bool);
    void updateEqParams (const GridSamplerData&);
    void updateCompParams (const GridSamplerData&);
    void calcTrigDelayCount() noexcept;

    void newSampleAssigned() { clearCurrentNote(); }
    void trigChoke() noexcept;
    void setSampleLeng (int len) noexcept { halfSampleLeng = len / 2; }
    void setDryBlock (juce::dsp::AudioBlock<float> blk) noexcept;
    void setSendBlock (juce::dsp::AudioBlock<float> blk) noexcept { sendBlk = blk; }

    /** The modulation m of a setting for one call (the two slots summed, clamped to
        +-0.9999999), read from an eleven-channel modulation block: sources 1..4 from channel
        0 at samples 0..3, sources 5..14 from channel s - 4 at one sample of the call. */
    static float modAmount (const MyParam<float>& p, const juce::dsp::AudioBlock<float>& modBlock,
                            int startSample, int numSamples, const Scurve& scurve) noexcept;
    /** The sample a call reads sources 5..14 at, kept inside the samples the bank wrote. */
    static int modReadIndex (int startSample, int numSamples, int capacity) noexcept;

    /** Trigger delay in samples: dl steps of the grid clock, less one. */
    static int trigDelaySamples (float dl, double sampleRate, float clockCycleHz) noexcept;

    /** Decoded per-note values and state, readable by tests and displays. */
    struct Snapshot
    {
        int startSmp, endSmp;
        float playPos, regionLeng, pitchTarget, levelTarget, volTarget, sendDlyTarget, sendRvbTarget;
        float cutoffTarget, pan, outGainTarget, rollGainTarget, rollGainFactor, altSign;
        bool isReverse, isRoll, isMuted, isNewNote, isDelayPending;
        int rollCnt, delayCnt, envState;
        float envLevel;
        std::array<int32_t, 4> fxOrder;
    };
    Snapshot snapshot() const noexcept;
    GridMode_ModEngine& getModEngine() noexcept { return modEngine; }
    const juce::dsp::AudioBlock<float>& getModBlock() const noexcept { return modBlk; }

    float getOutGainTarget() const noexcept { return outGain.getTargetValue(); }

    static constexpr std::array<float, 8> rollFallTable { 0.0f, 0.3f, 0.548f, 0.67f, 0.7405f, 0.7865f, 0.818f, 0.843f };
    static constexpr std::array<float, 8> rollRiseTable { 0.0f, 3.34f, 1.825f, 1.49f, 1.35f, 1.27f, 1.22f, 1.186f };
    static constexpr int filterUpdateInterval = 32;
    static constexpr int numModChannels = 11;
    static constexpr int maxModReadOffset = 128;
    static constexpr int tuneModRange = 48;
    static constexpr float releaseSeconds = 0.005f;

    const int trkIdx;

private:
    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    float modulated (const MyParam<float>& p, int start, int count) const noexcept
    {
        return p.value + modAmount (p, modBlk, start, count, *scurve);
    }
    float curve (int index, float x) const noexcept { return sharedTable->tables[(size_t) index].processSample (x); }
    void writeNoteValues() noexcept;
    void takeRegion (float s, float e, float sp) noexcept;
    void updateEnvelope (const GridSamplerData&, bool newNote, int start, int count) noexcept;
    void applyPostChain (juce::AudioBuffer<float>& out, int startSample, int n);

    juce::SharedResourcePointer<SharedTable> sharedTable;
    float sampLeng = 0.0f;
    juce::dsp::ProcessSpec spec { 1000.0, 16, 2 };
    float samplePeriod = 0.001f;
    juce::BigInteger noteSet;
    float regionLeng = 0.0f;
    float playPos = 0.0f;
    float pitchRatio = 1.0f;
    float cutoffTarget = 1.0f, cutoffSmth = 1.0f;
    int filterCnt = 0;
    bool isReverse = false;
    float panRandOfs = 0.0f;
    float polarity = 1.0f;
    float invRegionLeng = 0.1f;
    bool isDriveOn = false;
    bool wasStarted = false;
    int startSmp = 0, endSmp = 0;
    bool isNewNote = false;
    bool isMuted = false;
    int soloTrk = -1;
    float velCtrl = -1.0f, tuneCtrl = -1.0f;
    int revModeCtrl = -1;
    float revProbCtrl = -1.0f, chanceCtrl = -1.0f, panCtrl = -1.0f, cutoffCtrl = -1.0f, startPosCtrl = -1.0f,
          delayCtrl = -1.0f, sendDlyCtrl = -1.0f, sendRvbCtrl = -1.0f;
    float randUni = 0.0f, randBi = 0.0f, altSign = -0.5f;
    bool isRoll = false;
    int rollCnt = 0;
    int rollType = 0;
    float rollGainFactor = 1.0f;
    bool isDelayPending = false;
    int delayCnt = 0;
    int halfSampleLeng = 0;
    VxPanner<float> panner;
    Smoother sendDlyGain, sendRvbGain, ratioSmth { 1.0f }, levelGain { 1.0f }, rollGain { 1.0f }, volGain { 1.0f },
             resoSmth { 0.707f }, outGain { 1.0f };
    float envSpan = 0.0f;
    GridVoiceEnvelope env;
    VxTptSvf filter;
    float maxCutoffHz = 22000.0f;
    SinDrive drive;
    std::array<int32_t, 4> fxOrder { 0, 1, 2, 3 };
    bool isTiltOn = false;
    TiltEq tiltEq;
    bool isCompOn = false;
    CompressorFx comp;
    bool isLofiOn = false;
    LofiFx lofi;
    bool isRingModOn = false;
    VxRingMod ringMod;
    juce::SharedResourcePointer<Scurve> scurve;
    juce::Random random;
    MasterData& md;
    juce::HeapBlock<char> workData, modData;
    juce::dsp::AudioBlock<float> workBlk;
    GridMode_ModEngine modEngine;
    juce::dsp::AudioBlock<float> modBlk;
    juce::dsp::AudioBlock<float> sendBlk;
};
