#include "plugin/PluginProcessor.h"

#include "gui/shell/PluginEditor.h"
#include "plugin/SampleDecoding.h"
#include "plugin/StateChunkWriter.h"
#include "plugin/StepPatternSet.h"

#include <cmath>

namespace
{
constexpr int selectedSlotParam = 0;   // "Z_a"
constexpr int masterVolumeParam = 2;   // "Z_d"
constexpr int outputClip = 20;
constexpr double fadeInSeconds = 0.5, previewGainSeconds = 0.005;
constexpr float previewLevel = 1.08f;
// Interpolating reads look one frame past a slot's end: keep silent frames there.
constexpr int slotGuardFrames = 2;
constexpr int localMidiBytes = 8192;

// Commands to the editor.
constexpr int cmdReloadSlicePoints = 1001, cmdGridPasteDone = 2000, cmdStepPatternChanged = 3000, cmdAttachPanels = 4000,
              cmdNudgeDone = 5000, cmdEditorReady = 6000;

const juce::Identifier slicerTreeId ("slicertree"), slicePointsId ("sliceptree"), fileNameId ("E_0_fname"),
    stepModeTreeId ("stepmodetree"), samplesInPresetId ("V_a"), sampleContainerId ("V_b");

juce::Identifier slotTreeId (int slot) { return juce::Identifier ("unit" + juce::String (slot + 1) + "tree"); }

juce::File fileFromStatePath (const juce::String& path)
{
    // Read as stored: "#", ":", ";", ",", "@" and the like are ordinary in file names here.
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

juce::Optional<juce::AudioPlayHead::PositionInfo> advancedBy (const juce::Optional<juce::AudioPlayHead::PositionInfo>& pos,
                                                               int samples, double rate)
{
    if (! pos.hasValue() || samples == 0 || rate <= 0.0)
        return pos;
    auto info = *pos;
    const auto seconds = samples / rate;
    if (auto t = info.getTimeInSamples())
        info.setTimeInSamples (*t + samples);
    if (auto t = info.getTimeInSeconds())
        info.setTimeInSeconds (*t + seconds);
    if (auto ppq = info.getPpqPosition())
        if (auto bpm = info.getBpm())
            info.setPpqPosition (*ppq + seconds * *bpm / 60.0);
    return info;
}
} // namespace

//==============================================================================
/** The file and slice previews. A decoded file reaches the audio thread by a pointer swap
    under a try-lock; the buffer it replaces is freed later on the message thread. */
struct Tromblet2AudioProcessor::Preview
{
    juce::CriticalSection lock;
    std::unique_ptr<juce::AudioBuffer<float>> playing, pending;
    std::atomic<bool> pendingReady { false }, filePlaying { false };
    int filePos = 0;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> gain;

    std::atomic<int> sliceSlot { -1 }, slicePos { 0 }, sliceRemain { 0 };

    void post (juce::AudioBuffer<float>&& audio)
    {
        auto fresh = std::make_unique<juce::AudioBuffer<float>> (std::move (audio));
        const juce::ScopedLock sl (lock);
        pending = std::move (fresh);
        pendingReady = true;
    }

    /** Message thread: free what the audio thread has swapped out. */
    void collectGarbage()
    {
        std::unique_ptr<juce::AudioBuffer<float>> old;
        {
            const juce::ScopedLock sl (lock);
            if (! pendingReady)
                old = std::move (pending);
        }
    }

    /** Audio thread. */
    void takePending() noexcept
    {
        if (! pendingReady.load())
            return;
        const juce::ScopedTryLock sl (lock);
        if (! sl.isLocked())
            return;
        std::swap (playing, pending);
        pendingReady = false;
        filePos = 0;
        filePlaying = true;
    }
};

//==============================================================================
Tromblet2AudioProcessor::Tromblet2AudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      VxParamBase (static_cast<juce::AudioProcessor&> (*this)),
      preview (std::make_unique<Preview>())
{
    setPresetName ("Preset");
    defaultBrwsPath = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName();
    lastBrwsPath = defaultBrwsPath;

    for (int k = 0; k < numSlots; ++k)
    {
        auto* cache = thumbnailCaches.add (new juce::AudioThumbnailCache (5));
        thumbnails.add (new MyAudioThumbnail (4, formatManager, *cache));
        slotStorage[(size_t) k] = std::make_unique<juce::AudioBuffer<float>> (2, initialSlotFrames + slotGuardFrames);
        slotStorage[(size_t) k]->clear();
        srcBlks[(size_t) k] = juce::dsp::AudioBlock<float> (*slotStorage[(size_t) k]).getSubBlock (0, initialSlotFrames);
    }

    preparePlugin();

    getSettingFile();
    defaultBrwsPath = brwsRoot;
    lastBrwsPath = brwsRoot;

    masterData.setValueTreeToCashedVt (masterTree);
    formatManager.registerBasicFormats();

    mainEngine = std::make_unique<Tromblet2_MainEngine> (masterData, srcBlks);
    mainEngine->setValueTreeToCashedVt (masterTree);

    const juce::PluginHostType host;
    mainEngine->waitForBeat = host.isSteinberg() || host.isLogic();

    startTimer (idleTimerId, 200);
    startTimer (modRefreshStartTimerId, 2000);
    startTimer (loadingDoneTimerId, 2000);
    startTimer (startupTimerId, 1000);
    startTimer (editorReadyTimerId, 100);
}

Tromblet2AudioProcessor::~Tromblet2AudioProcessor()
{
    for (int id = 0; id <= rateChangeReloadTimerId; ++id)
        stopTimer (id);
}

//==============================================================================
void Tromblet2AudioProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    const auto previousRate = spec.sampleRate;
    spec = { sampleRate, (juce::uint32) juce::jmax (1, maximumBlockSize), 2 };

    {
        const juce::ScopedLock gl (slotStorageLock);
        {
            const juce::ScopedLock sl (newSampLock);
            mainEngine->prepare (spec);
            relinkLocked();
        }
        refreshGridTracks();
    }
    localMidi.ensureSize (localMidiBytes);
    handoffFade.prepare (juce::jmax (2, getTotalNumOutputChannels()), (int) spec.maximumBlockSize);

    preview->gain.reset (sampleRate, previewGainSeconds);
    outputFade.reset (sampleRate, fadeInSeconds);
    outputFade.setCurrentAndTargetValue (0.0f);
    outputFade.setTargetValue (1.0f);
    if (! outputFade.isSmoothing())
        outputFade.setCurrentAndTargetValue (1.0f);
    prepared = true;

    // Samples decoded at another rate (or before the host gave one) are read again.
    if (sampleRate != previousRate && (! isFirstStateLoad || anySampleLoaded))
    {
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
    blockCounter.fetch_add (1, std::memory_order_relaxed);

    const int total = buffer.getNumSamples();
    for (int ch = getTotalNumInputChannels(); ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, total);

    juce::Optional<juce::AudioPlayHead::PositionInfo> position;
    if (auto* head = getPlayHead())
        position = head->getPosition();

    if (isNonRealtime() && ! finishDeferredWorkForOfflineRender())
        return;
    if (stateLoadedWaitingSlots.load() || slotsReplacing.load() || total <= 0 || ! prepared.load())
        return;

    // Hosts may send more than they announced: the engines are sized for the announced block.
    const int maxBlock = (int) spec.maximumBlockSize;
    for (int start = 0; start < total; start += maxBlock)
    {
        const int n = juce::jmin (maxBlock, total - start);
        juce::AudioBuffer<float> chunk (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
        processChunk (chunk, advancedBy (position, start, spec.sampleRate));
    }
    midi.clear();
}

void Tromblet2AudioProcessor::processChunk (juce::AudioBuffer<float>& buffer,
                                            const juce::Optional<juce::AudioPlayHead::PositionInfo>& position)
{
    const int n = buffer.getNumSamples();
    // The message thread holds this only for the moment it swaps slot storage.
    const juce::ScopedTryLock sl (newSampLock);
    if (! sl.isLocked())
    {
        handoffFade.fillGap (buffer, n);
        return;
    }

    localMidi.clear();
    const auto queued = noteFifo.read (noteFifo.getNumReady());
    for (auto range : { std::make_pair (queued.startIndex1, queued.blockSize1), std::make_pair (queued.startIndex2, queued.blockSize2) })
        for (int i = 0; i < range.second; ++i)
            localMidi.addEvent (juce::MidiMessage::noteOn (1, noteFifoData[(size_t) (range.first + i)], 1.0f), 0);

    if (mainEngine != nullptr)
        mainEngine->processBlock (buffer, localMidi, position);

    mixPreviews (buffer, n);
    applyOutputFadeAndClip (buffer, n);
    handoffFade.blockRendered (buffer, n);
}

void Tromblet2AudioProcessor::mixPreviews (juce::AudioBuffer<float>& buffer, int n)
{
    auto& p = *preview;
    const int channels = juce::jmin (2, buffer.getNumChannels());

    const int slot = p.sliceSlot.load();
    if (slot >= 0 && slot < numSlots)
    {
        const auto& blk = srcBlks[(size_t) slot];
        const int pos = p.slicePos.load();
        const int remain = p.sliceRemain.load();
        const int m = juce::jlimit (0, n, juce::jmin (remain, (int) blk.getNumSamples() - pos));
        const auto gain = std::pow (juce::jmax (0.0f, masterData.masterVolume), 0.8f);
        if (m > 0 && pos >= 0)
            for (int ch = 0; ch < channels; ++ch)
                buffer.addFrom (ch, 0, blk.getChannelPointer ((size_t) ch) + pos, m, gain);
        p.sliceRemain = remain - m;
        p.slicePos = pos + m;
        if (remain - m <= 0)
            p.sliceSlot = -1;
    }

    p.takePending();
    if (! p.filePlaying.load() || p.playing == nullptr)
        return;

    const auto& audio = *p.playing;
    const int m = juce::jmax (0, juce::jmin (audio.getNumSamples() - p.filePos, n));
    p.gain.setTargetValue (previewLevel * brwsVol);
    for (int i = 0; i < m; ++i)
    {
        const auto g = p.gain.getNextValue();
        for (int ch = 0; ch < channels; ++ch)
            buffer.addSample (ch, i, g * audio.getSample (juce::jmin (ch, audio.getNumChannels() - 1), p.filePos + i));
    }
    p.filePos += m;
    if (p.filePos >= audio.getNumSamples())
        p.filePlaying = false;
}

void Tromblet2AudioProcessor::applyOutputFadeAndClip (juce::AudioBuffer<float>& buffer, int n)
{
    if (fadeInRequested.exchange (false))
    {
        outputFade.setCurrentAndTargetValue (0.0f);
        outputFade.setTargetValue (1.0f);
        if (! outputFade.isSmoothing())
            outputFade.setCurrentAndTargetValue (1.0f);
    }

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

void Tromblet2AudioProcessor::triggerGridTrack (int track)
{
    const auto scope = noteFifo.write (1);
    if (scope.blockSize1 > 0)
        noteFifoData[(size_t) scope.startIndex1] = 36 + track;
}

std::vector<int> Tromblet2AudioProcessor::getQueuedNotes() const
{
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    noteFifo.prepareToRead (noteFifo.getNumReady(), start1, size1, start2, size2);
    std::vector<int> notes;
    for (int i = 0; i < size1; ++i)
        notes.push_back (noteFifoData[(size_t) (start1 + i)]);
    for (int i = 0; i < size2; ++i)
        notes.push_back (noteFifoData[(size_t) (start2 + i)]);
    return notes;
}

//==============================================================================
void Tromblet2AudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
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
    const auto& data = masterData.gridSamplers[(size_t) juce::jlimit (0, (int) masterData.gridSamplers.size() - 1, track)];
    switch (juce::jmax (0, sourceIndex))
    {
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
    if (auto* editor = getActiveEditor())
        editor->postCommandMessage (command);
}

//==============================================================================
void Tromblet2AudioProcessor::timerCallback (int timerID)
{
    switch (timerID)
    {
        case idleTimerId:
            preview->collectGarbage();
            break;
        case slotReloadTimerId:
            stopTimer (timerID);
            reloadAfterStateLoad();
            break;
        case modRefreshTimerId:
            if (masterData.modDisplayRefresh.exchange (false))
                modRefreshToggle = 1 - (int) modRefreshToggle.getValue();
            break;
        case modRefreshStartTimerId:
            stopTimer (timerID);
            modRefreshToggle = 1 - (int) modRefreshToggle.getValue();
            startTimer (modRefreshTimerId, 100);
            break;
        case relinkWhenIdleTimerId:
        {
            // Relink once the host has paused its blocks for a whole tick.
            const auto counter = blockCounter.load();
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
            stopTimer (relinkWhenIdleTimerId);
            setSrcBlockToEngine();
            break;
        case snapSwitchTimerId:
            stopTimer (timerID);
            stepModeSnapChanged (masterData.stepModeData.currentPattern(), masterData.stepModeData.previousPattern);
            break;
        case loadingDoneTimerId:
            stopTimer (timerID);
            stateLoading = false;
            break;
        case startupTimerId:
            stopTimer (timerID);
            postToEditor (cmdAttachPanels);
            startupDone = true;
            break;
        case editorReadyTimerId:
            if (getActiveEditor() != nullptr)
            {
                stopTimer (timerID);
                postToEditor (cmdEditorReady);
            }
            break;
        case rateChangeReloadTimerId:
            stopTimer (timerID);
            loadAllSlicerSample();
            break;
        default:
            break;
    }
}

//==============================================================================
// Samples

bool Tromblet2AudioProcessor::processSampleLoad (const juce::File& file, juce::AudioBuffer<float>& buffer)
{
    return SampleDecoding::decodeFile (formatManager, file, spec.sampleRate, buffer);
}

bool Tromblet2AudioProcessor::loadSampleFile (const juce::File& file, int slot, bool, bool detectSlices)
{
    preview->filePlaying = false;
    preview->sliceSlot = -1;

    if (slot == -1)
        slot = (int) getHostParamValue (selectedSlotParam);
    if (slot < 0 || slot >= numSlots || ! file.existsAsFile())
        return false;

    juce::AudioBuffer<float> audio (2, 1000);
    audio.clear();
    const bool loaded = processSampleLoad (file, audio);
    if (loaded)
    {
        resetThumbnail (slot, &audio);
        // Slicing reads only the local copy: the audio thread never waits for it.
        if (detectSlices)
            writeSlicePoints (slot, audio, SampleDecoding::isRx2 (file));
        installSlot (slot, std::move (audio));
        anySampleLoaded = true;
    }
    startTimer (relinkTimerId, 300);
    return loaded;
}

void Tromblet2AudioProcessor::writeSlicePoints (int slot, const juce::AudioBuffer<float>& audio, bool rx2)
{
    auto points = masterTree.getChildWithName (slicerTreeId).getChildWithName (slotTreeId (slot)).getChildWithName (slicePointsId);
    if (points.isValid())
    {
        points.removeAllProperties (nullptr);
        const int length = audio.getNumSamples();
        if (! rx2 && length > 0)
        {
            auto analysisSpec = spec;
            if (analysisSpec.sampleRate <= 0.0)
                analysisSpec.sampleRate = SampleDecoding::unpreparedRate;
            // The detector only reads the block.
            auto& readOnly = const_cast<juce::AudioBuffer<float>&> (audio);
            onsetDetector.process (juce::dsp::AudioBlock<float> (readOnly), analysisSpec);
            const float scale = 1.0f / (float) length;
            int k = 1;
            for (const auto& onset : onsetDetector.getOnsetList())
                points.setProperty ("E_slp" + juce::String (k++), (double) ((float) onset.second * scale), nullptr);
        }
    }
    postToEditor (cmdReloadSlicePoints);
}

void Tromblet2AudioProcessor::installSlot (int slot, juce::AudioBuffer<float>&& audio)
{
    const int length = audio.getNumSamples();
    auto storage = std::make_unique<juce::AudioBuffer<float>> (2, length + slotGuardFrames);
    storage->clear();
    for (int ch = 0; ch < 2; ++ch)
        storage->copyFrom (ch, 0, audio, juce::jmin (ch, audio.getNumChannels() - 1), 0, length);

    std::unique_ptr<juce::AudioBuffer<float>> old;
    const juce::ScopedLock gl (slotStorageLock);
    {
        const juce::ScopedLock sl (newSampLock);
        if (mainEngine != nullptr)
            mainEngine->prepareLoadNewSample (slot);
        old = std::move (slotStorage[(size_t) slot]);
        slotStorage[(size_t) slot] = std::move (storage);
        srcBlks[(size_t) slot] = juce::dsp::AudioBlock<float> (*slotStorage[(size_t) slot]).getSubBlock (0, (size_t) length);
        relinkLocked();
    }
    // Outside the audio lock: the gap the audio thread may see does not grow with the tracks.
    refreshGridTracks();
    // `old` is freed here, after no engine can reach it any more.
}

void Tromblet2AudioProcessor::silenceSlot (int slot)
{
    const juce::ScopedLock gl (slotStorageLock);
    const juce::ScopedLock sl (newSampLock);
    slotStorage[(size_t) slot]->clear();
}

void Tromblet2AudioProcessor::resetThumbnail (int slot, const juce::AudioBuffer<float>* audio)
{
    auto* thumb = thumbnails[slot];
    if (audio == nullptr)
    {
        thumb->reset (0, 0.0, 0);
        return;
    }
    const auto rate = spec.sampleRate > 0.0 ? spec.sampleRate : SampleDecoding::unpreparedRate;
    thumb->reset (2, rate, 0);
    thumb->addBlock (0, *audio, 0, audio->getNumSamples());
}

bool Tromblet2AudioProcessor::copySourceBuffer (int slot, juce::AudioBuffer<float>& buffer, double& sampleRate)
{
    if (slot < 0 || slot >= numSlots)
        return false;
    // A long copy: it keeps writers away, not the audio thread.
    const juce::ScopedLock sl (slotStorageLock);
    const auto& blk = srcBlks[(size_t) slot];
    buffer.setSize ((int) blk.getNumChannels(), (int) blk.getNumSamples(), false, false, false);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        buffer.copyFrom (ch, 0, blk.getChannelPointer ((size_t) ch), buffer.getNumSamples());
    sampleRate = spec.sampleRate;
    return true;
}

void Tromblet2AudioProcessor::relinkLocked()
{
    if (mainEngine == nullptr)
        return;
    auto& grid = mainEngine->getGridEngine();
    for (int k = 0; k < numSlots; ++k)
        grid.setSrcBlk (srcBlks[(size_t) k], k);
    mainEngine->getStepEngine().setSliceSourceAudioData (srcBlks);
}

void Tromblet2AudioProcessor::refreshGridTracks()
{
    // The grid engine is never rendered, so its track copies need not hold the audio lock;
    // slotStorageLock keeps the slot storage they read from being swapped meanwhile.
    const juce::ScopedLock gl (slotStorageLock);
    if (mainEngine != nullptr)
        mainEngine->getGridEngine().updateAllTrkSamples();
}

void Tromblet2AudioProcessor::setSrcBlockToEngine()
{
    {
        const juce::ScopedLock gl (slotStorageLock);
        {
            const juce::ScopedLock sl (newSampLock);
            relinkLocked();
        }
        refreshGridTracks();
    }
    slotsReplacing = false;
}

void Tromblet2AudioProcessor::loadSlotFromItsFile (int slot)
{
    const auto path = masterTree.getChildWithName (slicerTreeId).getChildWithName (slotTreeId (slot))
                          .getProperty (fileNameId, juce::String()).toString();
    const auto file = fileFromStatePath (path);
    if (file != juce::File() && file.existsAsFile())
    {
        loadSampleFile (file, slot, false, false);
        return;
    }
    resetThumbnail (slot, nullptr);
    silenceSlot (slot);
}

void Tromblet2AudioProcessor::loadSlotFromArchive (juce::ZipFile& archive, int slot)
{
    const auto name = "unit" + juce::String (slot + 1);
    if (archive.getEntry (name, false) == nullptr)
    {
        loadSlotFromItsFile (slot);
        return;
    }

    juce::MemoryBlock data;
    std::unique_ptr<juce::AudioFormatReader> probe;
    if (SampleDecoding::readArchiveEntry (archive, name, data))
        probe.reset (formatManager.createReaderFor (std::make_unique<juce::MemoryInputStream> (data, false)));
    if (probe == nullptr)
    {
        resetThumbnail (slot, nullptr);
        return;
    }

    juce::AudioBuffer<float> audio;
    if (SampleDecoding::decodeReader (std::move (probe), spec.sampleRate, audio))
    {
        resetThumbnail (slot, &audio);
        installSlot (slot, std::move (audio));
        anySampleLoaded = true;
    }
}

void Tromblet2AudioProcessor::loadAllSlicerSample()
{
    if (samplesInPreset)
    {
        // A container that cannot be opened has no entries: every slot uses its file.
        std::unique_ptr<juce::InputStream> stream;
        if (SampleDecoding::isRegularFile (sampContainerFile))
            stream = sampContainerFile.createInputStream();
        juce::MemoryInputStream empty (nullptr, 0, false);
        juce::ZipFile archive (stream != nullptr ? *stream : static_cast<juce::InputStream&> (empty));
        for (int k = 0; k < numSlots; ++k)
            loadSlotFromArchive (archive, k);
    }
    else
    {
        for (int k = 0; k < numReloadedSlots; ++k)
            loadSlotFromItsFile (k);
    }

    startTimer (relinkTimerId, 300);
    slotsReplacing = true;
    stateLoadedWaitingSlots = false;
    blockCounterSeen = blockCounter.load();
    startTimer (relinkWhenIdleTimerId, 10);
}

void Tromblet2AudioProcessor::previewFile (const juce::File& file, bool start)
{
    if (! start)
    {
        preview->filePlaying = false;
        return;
    }
    if (! file.existsAsFile())
        return;
    // Decoded here on the message thread; the audio thread only mixes.
    juce::AudioBuffer<float> audio;
    if (processSampleLoad (file, audio))
        preview->post (std::move (audio));
    else
        preview->filePlaying = false;
}

void Tromblet2AudioProcessor::previewSlice (int slot, juce::Range<float> region)
{
    if (slot < 0 || slot >= numSlots || ! std::isfinite (region.getStart()) || ! std::isfinite (region.getEnd()))
        return;
    int length = 0;
    {
        const juce::ScopedLock sl (slotStorageLock);
        length = (int) srcBlks[(size_t) slot].getNumSamples();
    }
    if (length < 64)
        return;

    const auto start = juce::jlimit (0.0f, 1.0f, region.getStart());
    const auto end = juce::jlimit (0.0f, 2.0f, region.getEnd());
    const int pos = juce::jmin ((int) (start * (float) length), length - 1);
    const int remain = juce::jmin ((int) ((end - start) * (float) length), length - pos - 1);

    // The slot goes last, so the audio thread never sees it with the old position.
    preview->sliceSlot = -1;
    preview->slicePos = pos;
    preview->sliceRemain = remain;
    preview->sliceSlot = slot;
}

//==============================================================================
// State

void Tromblet2AudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement head (stateRootTag);
    writeStateAttributes (head, false, {}, false);
    StateChunkWriter::write (head, masterTree, destData);
}

void Tromblet2AudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0 || sizeInBytes > maxStateBytes)
        return;
    if (const auto state = getXmlFromBinary (data, sizeInBytes))
        loadStateFromXML (state.get(), false, {});
}

juce::XmlElement Tromblet2AudioProcessor::getXmlStateForSaveingPreset (const juce::String& ignored, bool samplesEmbedded,
                                                                       const juce::File& sampleFile, bool forPreset)
{
    juce::XmlElement state (stateRootTag);
    saveStateToXML (state, ignored, samplesEmbedded, sampleFile, forPreset);
    return state;
}

void Tromblet2AudioProcessor::saveStateToXML (juce::XmlElement& element, const juce::String&, bool samplesEmbedded,
                                              const juce::File& sampleFile, bool forPreset)
{
    writeStateAttributes (element, samplesEmbedded, sampleFile, forPreset);
    if (masterTree.isValid())
        if (auto treeXml = masterTree.createXml())
            element.addChildElement (treeXml.release());
}

void Tromblet2AudioProcessor::writeStateAttributes (juce::XmlElement& element, bool samplesEmbedded,
                                                    const juce::File& sampleFile, bool forPreset)
{
    element.setAttribute ("pluginVersion", getVersionFromString (pluginVersionText));
    element.setAttribute ("presetName", getPresetName());
    element.setAttribute ("lastBrwsPath", lastBrwsPath.toString());

    if (masterTree.isValid() && forPreset)
    {
        masterTree.setProperty (samplesInPresetId, samplesEmbedded ? 1 : 0, nullptr);
        masterTree.setProperty (sampleContainerId, samplesEmbedded ? sampleFile.getFullPathName() : juce::String(), nullptr);
    }
    if (samplesInPreset && sampleFile.existsAsFile())
        element.setAttribute ("sampPath", sampleFile.getFullPathName());

    for (int i = 0; i < paramIdList.size(); ++i)
        element.setAttribute (paramIdList[i], (double) getHostParamValue (i));
}

void Tromblet2AudioProcessor::loadStateFromXML (const juce::XmlElement* element, bool, const juce::String& name,
                                                MasterVolumeOnLoad volume)
{
    stopTimer (relinkWhenIdleTimerId);
    fadeInRequested = true;

    const bool valid = element != nullptr && element->hasTagName (stateRootTag) && element->getFirstChildElement() != nullptr;
    if (valid)
    {
        stateLoading = true;

        const juce::String noName ("--------");
        setPresetName (isFirstStateLoad ? element->getStringAttribute ("presetName", noName)
                                        : (name.isEmpty() ? noName : name));

        const auto browsePath = element->getStringAttribute ("lastBrwsPath", defaultBrwsPath);
        const auto browseFile = fileFromStatePath (browsePath);
        lastBrwsPath = (browseFile != juce::File() && browseFile.exists()) ? browsePath : defaultBrwsPath;

        const auto keptVolume = getHostParamValue (masterVolumeParam);

        // Bank and pattern first, straight into the model, in range whatever the state says.
        auto wholeAttribute = [element] (const char* id, int lo, int hi)
        {
            const auto v = element->getDoubleAttribute (id, 0.0);
            return std::isfinite (v) ? juce::jlimit (lo, hi, (int) juce::jlimit ((double) lo, (double) hi, v)) : 0;
        };
        auto& sm = masterData.stepModeData;
        sm.bank = wholeAttribute ("W_k", 0, 3);
        sm.pattern = wholeAttribute ("W_l", 0, 7);

        for (int i = 0; i < paramIdList.size(); ++i)
        {
            const auto& id = paramIdList[i];
            const double value = element->hasAttribute (id) ? element->getDoubleAttribute (id) : (double) paramProfile.getDefVal (i);
            // A damaged number keeps the current value; an out-of-range one is clamped.
            if (std::isfinite (value))
                setValueToValueTree (i, (float) value);
        }
        liveSnapshot = sm.currentPattern();

        if (auto* treeXml = element->getChildByName (masterTree.getType()))
        {
            const auto saved = juce::ValueTree::fromXml (*treeXml);
            if (saved.isValid())
            {
                masterTree.copyPropertiesAndChildrenFrom (saved, nullptr);
                masterData.gridSeqData.startTimer (0, 100);
                masterData.gridSeqData.startTimer (1, 200);
                masterData.recallVariousSettingStates();

                samplesInPreset = (int) masterTree.getProperty (samplesInPresetId, 0) > 0;
                if (samplesInPreset)
                {
                    auto container = fileFromStatePath (masterTree.getProperty (sampleContainerId, juce::String()).toString());
                    if (container == juce::File() || ! container.existsAsFile())
                        container = fileFromStatePath (curPresetPath);
                    if (container != juce::File() && container.existsAsFile())
                    {
                        sampContainerFile = container;
                        masterTree.setProperty (sampleContainerId, container.getFullPathName(), nullptr);
                    }
                }
            }
        }

        masterData.requestStepRecall();
        if (volume == MasterVolumeOnLoad::keepCurrent && ! isFirstStateLoad)
            setValueToValueTree (masterVolumeParam, keptVolume);
    }

    isFirstStateLoad = false;
    slotReloadAfterLoad.request();
    startTimer (slotReloadTimerId, 200);
    startTimer (loadingDoneTimerId, 100);
    if (mainEngine != nullptr)
        mainEngine->getStepEngine().forceNoteOffReq = true;
    stateLoadedWaitingSlots = true;
}

//==============================================================================
// Step patterns

juce::ValueTree Tromblet2AudioProcessor::stepModeTree()
{
    return masterTree.getChildWithName (stepModeTreeId);
}

juce::ValueTree Tromblet2AudioProcessor::stepPatternTree (int pattern, int current, bool create)
{
    auto live = stepModeTree();
    if (pattern == current || ! live.isValid())
        return live;
    auto copy = live.getChildWithName (StepPatternSet::copyType (pattern));
    if (! copy.isValid() && create)
    {
        copy = juce::ValueTree (StepPatternSet::copyType (pattern));
        live.appendChild (copy, nullptr);
    }
    return copy;
}

namespace
{
StepPatternSet::ParamAccess paramAccessOf (Tromblet2AudioProcessor& p)
{
    return { [&p] (int i) { return p.getHostParamValue (i); },
             [&p] (int i, float v) { p.setValueToValueTree (i, v); } };
}
} // namespace

void Tromblet2AudioProcessor::stepModeSnapChanged (int newIndex, int)
{
    // The live tree holds `liveSnapshot`, whatever intermediate changes the model saw.
    const int current = juce::jlimit (0, StepPatternSet::numPatterns - 1, newIndex);
    const int previous = liveSnapshot;
    auto live = stepModeTree();
    if (current != previous && live.isValid())
    {
        auto source = stepPatternTree (current, -1, true);
        auto target = stepPatternTree (previous, -1, true);
        const auto params = paramAccessOf (*this);
        StepPatternSet::saveLive (live, target, params);
        StepPatternSet::loadIntoLive (source, live, params, [this, current] (const juce::String& order)
        {
            auto& fx = masterData.stepModeData.samplerData.unit (0, current).fx;
            fx.setFxOrderText (order);
            fx.startTimer (0, 5);
        });
        liveSnapshot = current;
    }
    postToEditor (cmdStepPatternChanged);
}

void Tromblet2AudioProcessor::clearSTMPtrn (int pattern)
{
    if (pattern < 0 || pattern >= StepPatternSet::numPatterns)
        return;
    auto& sm = masterData.stepModeData;
    const int current = sm.currentPattern();
    auto live = stepModeTree();
    if (live.isValid())
        live.removeChild (live.getChildWithName (StepPatternSet::copyType (pattern)), nullptr);

    if (pattern == current && live.isValid())
    {
        StepPatternSet::writeDefaults (live, paramAccessOf (*this));
        postToEditor (cmdStepPatternChanged);
    }
    sm.samplerData.stepModePtrnInit (pattern);
    sm.stepFxData.stepModePtrnInit (pattern);
}

void Tromblet2AudioProcessor::stepCopyPasteSnapshot (int src, int dst)
{
    if (src < 0 || dst < 0 || src >= StepPatternSet::numPatterns || dst >= StepPatternSet::numPatterns)
        return;
    auto& sm = masterData.stepModeData;
    const int current = sm.currentPattern();

    // The copy's own tree edits must not reach the model one by one (the record copies below
    // bring it up to date); host automation meanwhile still must.
    masterData.cashedVt.removeListener (&masterData);
    if (src != dst && stepModeTree().isValid())
    {
        auto dstTree = stepPatternTree (dst, current, true);
        auto srcTree = stepPatternTree (src, current, true);
        StepPatternSet::copyPattern (srcTree, src == current, dstTree, dst == current, paramAccessOf (*this));
        if (dst == current)
            postToEditor (cmdStepPatternChanged);
    }
    sm.samplerData.stepModePtrnCopyPaste (src, dst);
    sm.stepFxData.stepModePtrnCopyPaste (src, dst);
    masterData.cashedVt.addListener (&masterData);
}

void Tromblet2AudioProcessor::stepModeStepNudge (int unit, int direction)
{
    unit = juce::jlimit (0, 4, unit);
    nudgeUnit = unit;
    auto live = stepModeTree();
    if (live.isValid())
        StepPatternSet::nudgeSteps (live, unit, direction);
    masterData.stepModeData.samplerData.stepModeStepNudged (unit, direction, masterData.stepModeData.currentPattern());
    postToEditor (cmdNudgeDone);
}

void Tromblet2AudioProcessor::clearStepSliceLane (int unit, const std::array<bool, 16>& locks)
{
    if (unit < 0 || unit > 4)
        return;
    masterData.stepModeData.samplerData.clearStepSliceLane (unit, locks, masterData.stepModeData.currentPattern());
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Tromblet2AudioProcessor();
}

//==============================================================================
juce::AudioProcessorEditor* Tromblet2AudioProcessor::createEditor()
{
    return new Tromblet2AudioProcessorEditor (*this);
}
