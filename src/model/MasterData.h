#pragma once

#include "model/GridSamplerData.h"
#include "model/GridSeqData.h"
#include "model/MasterDataHost.h"
#include "model/PendingWork.h"
#include "model/PollPace.h"
#include "model/StepModeData.h"

/** The shared data model: mirrors the 95 host parameters (setParamVal) and the state tree
    "mastertree" (valueTreePropertyChanged) into plain fields that the engines read at the top
    of each block, and carries live values (host clock, meters) between the threads.

    Threads: setParamVal runs on the thread that changed the value, the audio thread for host
    automation; it never allocates, locks or starts a timer there. Work that must follow on
    the message thread is flagged atomically and picked up by the model's poll timer, which runs
    fast while the transport runs or work was flagged in the last second, and slowly otherwise. */
class MasterData : public VxDataModelBase,
                   public juce::MultiTimer
{
public:
    MasterData (MasterDataHost& processor, juce::UndoManager& undoManager);
    ~MasterData() override;

    /** Message thread, once: bind to "mastertree", listen to it and start the poll timer. */
    void setValueTreeToCashedVt (juce::ValueTree tree);

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** The dispatcher: stores a named value into its field (see MasterDataDispatch.cpp). */
    void setParamVal (const juce::String& name, float v) override;

    void timerCallback (int id) override;

    /** Message thread: re-read the grid track settings after a load. */
    void recallVariousSettingStates();
    /** Message thread: re-read every grid pattern's per-track size and direction. */
    void recallSizeDirStates();
    /** Message thread: rebuild unit A and the step-effect records of all 32 patterns. */
    void recallStepModeStates();

    /** Message thread, after a load: the recall runs 10 ms later (timer 2). */
    void requestStepRecall();
    /** The recall a load asked for, run now on the calling thread if nobody has run it yet
        (an offline render cannot wait for the timer). False while another thread runs it,
        after waiting up to maxWaitMs for that thread. */
    bool runPendingStepRecall (int maxWaitMs = 0);

    /** Audio thread (main engine): a host tempo report. */
    void setHostTempo (float bpm) noexcept
    {
        if (! std::isfinite (bpm))
            return;
        hostBpm = bpm;
        hostBpmRecip = 1.0f / juce::jmax (bpm, 5.0f);
        gridSeqData.hostBpm = bpm;
        gridSeqData.hostBpmRecip = 1.0f / juce::jmax (bpm, 10.0f);
    }

    /** Message thread: run whatever deferred work the audio thread has flagged; true when
        there was some. The poll timer calls it; tests may call it directly. */
    bool serviceDeferredRequests();

    /** Audio thread, every block while the transport runs: keeps the poll fast. One relaxed
        atomic add: no allocation, lock or message. */
    void noteTransportRunning() noexcept { transportBlocks.fetch_add (1, std::memory_order_relaxed); }
    /** Any thread: whether the transport ran since `seen` was taken; updates `seen`. */
    bool transportRanSince (uint32_t& seen) const noexcept
    {
        const auto now = transportBlocks.load (std::memory_order_relaxed);
        return std::exchange (seen, now) != now;
    }

    enum TimerIds
    {
        sampleAssignTimer = 0,   // 5 ms: sampleUpdateTrack := pendingSampleTrack
        unitFxOrderTimer = 1,    // 10 ms: a step unit's effect order from "stepmodetree"
        stepRecallTimer = 2,     // 10 ms: recallStepModeStates after a load
        deferredPollTimer = 3    // repeating: picks up requests flagged off the message thread
    };
    /** While active, a flagged request waits at most this long (plus the message loop's delay). */
    static constexpr int deferredPollMs = 4;

    // Host clock (written by the main engine on the audio thread).
    float hostBpm = 120.0f;
    float hostBpmRecip = 1.0f / 120.0f;   // hostBpmInv
    float hostPpq = 0.0f;
    float hostPpqBlockEnd = 0.0f;         // hostPpqEnd
    int32_t pendingSampleTrack = 0;
    bool hostIsPlaying = false;           // isPlaying
    bool hostLoopOn = false;              // isLooping
    float hostLoopStart = 0.0f;           // loopStartPpq
    float hostLoopEnd = 0.0f;             // loopEndPpq
    int32_t clockCycleCount = 0;          // clkCycleCnt
    bool clockResync = true;              // clkCycleRestart
    /** Ramps per quarter note factor (clkPulseFactor); the main engine's reset writes it. */
    float clockCycleScale = 1.0f;

    /** Raised by the processor while it copies one step pattern onto another (ptrnCopying):
        every name that reaches setParamVal meanwhile is dropped. */
    std::atomic<bool> isCopyingPattern { false };
    float masterVolume = 1.0f;            // "Z_d"
    /** Message thread: the step unit effect-order property that timer 1 reads. */
    juce::String pendingFxOrderName;

    /** Handle to "mastertree" (invalid until setValueTreeToCashedVt). */
    juce::ValueTree cashedVt;
    GridSeqData gridSeqData;
    std::array<GridSamplerData, vxmodel::numGridTracks> gridSamplers;
    /** Grid track whose sample assignment the grid engine must refresh (gridAssignTrk); the
        engine writes -1 back. */
    std::atomic<int32_t> sampleUpdateTrack { -1 };
    SendFxSettings gridSendFx;
    MasterFX masterFx;
    StepModeData stepModeData;
    int32_t gridPatternOverride = -1;
    /** Raised when a grid modulator's polarity (LFO "e", sample-and-hold "d") is written; the
        processor's timer reads and clears it to refresh the modulation displays. */
    std::atomic<bool> modDisplayRefresh { false };

    MasterDataHost& processor;

private:
    enum DeferredBits : uint32_t
    {
        deferSnapSwitch = 1u << 0,
        deferSliceReload = 1u << 1,
        deferFxOrder = 1u << 2,
    };

    void requestSnapSwitch() noexcept;
    /** The poll timer: services flagged work and re-arms itself at the pace activity calls for. */
    void pollDeferredRequests();
    void handleUnitFxOrderTimer();

    void dispatchW (const juce::String& name, float v) noexcept;
    void dispatchB (const juce::String& name, float v) noexcept;
    void dispatchBC (const juce::String& name, float v, int pat) noexcept;
    void dispatchA (const juce::String& name, float v) noexcept;
    void dispatchX (const juce::String& name, float v) noexcept;
    void dispatchG (const juce::String& name, float v) noexcept;
    void dispatchY (const juce::String& name, float v) noexcept;

    void recallPattern (const juce::ValueTree& src, const juce::ValueTree& live, int p, bool isCurrent,
                        const StepUnitData& fresh);

    vxmodel::OwnerThread ownerThread;
    PendingWork stepRecall;
    std::atomic<uint32_t> deferred { 0 };
    std::atomic<int> deferredSliceReload { 0 };   // unit * 16 + step
    std::atomic<int> deferredFxOrderUnit { 0 };
    std::atomic<uint32_t> transportBlocks { 0 };
    uint32_t transportBlocksSeen = 0;
    PollPace pollPace { deferredPollMs };

    JUCE_DECLARE_NON_COPYABLE (MasterData)
};
