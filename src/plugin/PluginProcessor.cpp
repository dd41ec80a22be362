// Lifecycle, the audio callback and the processor's numbered timers.
#include "plugin/PluginProcessor.h"

#include "gui/shell/PluginEditor.h"
#include "plugin/ProcessorCommon.h"
#include "plugin/ProcessorPreview.h"

using namespace vxprocessor;

namespace
{
// Output samples are clamped to ±20 in applyOutputFadeAndClip, after the fade.
constexpr int outputClip = 20;
constexpr double fadeInSeconds = 0.5, previewGainSeconds = 0.005;
constexpr int localMidiBytes = 8192;
constexpr int modRefreshMs = 100, editorReadyDelayMs = 100;

// Moves the host position forward by `samples` so that each chunk of a split block sees its own
// start. For example, at 48000 Hz and 120 bpm, an offset of 512 adds 0.010667 s and 0.021333 ppq.
juce::Optional<juce::AudioPlayHead::PositionInfo> advancedBy (const juce::Optional<juce::AudioPlayHead::PositionInfo>& pos,
                                                               int samples, double rate)
{
    // A missing position, an unknown rate or a zero offset (the first chunk) passes through
    // unchanged.
    if (! pos.hasValue() || samples == 0 || rate <= 0.0)
        return pos;
    auto info = *pos;
    const auto seconds = samples / rate;
    if (auto t = info.getTimeInSamples())
        info.setTimeInSamples (*t + samples);
    if (auto t = info.getTimeInSeconds())
        info.setTimeInSeconds (*t + seconds);
    // The ppq position is moved only when the tempo is also known; otherwise it keeps the block's
    // value.
    if (auto ppq = info.getPpqPosition())
        if (auto bpm = info.getBpm())
            info.setPpqPosition (*ppq + seconds * *bpm / 60.0);
    return info;
}
} // namespace

//==============================================================================
Tromblet2AudioProcessor::Tromblet2AudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      VxParamBase (static_cast<juce::AudioProcessor&> (*this)),
      preview (std::make_unique<Preview>())
{
    setPresetName ("Preset");
    defaultBrwsPath = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName();
    lastBrwsPath = defaultBrwsPath;

    // Each slot buffer has guard frames beyond initialSlotFrames, while srcBlks exposes only the
    // first 512 frames, so the engine's block never covers the guard.
    for (int k = 0; k < numSlots; ++k)
    {
        auto* cache = thumbnailCaches.add (new juce::AudioThumbnailCache (5));
        thumbnails.add (new MyAudioThumbnail (4, formatManager, *cache));
        slotStorage[(size_t) k] = std::make_unique<juce::AudioBuffer<float>> (2, initialSlotFrames + slotGuardFrames);
        slotStorage[(size_t) k]->clear();
        srcBlks[(size_t) k] = juce::dsp::AudioBlock<float> (*slotStorage[(size_t) k]).getSubBlock (0, initialSlotFrames);
    }

    // This must come after masterData is built, since the defaults are pushed into it, and before
    // the calls below that hand masterTree on.
    preparePlugin();

    // The settings file is read after the home-directory defaults are set, and its brwsRoot
    // replaces them.
    getSettingFile();
    defaultBrwsPath = brwsRoot;
    lastBrwsPath = brwsRoot;

    masterData.setValueTreeToCashedVt (masterTree);
    formatManager.registerBasicFormats();

    // The engine is given srcBlks, which already hold the slot views built in the loop above.
    mainEngine = std::make_unique<Tromblet2_MainEngine> (masterData, srcBlks);
    mainEngine->setValueTreeToCashedVt (masterTree);

    const juce::PluginHostType host;
    mainEngine->waitForBeat = host.isSteinberg() || host.isLogic();

    // The start-up timers are 5 and 10 at 2 s, 11 at 1 s and 13 at 100 ms. Each stops itself on
    // its first tick in timerCallback.
    startTimer (modRefreshStartTimerId, 2000);
    startTimer (loadingDoneTimerId, 2000);
    startTimer (startupTimerId, 1000);
    startTimer (editorReadyTimerId, editorReadyDelayMs);
}

Tromblet2AudioProcessor::~Tromblet2AudioProcessor()
{
    // 14 is the largest TimerIds value, so this loop stops every timer the processor starts.
    for (int id = 0; id <= rateChangeReloadTimerId; ++id)
        stopTimer (id);
}

//==============================================================================
void Tromblet2AudioProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // This is read before spec is overwritten. It is 0.0 until the first prepare, so the first
    // prepare always counts as a rate change.
    const auto previousRate = spec.sampleRate;
    // The block size is kept at least 1, so the chunk loop in processBlock always advances.
    spec = { sampleRate, (juce::uint32) juce::jmax (1, maximumBlockSize), 2 };

    {
        // slotStorageLock is taken before newSampLock. While newSampLock is held, the audio thread
        // fails its try-lock and fills the gap instead.
        const juce::ScopedLock gl (slotStorageLock);
        {
            const juce::ScopedLock sl (newSampLock);
            mainEngine->prepare (spec);
            relinkLocked();
        }
        // Runs after newSampLock is released, under slotStorageLock only.
        refreshGridTracks();
    }
    localMidi.ensureSize (localMidiBytes);
    handoffFade.prepare (juce::jmax (2, getTotalNumOutputChannels()), (int) spec.maximumBlockSize);

    preview->gain.reset (sampleRate, previewGainSeconds);
    // The fade ramps from 0 to 1 over 0.5 s. If the smoother gives no ramp, the fade jumps
    // straight to 1 so the output is not left silent.
    outputFade.reset (sampleRate, fadeInSeconds);
    outputFade.setCurrentAndTargetValue (0.0f);
    outputFade.setTargetValue (1.0f);
    if (! outputFade.isSmoothing())
        outputFade.setCurrentAndTargetValue (1.0f);
    // Set last, so processBlock stays silent until the engines are sized.
    prepared = true;

    // Samples decoded at another rate (or before the host gave one) are read again.
    if (sampleRate != previousRate && (! isFirstStateLoad || anySampleLoaded))
    {
        // Off the message thread, timer 14 performs the reload on the message thread 1 ms later.
        if (juce::MessageManager::existsAndIsCurrentThread())
            loadAllSlicerSample();
        else
            startTimer (rateChangeReloadTimerId, 1);
    }
}

//==============================================================================
void Tromblet2AudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    // Counted on every call, including silent ones, so timer 7 sees that the host is still sending
    // blocks.
    blockCounter.fetch_add (1, std::memory_order_relaxed);

    const int total = buffer.getNumSamples();
    // Only channels beyond the input count are cleared; with no input bus, every channel starts at
    // zero, so the early returns below leave silence.
    for (int ch = getTotalNumInputChannels(); ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, total);

    juce::Optional<juce::AudioPlayHead::PositionInfo> position;
    if (auto* head = getPlayHead())
        position = head->getPosition();

    // For an offline render, deferred work runs here first. A false result leaves the cleared
    // block and returns before the incoming MIDI is cleared.
    if (isNonRealtime() && ! finishDeferredWorkForOfflineRender())
        return;
    if (stateLoadedWaitingSlots.load() || slotsReplacing.load() || total <= 0 || ! prepared.load())
        return;

    // Hosts may send more than they announced: the engines are sized for the announced block.
    const int maxBlock = (int) spec.maximumBlockSize;
    // For example, with 512 announced and 1200 received, the chunks are 512, 512 and 176 samples,
    // with positions advanced by 0, 512 and 1024.
    for (int start = 0; start < total; start += maxBlock)
    {
        const int n = juce::jmin (maxBlock, total - start);
        // This buffer refers to the host's channel memory at offset `start`, so processing writes
        // straight into the output.
        juce::AudioBuffer<float> chunk (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
        processChunk (chunk, advancedBy (position, start, spec.sampleRate));
    }
    // The engine is fed only localMidi, built from the note queue. Host MIDI is cleared, so none
    // of it passes through.
    midi.clear();
}

void Tromblet2AudioProcessor::processChunk (juce::AudioBuffer<float>& buffer,
                                            const juce::Optional<juce::AudioPlayHead::PositionInfo>& position)
{
    const int n = buffer.getNumSamples();
    // The message thread holds this only for the moment it swaps slot storage.
    const juce::ScopedTryLock sl (newSampLock);
    // When the message thread holds the lock to swap slots, the chunk is filled by handoffFade
    // rather than waiting.
    if (! sl.isLocked())
    {
        handoffFade.fillGap (buffer, n);
        return;
    }

    localMidi.clear();
    // All ready notes are read. The 64-entry ring can return them in two ranges when they wrap;
    // each becomes a channel-1 note-on with velocity 1.0 at sample 0 of this chunk.
    const auto queued = noteFifo.read (noteFifo.getNumReady());
    for (auto range : { std::make_pair (queued.startIndex1, queued.blockSize1), std::make_pair (queued.startIndex2, queued.blockSize2) })
        for (int i = 0; i < range.second; ++i)
            localMidi.addEvent (juce::MidiMessage::noteOn (1, noteFifoData[(size_t) (range.first + i)], 1.0f), 0);

    if (mainEngine != nullptr)
        mainEngine->processBlock (buffer, localMidi, position);
    if (masterData.hostIsPlaying)
        masterData.noteTransportRunning();

    mixPreviews (buffer, n);
    applyOutputFadeAndClip (buffer, n);
    // Gets each locked chunk after the fade and clip, in the form the host receives it.
    handoffFade.blockRendered (buffer, n);
}

void Tromblet2AudioProcessor::applyOutputFadeAndClip (juce::AudioBuffer<float>& buffer, int n)
{
    // exchange clears the request, so each state load restarts the fade once, here on the audio
    // thread that owns outputFade.
    if (fadeInRequested.exchange (false))
    {
        outputFade.setCurrentAndTargetValue (0.0f);
        outputFade.setTargetValue (1.0f);
        if (! outputFade.isSmoothing())
            outputFade.setCurrentAndTargetValue (1.0f);
    }

    // While the fade ramps, every channel is scaled sample by sample. Afterwards a constant target
    // applies: 0 clears the block, 1 leaves it unchanged, and any other value scales it.
    if (outputFade.isSmoothing())
    {
        for (int i = 0; i < n; ++i)
        {
            const auto g = outputFade.getNextValue();
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                buffer.setSample (ch, i, buffer.getSample (ch, i) * g);
        }
    }
    else if (outputFade.getTargetValue() == 0.0f)
        buffer.clear (0, n);
    else if (outputFade.getTargetValue() != 1.0f)
        buffer.applyGain (0, n, outputFade.getTargetValue());

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        auto* data = buffer.getWritePointer (ch);
        juce::FloatVectorOperations::clip (data, data, (float) -outputClip, (float) outputClip, n);
    }
}

//==============================================================================
void Tromblet2AudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // This may run on the audio thread under automation.
    masterData.setParamVal (parameterID, newValue);
}

float Tromblet2AudioProcessor::getHostParamValue (int index)
{
    float value = 0.0f;
    getValueFromValueTree (value, index);
    return value;
}

bool Tromblet2AudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (! layouts.inputBuses.isEmpty() && ! layouts.inputBuses.getReference (0).isDisabled())
        return false;
    if (layouts.outputBuses.isEmpty())
        return false;
    return layouts.getMainOutputChannelSet().size() == 2;
}

bool Tromblet2AudioProcessor::getModSrcPolarity (int sourceIndex, int track) const
{
    // The track is clamped into range, so an out-of-range track reads the first or last sampler. A
    // negative source index is treated as 0.
    const auto& data = masterData.gridSamplers[(size_t) juce::jlimit (0, (int) masterData.gridSamplers.size() - 1, track)];
    switch (juce::jmax (0, sourceIndex))
    {
        // Sources 2, 3 and 6 to 9 always return true. 4 and 5 follow the two LFO flags, 10 and 11
        // the two sample-and-hold flags, and every other index returns false.
        case 2: case 3: case 6: case 7: case 8: case 9: return true;
        case 4: return data.lfos[0].bipolar;
        case 5: return data.lfos[1].bipolar;
        case 10: return data.sahs[0].bipolar;
        case 11: return data.sahs[1].bipolar;
        default: return false;
    }
}

void Tromblet2AudioProcessor::postToEditor (int command)
{
    // With no editor open, the command is dropped.
    if (auto* editor = getActiveEditor())
        editor->postCommandMessage (command);
}

//==============================================================================
void Tromblet2AudioProcessor::timerCallback (int timerID)
{
    switch (timerID)
    {
        case previewCleanupTimerId:
            if (preview->collectGarbage())
                stopTimer (timerID);
            break;
        case slotReloadTimerId:
            stopTimer (timerID);
            reloadAfterStateLoad();
            break;
        // The toggle flips between 0 and 1 only when masterData flagged a refresh; exchange clears
        // the flag, so one refresh gives one flip.
        case modRefreshTimerId:
            // Only knobs of an open editor follow the toggle; createEditor starts it again.
            if (getActiveEditor() == nullptr)
                stopTimer (timerID);
            else if (masterData.modDisplayRefresh.exchange (false))
                modRefreshToggle = 1 - (int) modRefreshToggle.getValue();
            break;
        // A one-shot: it flips the toggle once, then hands over to the repeating 100 ms timer 4.
        case modRefreshStartTimerId:
            stopTimer (timerID);
            modRefreshToggle = 1 - (int) modRefreshToggle.getValue();
            startTimer (modRefreshTimerId, modRefreshMs);
            break;
        case relinkWhenIdleTimerId:
        {
            // Relink once the host has paused its blocks for a whole tick.
            const auto counter = blockCounter.load();
            // For example, if a tick finds a new count, it records the count and keeps running.
            // The next tick finds the same value, so no block arrived in between, and it relinks
            // and stops.
            if (counter != blockCounterSeen)
            {
                blockCounterSeen = counter;
                break;
            }
            stopTimer (timerID);
            setSrcBlockToEngine();
            break;
        }
        case gridPasteDoneTimerId:
            stopTimer (timerID);
            postToEditor (cmdGridPasteDone);
            break;
        case relinkTimerId:
            stopTimer (timerID);
            // Cancels any pending idle relink, so the immediate relink is not repeated by timer 7.
            stopTimer (relinkWhenIdleTimerId);
            setSrcBlockToEngine();
            break;
        case snapSwitchTimerId:
            stopTimer (timerID);
            stepModeSnapChanged (masterData.stepModeData.currentPattern(), masterData.stepModeData.previousPattern);
            break;
        case loadingDoneTimerId:
            stopTimer (timerID);
            // stateLoading starts true and is cleared here 2 s after construction;
            // isSnapSwitchHeld reads it.
            stateLoading = false;
            break;
        case startupTimerId:
            stopTimer (timerID);
            postToEditor (cmdAttachPanels);
            startupDone = true;
            break;
        case editorReadyTimerId:
            // Without an editor there is nobody to tell: createEditor starts it again.
            stopTimer (timerID);
            postToEditor (cmdEditorReady);
            break;
        // Started by prepareToPlay when the rate changed off the message thread.
        case rateChangeReloadTimerId:
            stopTimer (timerID);
            loadAllSlicerSample();
            break;
        default:
            break;
    }
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Tromblet2AudioProcessor();
}

//==============================================================================
juce::AudioProcessorEditor* Tromblet2AudioProcessor::createEditor()
{
    // The host makes the editor active after this returns: the timers find it then.
    startTimer (editorReadyTimerId, editorReadyDelayMs);
    // While timer 5 is still pending, it starts timer 4 itself. Otherwise timer 4 is restarted
    // here, because it stops whenever no editor is open.
    if (! isTimerRunning (modRefreshStartTimerId))
        startTimer (modRefreshTimerId, modRefreshMs);
    return new Tromblet2AudioProcessorEditor (*this);
}
