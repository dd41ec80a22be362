#pragma once

#include "dsp/OnsetDetector.h"
#include "engine/Tromblet2_MainEngine.h"
#include "gui/base/MyAudioThumbnail.h"
#include "model/MasterData.h"
#include "params/VxParamBase.h"
#include "plugin/PluginSettingState.h"
#include "plugin/SlotHandoffFade.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/** The plug-in instance a host creates: identity, buses, the audio callback, sample slots and
    their loading, previews, the host state chunk and the step-pattern operations.

    One concern per source file: PluginProcessor.cpp (lifecycle, the callback, the timers),
    ProcessorSlots.cpp, ProcessorPreview.cpp, ProcessorState.cpp, ProcessorStepPatterns.cpp
    and ProcessorGridPatterns.cpp.

    Slot storage: the eight slot buffers are owned here and replaced only on the message thread
    under `newSampLock`, which also covers re-pointing the engines at them. The audio thread
    only ever try-locks it around its processing, so it never waits, and no storage is freed
    while an engine can still read it. */
class Tromblet2AudioProcessor : public juce::AudioProcessor,
                                public VxParamBase,
                                public PluginSettingState,
                                public MasterDataHost
{
public:
    Tromblet2AudioProcessor();
    ~Tromblet2AudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override { return "Tromblet2 free"; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override { return std::numeric_limits<double>::infinity(); }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    // VST3 validators reject an unnamed program.
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Runs on the thread that changed the parameter: the audio thread for automation.
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void timerCallback (int timerID) override;

    //==============================================================================
    // Data model hooks.
    bool isSnapSwitchHeld() const noexcept override { return stateLoading.load(); }
    void startSnapSwitchTimer() override { startTimer (snapSwitchTimerId, 5); }
    float getHostParamValue (int index) override;

    //==============================================================================
    // Samples and previews (message thread).
    /** True when the file was decoded into the slot; a refused file changes nothing. */
    bool loadSampleFile (const juce::File& file, int slot, bool ignored, bool detectSlices);
    bool processSampleLoad (const juce::File& file, juce::AudioBuffer<float>& buffer);
    bool copySourceBuffer (int slot, juce::AudioBuffer<float>& buffer, double& sampleRate);
    void loadAllSlicerSample();
    void setSrcBlockToEngine();
    void previewFile (const juce::File& file, bool start);
    void previewSlice (int slot, juce::Range<float> region);
    /** Queues note 36 + track for the next audio block, as a click on a grid track's sample
        slot asks. */
    void triggerGridTrack (int track);
    /** The note numbers queued for the next block, oldest first; reading takes none of them. */
    std::vector<int> getQueuedNotes() const;

    //==============================================================================
    // State (message thread).
    void saveStateToXML (juce::XmlElement& element, const juce::String& ignored, bool samplesEmbedded,
                         const juce::File& sampleFile, bool forPreset);
    juce::XmlElement getXmlStateForSaveingPreset (const juce::String& ignored, bool samplesEmbedded,
                                                  const juce::File& sampleFile, bool forPreset);
    /** What a load does with Master Volume ("Z_d"). A host restore is also the host's undo,
        A/B compare and its own presets, so it takes every parameter from the state; the
        plug-in's own preset menu keeps the volume the user plays at (after the first load). */
    enum class MasterVolumeOnLoad { restore, keepCurrent };
    void loadStateFromXML (const juce::XmlElement* element, bool ignored, const juce::String& name,
                           MasterVolumeOnLoad volume = MasterVolumeOnLoad::restore);

    //==============================================================================
    // Step-pattern operations (message thread).
    void stepModeSnapChanged (int newIndex, int oldIndex);
    void clearSTMPtrn (int pattern);
    void stepCopyPasteSnapshot (int src, int dst);
    void stepModeStepNudge (int unit, int direction);
    void clearStepSliceLane (int unit, const std::array<bool, 16>& locks);

    // Grid-pattern operations (message thread; ProcessorGridPatterns.cpp).
    /** Makes grid pattern dst (0..31) a copy of pattern src and re-reads the grid state;
        command 2000 follows 50 ms later. */
    void copyPasteSnapshot (int src, int dst);
    /** A grid snapshot's "Clear": does nothing. */
    void clearPtrn();

    bool getModSrcPolarity (int sourceIndex, int track) const;

    //==============================================================================
    static constexpr const char* pluginVersionText = "1.0.5";
    static constexpr int numSlots = 8;
    static constexpr int numReloadedSlots = 3;
    static constexpr int initialSlotFrames = 512;
    /** A state chunk larger than this is not a state: don't parse it. */
    static constexpr int maxStateBytes = 16 * 1024 * 1024;

    enum TimerIds
    {
        previewCleanupTimerId = 1,
        slotReloadTimerId = 2,
        modRefreshTimerId = 4,
        modRefreshStartTimerId = 5,
        gridPasteDoneTimerId = 6,
        relinkWhenIdleTimerId = 7,
        relinkTimerId = 8,
        snapSwitchTimerId = 9,
        loadingDoneTimerId = 10,
        startupTimerId = 11,
        editorReadyTimerId = 13,
        rateChangeReloadTimerId = 14
    };

    // Built before preparePlugin pushes the parameter defaults into it.
    MasterData masterData { *this, undoManager };

    std::atomic<bool> isFirstStateLoad { true };
    /** Start-up or a state load in progress: bank or pattern changes don't switch the live
        step pattern meanwhile. */
    std::atomic<bool> stateLoading { true };
    /** Slots were just replaced: silent until the engines are re-pointed at them. */
    std::atomic<bool> slotsReplacing { false };
    /** A state was loaded and its samples are not reloaded yet: silent. */
    std::atomic<bool> stateLoadedWaitingSlots { false };
    std::atomic<bool> startupDone { false };
    /** The engines are sized by prepareToPlay: a host that processes before it gets silence. */
    std::atomic<bool> prepared { false };

    juce::dsp::ProcessSpec spec { 0.0, 128, 2 };
    juce::AudioFormatManager formatManager;
    juce::OwnedArray<juce::AudioThumbnailCache> thumbnailCaches;
    juce::OwnedArray<MyAudioThumbnail> thumbnails;
    SlotBlocks srcBlks;
    /** Held by the message thread only while it swaps slot storage and relinks the engines;
        the audio thread only tries it. */
    juce::CriticalSection newSampLock;
    /** Serialises the threads other than the audio thread that swap slot storage or read it
        at length (grid track copies, source copies); taken before newSampLock. */
    juce::CriticalSection slotStorageLock;

    int gridCopySrc = -1, stepCopySrc = -1;
    int nudgeUnit = 0;
    juce::Value lastBrwsPath, modRefreshToggle;
    juce::String defaultBrwsPath;
    bool samplesInPreset = false;
    juce::File sampContainerFile;

    std::unique_ptr<Tromblet2_MainEngine> mainEngine;

private:
    struct Preview;
    /** The state element's attributes: version, names, paths and the 95 parameters. */
    void writeStateAttributes (juce::XmlElement& element, bool samplesEmbedded, const juce::File& sampleFile, bool forPreset);
    void processChunk (juce::AudioBuffer<float>&, const juce::Optional<juce::AudioPlayHead::PositionInfo>&);
    void mixPreviews (juce::AudioBuffer<float>&, int numSamples);
    void applyOutputFadeAndClip (juce::AudioBuffer<float>&, int numSamples);

    /** Puts decoded audio into slot k, stopping its voices and re-pointing the engines. */
    void installSlot (int slot, juce::AudioBuffer<float>&& audio);
    void silenceSlot (int slot);
    void relinkLocked();
    /** Copies each grid track's part of its slot, under slotStorageLock only. */
    void refreshGridTracks();
    void resetThumbnail (int slot, const juce::AudioBuffer<float>* audio);
    void writeSlicePoints (int slot, const juce::AudioBuffer<float>& audio, bool rx2);
    void loadSlotFromArchive (juce::ZipFile&, int slot);
    void loadSlotFromItsFile (int slot);

    /** Timer 2's work after a load: slot samples, then every step's slice record. Runs once
        per load, on whichever thread gets there first. False while another thread runs it,
        after waiting up to maxWaitMs for that thread. */
    bool reloadAfterStateLoad (int maxWaitMs = 0);
    /** Offline renders have no wall clock to wait for: before a block, the recall, slot
        reload and relink a load left to timers run here on the calling thread (decoding is
        allowed when not in real time), and neither the start-up hold nor a fade-in applies.
        Work the message thread is in the middle of is waited for: an export has no deadline,
        and its first beats must not be dropped. False before a prepare or when that wait
        runs out: the block stays silent, and later blocks no longer wait until the work is
        done. */
    bool finishDeferredWorkForOfflineRender();

    juce::ValueTree stepModeTree();
    juce::ValueTree stepPatternTree (int pattern, int current, bool create);
    void postToEditor (int command);

    VxOnsetDetector onsetDetector;
    VxOnsetDetector2 onsetDetector2;
    std::array<std::unique_ptr<juce::AudioBuffer<float>>, numSlots> slotStorage;
    /** Which snapshot's content the live "stepmodetree" holds, so quick successive bank and
        pattern changes save into the pattern that was actually left. */
    int liveSnapshot = 0;
    bool anySampleLoaded = false;

    PendingWork slotReloadAfterLoad;
    // Set when an offline block gave up waiting for the message thread's reload (that thread
    // may be waiting on the host, which waits on the render); cleared once the work is done.
    bool offlineWaitRanOut = false;
    static constexpr int offlineWaitLimitMs = 2000;

    std::unique_ptr<Preview> preview;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> outputFade;
    /** Set by a state load: the audio thread restarts the fade-in when it resumes. */
    std::atomic<bool> fadeInRequested { false };

    // Note queue, fed on the message thread and drained by the audio callback.
    juce::AbstractFifo noteFifo { 64 };
    std::array<int, 64> noteFifoData {};
    juce::MidiBuffer localMidi;
    SlotHandoffFade handoffFade;

    // The audio thread counts its blocks; timer 7 relinks once they pause for 10 ms.
    std::atomic<uint32_t> blockCounter { 0 };
    uint32_t blockCounterSeen = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tromblet2AudioProcessor)
};
