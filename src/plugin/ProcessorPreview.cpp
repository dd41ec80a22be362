// Previews: a browsed file, a slice of a slot and a grid track's note, mixed in by the
// audio callback after the engines.
#include "plugin/ProcessorPreview.h"

#include <cmath>

namespace
{
constexpr float previewLevel = 1.08f;
constexpr int previewCleanupMs = 200;
} // namespace

// Adds the slice preview and then the file preview onto the first n frames of at most two output
// channels.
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
        // For example, n=512, remain=300, a 10000-frame block and pos=9900 give
        // m=min(300,100)=100.
        const int m = juce::jlimit (0, n, juce::jmin (remain, (int) blk.getNumSamples() - pos));
        // Gain is master volume to the power 0.8, so 0.5 gives about 0.574.
        const auto gain = std::pow (juce::jmax (0.0f, masterData.masterVolume), 0.8f);
        if (m > 0 && pos >= 0)
            for (int ch = 0; ch < channels; ++ch)
                buffer.addFrom (ch, 0, blk.getChannelPointer ((size_t) ch) + pos, m, gain);
        p.sliceRemain = remain - m;
        p.slicePos = pos + m;
        // The slice preview ends once its remaining count reaches zero.
        if (remain - m <= 0)
            p.sliceSlot = -1;
    }

    // A newly decoded file is swapped in before the playing check, so it starts in this block.
    p.takePending();
    if (! p.filePlaying.load() || p.playing == nullptr)
        return;

    const auto& audio = *p.playing;
    // Frames left in the file, capped at n and never negative.
    const int m = juce::jmax (0, juce::jmin (audio.getNumSamples() - p.filePos, n));
    // The level goes towards 1.08 times the browser volume, smoothed per sample.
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

void Tromblet2AudioProcessor::triggerGridTrack (int track)
{
    // A note is dropped when the FIFO has no free space; track 3 queues note 39.
    const auto scope = noteFifo.write (1);
    if (scope.blockSize1 > 0)
        noteFifoData[(size_t) scope.startIndex1] = 36 + track;
}

std::vector<int> Tromblet2AudioProcessor::getQueuedNotes() const
{
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    // prepareToRead does not advance the read position, so this peek leaves the notes queued.
    noteFifo.prepareToRead (noteFifo.getNumReady(), start1, size1, start2, size2);
    std::vector<int> notes;
    for (int i = 0; i < size1; ++i)
        notes.push_back (noteFifoData[(size_t) (start1 + i)]);
    for (int i = 0; i < size2; ++i)
        notes.push_back (noteFifoData[(size_t) (start2 + i)]);
    return notes;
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
    {
        preview->post (std::move (audio));
        // Frees the buffer the audio thread swaps out; stops once nothing is left.
        startTimer (previewCleanupTimerId, previewCleanupMs);
    }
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
    // With length 1000, start 0.25 and end 0.5: pos=250, remain=min(250, 749)=250. The end may go
    // up to 2, but the remainder never runs past the slot's last frame.
    const int pos = juce::jmin ((int) (start * (float) length), length - 1);
    const int remain = juce::jmin ((int) ((end - start) * (float) length), length - pos - 1);

    // The slot goes last, so the audio thread never sees it with the old position.
    preview->sliceSlot = -1;
    preview->slicePos = pos;
    preview->sliceRemain = remain;
    preview->sliceSlot = slot;
}
