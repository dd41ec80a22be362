#pragma once

#include "dsp/VxSimdPhasor.h"
#include "engine/GridMode_Chainer.h"
#include "engine/MidiNoteHandler.h"
#include "dsp/VxSwinger.h"
#include "engine/shared/GateSeqDirShapeHelper.h"
#include "engine/shared/VxSharedData.h"
#include "model/GridSeqData.h"
#include <juce_dsp/juce_dsp.h>
#include <array>
#include <vector>

class MasterData;

/** The clock and pattern player of grid mode: its own ramp of sixteen master steps (synced to
    the host tempo or free-running, with swing), and at each master-step advance one trigger
    for every track whose note block starts at the track's own position (each track wraps at
    its length and follows its direction). Audio thread only; allocates nothing after prepare. */
class GridSeq_Engine : public juce::dsp::ProcessorBase
{
public:
    explicit GridSeq_Engine (MasterData&);
    ~GridSeq_Engine() override = default;

    void prepare (const juce::dsp::ProcessSpec&) override;
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}

    /** Clock tempo, rate and (synced and playing) phase from the data model. */
    void updatePhasorRate (bool hostPlaying) noexcept;
    /** One block of n samples: appends the block's triggers. */
    void processBlock (bool hostPlaying, std::vector<NoteInfo>& triggers, int n);
    /** Position 0..length-1 of a track at a running master-step count. */
    int handleTrkStepPos (int pattern, int64_t count, int track) noexcept;
    /** Clock phase from a host position (no caller in this edition). */
    void syncToHost (float ppq, bool hostPlaying) noexcept;

    /** Cycle length of a synced rate index: the step lasts C / 60 beats. */
    static float rateConstant (int rateIndex) noexcept;
    /** Step duration in seconds of a synced rate at a tempo. */
    static float stepSeconds (int rateIndex, int noteType, float bpm) noexcept;

    int getSampsPerStep() const noexcept { return sampsPerStep; }
    int64_t getStepCount() const noexcept { return stepCnt; }
    int getLastStep() const noexcept { return lastStep; }

    static constexpr int numMasterSteps = 16;
    static constexpr int numRates = 15;
    static constexpr float fallbackCycleHz = 0.0625f;
    static constexpr int64_t stepCountModulus = 2147483647;
    /** Blocks kept per track in the sequencer's own copy of the playing pattern. */
    static constexpr size_t maxBlocksPerTrack = vxmodel::numGridSteps;

private:
    /** The playing pattern's note blocks as the sequencer plays them: validated (start inside
        the pattern, length at least 1, end capped at the pattern's end) and capped in count,
        copied only when the message thread is not rebuilding them. */
    struct TrackBlocks
    {
        std::array<juce::Range<int>, maxBlocksPerTrack> blocks {};
        int count = 0;
    };

    void refreshBlocks (int pattern) noexcept;
    void appendTrigger (std::vector<NoteInfo>& triggers, const GridPatternData& pat, int track, int pos,
                        const juce::Range<int>& block, int offset) const;

    juce::SharedResourcePointer<SharedTable> sharedTbl;
    juce::SharedResourcePointer<GateSeqDirShapeHelper> dirHelper;
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    int lastStep = -1;
    float lastRamp = 0.0f;
    int64_t stepCnt = 2147483647;
    int cycleCnt = 0;
    int sampsPerStep = 0;
    std::array<GridTrackTrigger, vxmodel::numGridTracks> trkTrig {};
    VxSimdPhasor clkPhasor;
    juce::HeapBlock<char> clkData;
    juce::dsp::AudioBlock<float> clkBlk;
    vx::vxdsp::VxSwinger<float> swinger;
    juce::Range<float> swingRange { 0.51f, 1.49f };
    MasterData& md;
    juce::Random rnd;
    GridMode_Chainer chainer { false };
    std::array<TrackBlocks, vxmodel::numGridTracks> playBlocks {};
    int playBlocksPattern = -1;
};
