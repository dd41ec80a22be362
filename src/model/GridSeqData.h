#pragma once

#include "model/ModelNames.h"
#include "model/VxDataModelBase.h"
#include <juce_events/juce_events.h>
#include <array>
#include <atomic>
#include <vector>

/** One grid pattern: note blocks, thirteen per-step lanes and eleven lane switches per track,
    track lengths and directions, and the selected track. t = track 0..15, s = step 0..31. */
struct GridPatternData
{
    template <typename T>
    using TrackSteps = std::array<std::array<T, vxmodel::numGridSteps>, vxmodel::numGridTracks>;

    static TrackSteps<float> filled (float v)
    {
        TrackSteps<float> a;
        for (auto& row : a)
            row.fill (v);
        return a;
    }

    GridPatternData() = default;

    using BlockLists = std::array<std::vector<juce::Range<int>>, vxmodel::numGridTracks>;

    /** Blocks as step ranges (start, end), in the order they were read. Message thread; the
        lists are replaced under GridSeqData::blocksLock. */
    BlockLists blocks;
    std::array<std::array<bool, vxmodel::numGridLaneSwitches>, vxmodel::numGridTracks> stepLaneOn {};
    TrackSteps<float> velocityLane = filled (0.79f);     // M
    TrackSteps<float> chanceLane = filled (1.0f);        // N
    TrackSteps<float> reverseLane = filled (1.0f);       // O
    TrackSteps<int32_t> stepReverseOn {};                // Y
    TrackSteps<int32_t> rollLane {};                     // P
    TrackSteps<int32_t> stepShape {};                    // X: 0 flat, 1 up, 2 down
    TrackSteps<float> tuneLane = filled (0.0f);          // Q
    TrackSteps<float> panLane = filled (0.0f);           // R
    TrackSteps<float> cutoffLane = filled (1.0f);        // S
    TrackSteps<float> startPosLane = filled (0.5f);      // T
    TrackSteps<float> trigDelayLane = filled (0.5f);     // U
    TrackSteps<float> sendDelayLane = filled (0.0f);     // V
    TrackSteps<float> sendReverbLane = filled (0.0f);    // W
    std::array<int32_t, vxmodel::numGridTracks> trackLength = filledInts (15);
    std::array<int32_t, vxmodel::numGridTracks> trackDirection {};
    std::array<bool, vxmodel::numGridTracks> trackFlagC {};
    int32_t selectedTrack = -1;

private:
    static std::array<int32_t, vxmodel::numGridTracks> filledInts (int32_t v)
    {
        std::array<int32_t, vxmodel::numGridTracks> a;
        a.fill (v);
        return a;
    }
};

/** Trigger state of one grid track, published by the grid sequencer at the end of a block. */
struct GridTrackTrigger
{
    int32_t step = -1;
    bool triggered = false;
};

/** Everything the grid sequencer plays from: 32 patterns, clock, bank and pattern selection
    and the grid chainer. Filled from the grid pattern tree, from "Y" names and from the
    per-track size and direction recall of MasterData. */
class GridSeqData : public VxDataModelBase,
                    public juce::MultiTimer
{
public:
    /** `tree` is the owner's handle to "mastertree" (bound later by the owner). */
    GridSeqData (juce::UndoManager&, juce::ValueTree& tree);
    ~GridSeqData() override;

    /** The "Y" dispatcher. Any thread that calls it must be the message thread when it names
        a block change or a bank/pattern change (those start timer 0). Allocation-free. */
    void setParamVal (const juce::String& name, float v) override;

    /** Message thread: re-read all 32 patterns from the tree. */
    void recallAllPatternData();

    /** Message thread: re-read the blocks of the current pattern (timer 0's work). */
    void reloadCurrentPatternBlocks();

    void timerCallback (int id) override;

    /** (Re)start timer 0 (5 ms block reload); off the message thread only a flag is left,
        which serviceDeferred() turns into the timer start. */
    void requestBlockReload() noexcept;
    /** Message thread: start the timer a flagged request asked for; true when there was one. */
    bool serviceDeferred();

    /** Unused hook kept for the tree-handle rebinding. */
    void setValueTreeToCashedVt (juce::ValueTree tree);

    /** Appends the block of one block text ("track_start_length") to the pattern; texts with
        another token count, a track outside 0..15 or a start outside the pattern's steps add
        nothing, and the end is capped at the pattern's end. */
    static void parseBlockText (const juce::String& text, GridPatternData& pattern);

    int32_t patternIndexFor (int32_t b) const noexcept
    {
        const int bi = juce::jlimit (0, vxmodel::numBanks - 1, b);
        return juce::jlimit (0, vxmodel::numPatterns - 1, bankPatterns[(size_t) bi] + 8 * bi);
    }

    float hostBpm = 120.0f;                  // also known to the engines as gridBpm
    float hostBpmRecip = 1.0f / 120.0f;      // 1 / max(hostBpm, 10)
    // Written by the dispatcher on whichever thread the host sets parameters, read by the
    // grid engine on the audio thread.
    std::atomic<int32_t> curPattern { 0 };
    std::atomic<int32_t> bank { 0 };
    std::array<int32_t, vxmodel::numBanks> bankPatterns {};
    /** Raised after any pattern data change; the grid engine clears it (gridBlocksChanged). */
    std::atomic<bool> patternDataChanged { true };
    /** Raised by the grid engine when a track position changes (gridCurStepChanged). */
    std::atomic<bool> playPositionChanged { true };
    bool clockSync = true;
    int32_t clockType = 0;
    int32_t clockSpeed = 11;
    float clockFreeRate = 0.5f;
    float swingDepth = 0.0f;
    int32_t lastStep = 15;
    float clockRateOut = 0.0f;               // gridClkRate, written by the grid engine
    /** gridCurStep: each track's running step, -1 when none. Written by the grid engine on the
        audio thread, polled by the playhead lights on the message thread. */
    std::array<std::atomic<int32_t>, vxmodel::numGridTracks> trackPosition;
    static_assert (std::atomic<int32_t>::is_always_lock_free, "the audio thread must not lock");

    std::array<GridPatternData, vxmodel::numPatterns> patterns;

    juce::ValueTree& cashedVt;
    juce::String patternChildPrefix { "gridptrn" };

    bool chainerOn = false;
    int32_t chainerIncrement = 0;
    int32_t chainerSteps = 0;
    /** Written by the grid sequencer on the audio thread, polled by the chainer display. */
    std::atomic<int32_t> chainerStep { -1 };
    std::array<int32_t, vxmodel::numChainEntries> chainPatterns {};
    std::array<int32_t, vxmodel::numChainEntries> chainRepeats {};

    /** Grid-mode host position; nothing writes it in this edition. */
    double gridPpq = -1.0;
    /** Per-track trigger state published by the grid sequencer. */
    std::array<GridTrackTrigger, vxmodel::numGridTracks> gridTrkTrig {};
    using BlockLists = GridPatternData::BlockLists;

    /** Held by the message thread only while it swaps a pattern's block lists; the grid
        sequencer copies the lists it plays under a try-lock. */
    juce::SpinLock blocksLock;
    /** Message thread: replaces pattern p's block lists with `lists` (which receive the old). */
    void swapBlocks (int p, BlockLists& lists) noexcept;

    /** The current pattern's blocks as the grid sequencer copied them (audio thread). Each list
        reserves room so that copying a normal pattern does not allocate. */
    std::array<std::vector<juce::Range<int>>, vxmodel::numGridTracks> gridCurBlocks = reservedBlocks();

private:
    static std::array<std::vector<juce::Range<int>>, vxmodel::numGridTracks> reservedBlocks()
    {
        std::array<std::vector<juce::Range<int>>, vxmodel::numGridTracks> a;
        for (auto& v : a)
            v.reserve (vxmodel::numGridSteps * 2);
        return a;
    }

    vxmodel::OwnerThread ownerThread;
    std::atomic<bool> blockReloadPending { false };

    void updateCurPattern() noexcept { curPattern = patternIndexFor (bank); }
    void readPatternBlocks (int p, const juce::ValueTree& gridTree);

    JUCE_DECLARE_NON_COPYABLE (GridSeqData)
};
