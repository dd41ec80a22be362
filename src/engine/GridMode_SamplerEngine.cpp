/*
 * Runs the grid tracks as a fixed synthesiser of sixteen voices and sixteen sounds, with track k
 * owning voice k and the sound rooted at note 36 + k. setSrcBlk registers slot blocks as views.
 * updateTrkSampleAssign copies a fractional region of one slot into a track's sound, then swaps it
 * in under the synthesiser lock that noteOn also holds. noteOn sends each note to its track's
 * voice after choking other active voices in the same choke group.
 */
#include "engine/GridMode_SamplerEngine.h"

#include "model/MasterData.h"

GridMode_SamplerEngine::GridMode_SamplerEngine (MasterData& m, juce::dsp::AudioBlock<float>& dryBlock)
    : md (m), silentBlk (silentData, 2, 100), dryBlk (dryBlock)
{
    // Each sound starts as a copy of this 2-channel, 100-frame block of zeros, so a track plays
    // silence until a region is assigned.
    silentBlk.clear();
    for (int k = 0; k < numTracks; ++k)
    {
        addVoice (new GridMode_SamplerVoice (k, md));
    }
    for (int l = 0; l < numTracks; ++l)
    {
        // Attack 0 s, release 1 s and at most 30 s of audio, at a nominal 44100 Hz until prepare
        // sets the real rate.
        addSound (new GridMode_SamplerSound ({}, silentBlk, 36 + l, 0.0, 1.0, 30.0, 44100.0));
        getTrackVoice (l)->setSampleLeng ((int) silentBlk.getNumSamples());
        getTrackVoice (l)->setDryBlock (dryBlk);
    }
}

GridMode_SamplerEngine::~GridMode_SamplerEngine() = default;

GridMode_SamplerVoice* GridMode_SamplerEngine::getTrackVoice (int track) const noexcept
{
    // nullptr when the index has no voice or the voice is of another type.
    return dynamic_cast<GridMode_SamplerVoice*> (getVoice (track));
}

GridMode_SamplerSound* GridMode_SamplerEngine::getTrackSound (int track) const noexcept
{
    return dynamic_cast<GridMode_SamplerSound*> (getSound (track).get());
}

void GridMode_SamplerEngine::prepare (const juce::dsp::ProcessSpec& s)
{
    spec = s;
    setCurrentPlaybackSampleRate (s.sampleRate);
    for (int k = 0; k < getNumVoices(); ++k)
        if (auto* v = getTrackVoice (k))
            v->prepare (s);
    for (int k = 0; k < getNumSounds(); ++k)
        if (auto* snd = getTrackSound (k))
            snd->setSampleRate (s.sampleRate);
}

void GridMode_SamplerEngine::setSrcBlk (const juce::dsp::AudioBlock<float>& blk, int slot)
{
    // Only a view is stored, since AudioBlock does not own its samples; out-of-range slots are
    // ignored.
    if (slot >= 0 && slot < (int) slotBlks.size())
        slotBlks[(size_t) slot] = blk;
}

void GridMode_SamplerEngine::updateTrkSampleAssign (int track, int slot, float start, float end)
{
    if (slot < 0 || slot >= (int) slotBlks.size() || track < 0 || track >= getNumSounds())
        return;
    const auto& blk = slotBlks[(size_t) slot];
    const auto N = (double) blk.getNumSamples();
    const double width = std::abs ((double) end - (double) start);
    // Empty slots and zero-width or NaN regions leave the sound as it was.
    if (N <= 0.0 || ! (width > 0.0))
        return;
    auto* snd = getTrackSound (track);
    if (snd == nullptr)
        return;
    // The copy is made here, outside the lock; the audio thread's render waits at most for
    // the swap and the note drop, and the old slice is freed after the lock is released.
    const int count = (int) (width * N);
    // Example: a 48000-frame slot with start 0.25 and end 0.75 copies 24000 frames from frame
    // 12000.
    auto fresh = GridMode_SamplerSound::copyRegion (blk, (int) ((double) start * N), count);
    {
        const juce::ScopedLock sl (lock);
        // The count excludes the zeroed guard frames that copyRegion appends.
        snd->swapData (fresh, fresh.getNumSamples() - GridMode_SamplerSound::guardFrames);
        if (auto* v = getTrackVoice (track))
            v->newSampleAssigned();
    }
}

void GridMode_SamplerEngine::setDwBlk (juce::dsp::AudioBlock<float> blk)
{
    dryBlk = blk;
    for (int k = 0; k < getNumVoices(); ++k)
        if (auto* v = getTrackVoice (k))
            v->setDryBlock (blk);
}

void GridMode_SamplerEngine::setSendFxBlk (juce::dsp::AudioBlock<float> blk)
{
    for (int k = 0; k < getNumVoices(); ++k)
        if (auto* v = getTrackVoice (k))
            v->setSendBlock (blk);
}

void GridMode_SamplerEngine::setValueTreeToCashedVt (juce::ValueTree tree)
{
    cachedTree = tree;
    cachedVal.referTo (cachedTree, "mastertree", nullptr, 0.0f);
}

void GridMode_SamplerEngine::noteOn (int midiChannel, int midiNote, float velocity)
{
    const juce::ScopedLock sl (lock);
    // Notes below 36 go to track 0 and notes above 51 go to track 15.
    const int track = juce::jlimit (0, numTracks - 1, midiNote - 36);
    const int group = md.gridSamplers[(size_t) track].chokeGroup;
    // Group 0 means no choke group.
    if (group >= 1)
        for (int j = 0; j < numTracks; ++j)
        {
            auto* v = getTrackVoice (j);
            if (j == track || v == nullptr || md.gridSamplers[(size_t) j].chokeGroup != group || ! v->isVoiceActive())
                continue;
            // The choked voice releases, and its output gain ramps to zero.
            v->stopNote (0.0f, true);
            v->trigChoke();
        }

    auto* voice = getVoice (track);
    // A retrigger of the same note stops the old one at once, without tail-off.
    if (voice->isVoiceActive() && voice->getCurrentlyPlayingNote() == midiNote)
        voice->stopNote (0.0f, false);

    // Each track always plays on its own voice. If no sound matches the note and channel, nothing
    // starts.
    for (int k = 0; k < juce::jmin (numTracks, getNumSounds()); ++k)
    {
        auto s = getSound (k);
        if (s->appliesToNote (midiNote) && s->appliesToChannel (midiChannel))
        {
            startVoice (voice, s.get(), midiChannel, midiNote, velocity);
            return;
        }
    }
}
