// Sample slots: decoding a file into a slot, slicing it, swapping slot storage under the
// audio lock, re-pointing the engines, and reloading every slot after a state load.
#include "plugin/PluginProcessor.h"

#include "plugin/ProcessorCommon.h"
#include "plugin/ProcessorPreview.h"
#include "plugin/SampleDecoding.h"

using namespace vxprocessor;

namespace
{
// Host parameter index used when a load asks for slot -1.
constexpr int selectedSlotParam = 0;   // "Z_a"

const juce::Identifier slicerTreeId ("slicertree"), slicePointsId ("sliceptree"), fileNameId ("E_0_fname");

// Slot 0 maps to "unit1tree".
juce::Identifier slotTreeId (int slot) { return juce::Identifier ("unit" + juce::String (slot + 1) + "tree"); }
} // namespace

bool Tromblet2AudioProcessor::processSampleLoad (const juce::File& file, juce::AudioBuffer<float>& buffer)
{
    return SampleDecoding::decodeFile (formatManager, file, spec.sampleRate, buffer);
}

// Stops both previews first because the slot's storage is about to be replaced. A slot of -1 means
// the selected-slot parameter, and the third argument is not used.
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
    // The buffer is filled by the decoder; on failure nothing is installed, but the relink timer
    // still starts.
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
    // The slot's slice-point node; if any node on the path is missing, nothing is written, but the
    // editor is still told to reload.
    auto points = masterTree.getChildWithName (slicerTreeId).getChildWithName (slotTreeId (slot)).getChildWithName (slicePointsId);
    if (points.isValid())
    {
        // Old points are cleared in every case, so an RX2 file is left with no detected points.
        points.removeAllProperties (nullptr);
        const int length = audio.getNumSamples();
        if (! rx2 && length > 0)
        {
            auto analysisSpec = spec;
            // An unprepared processor has no sample rate, so analysis uses the fallback rate.
            if (analysisSpec.sampleRate <= 0.0)
                analysisSpec.sampleRate = SampleDecoding::unpreparedRate;
            // The detector only reads the block.
            auto& readOnly = const_cast<juce::AudioBuffer<float>&> (audio);
            onsetDetector.process (juce::dsp::AudioBlock<float> (readOnly), analysisSpec);
            // Onsets are stored as fractions of the length under "E_slp1", "E_slp2" and so on: an
            // onset at frame 22050 in 88200 frames becomes 0.25.
            const float scale = 1.0f / (float) length;
            int k = 1;
            for (const auto& onset : onsetDetector.getOnsetList())
                points.setProperty ("E_slp" + juce::String (k++), (double) ((float) onset.second * scale), nullptr);
        }
    }
    postToEditor (cmdReloadSlicePoints);
}

// Copies the audio into new two-channel storage with slotGuardFrames silent frames after the end,
// then swaps it in under both locks.
void Tromblet2AudioProcessor::installSlot (int slot, juce::AudioBuffer<float>&& audio)
{
    const int length = audio.getNumSamples();
    auto storage = std::make_unique<juce::AudioBuffer<float>> (2, length + slotGuardFrames);
    storage->clear();
    for (int ch = 0; ch < 2; ++ch)
        storage->copyFrom (ch, 0, audio, juce::jmin (ch, audio.getNumChannels() - 1), 0, length);

    // Declared before the locks, so the old storage is destroyed after both locks are released.
    std::unique_ptr<juce::AudioBuffer<float>> old;
    // The lock order is slotStorageLock, then newSampLock, as in silenceSlot and
    // setSrcBlockToEngine.
    const juce::ScopedLock gl (slotStorageLock);
    {
        const juce::ScopedLock sl (newSampLock);
        if (mainEngine != nullptr)
            mainEngine->prepareLoadNewSample (slot);
        old = std::move (slotStorage[(size_t) slot]);
        slotStorage[(size_t) slot] = std::move (storage);
        // The block the engines read covers only the audio and leaves the guard frames out.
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
    // Clears the storage in place and keeps its length.
    slotStorage[(size_t) slot]->clear();
}

void Tromblet2AudioProcessor::resetThumbnail (int slot, const juce::AudioBuffer<float>* audio)
{
    auto* thumb = thumbnails[slot];
    if (audio == nullptr)
    {
        // An empty reset, used when a slot has no audio.
        thumb->reset (0, 0.0, 0);
        return;
    }
    const auto rate = spec.sampleRate > 0.0 ? spec.sampleRate : SampleDecoding::unpreparedRate;
    thumb->reset (2, rate, 0);
    thumb->addBlock (0, *audio, 0, audio->getNumSamples());
}

// Sizes the output to the slot's block and copies each channel; sampleRate reports
// spec.sampleRate.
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

// Callers hold slotStorageLock and newSampLock; it does nothing before the engine exists.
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

// Relinks every slot and then clears slotsReplacing, which loadAllSlicerSample set.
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
    // Only absolute stored paths are used; anything else gives an empty File.
    const auto file = fileFromStatePath (path);
    if (file != juce::File() && file.existsAsFile())
    {
        loadSampleFile (file, slot, false, false);
        return;
    }
    // A missing file leaves the slot with an empty thumbnail and silent storage.
    resetThumbnail (slot, nullptr);
    silenceSlot (slot);
}

void Tromblet2AudioProcessor::loadSlotFromArchive (juce::ZipFile& archive, int slot)
{
    // Archive entries are named "unit1", "unit2" and so on; a slot with no entry falls back to its
    // own file.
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
        // An entry that can't be read resets the thumbnail but leaves the slot's audio in place.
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
    // Embedded samples reload all numSlots slots from the archive; otherwise only the first
    // numReloadedSlots slots load from their files.
    if (samplesInPreset)
    {
        // A container that cannot be opened has no entries: every slot uses its file.
        std::unique_ptr<juce::InputStream> stream;
        if (SampleDecoding::isRegularFile (sampContainerFile))
            stream = sampContainerFile.createInputStream();
        // An empty stream stands in when the container can't be opened.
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
    // Records the block counter for the 10 ms timer to compare against later.
    blockCounterSeen = blockCounter.load();
    startTimer (relinkWhenIdleTimerId, 10);
}
