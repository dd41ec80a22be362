/*
 * Routes note and controller messages to twenty voices arranged as five units of four, and renders
 * them. Voice and sound index is 4 * unit + local index. Each unit owns sixteen notes from 36 + 16
 * * unit and sixteen controllers from 20 + 16 * unit, so note 52 and controller 36 both address
 * unit 1. noteOn picks the first idle voice of the unit; in mono units it also stops the sounding
 * ones, and in poly units voiceOrder retires the oldest. renderVoices splits each voice's work
 * into a source pass, one shared filter pass and an output pass. Note, controller and stop calls
 * hold the synthesiser's lock.
 */
#include "engine/StepMode_SamplerEngine.h"

#include "model/MasterData.h"

void StepMode_SamplerEngine::VoiceOrder::removeAll (int v) noexcept
{
    // The list is compacted in place and keeps its order: [2, 0, 2] with v = 2 becomes [0] with
    // size 1.
    int w = 0;
    for (int r = 0; r < size; ++r)
        if (items[(size_t) r] != v)
            items[(size_t) w++] = items[(size_t) r];
    size = w;
}

void StepMode_SamplerEngine::VoiceOrder::removeFirst() noexcept
{
    // On an empty list this does nothing; otherwise it shifts every entry down one place.
    if (size <= 0)
        return;
    for (int r = 1; r < size; ++r)
        items[(size_t) r - 1] = items[(size_t) r];
    --size;
}

StepMode_SamplerEngine::StepMode_SamplerEngine (MasterData& m, SlotBlocks& slots, juce::dsp::AudioBlock<float>& workBlock)
    : md (m), workBlk (workBlock), slotBlks (slots)
{
    // Voices and sounds are both created unit by unit, so getVoice(i) and getSound(i) belong to
    // the same unit and lane.
    for (int u = 0; u < numUnits; ++u)
        for (int l = 0; l < voicesPerUnit; ++l)
        {
            auto* v = new StepMode_SamplerVoice (md, u, l);
            v->setMidiNote (36 + 16 * u);
            addVoice (v);
        }
    // Each sound answers to its unit's root note and shares the slot buffers. It is created with a
    // 44100 Hz rate until prepare passes the real one.
    for (int u = 0; u < numUnits; ++u)
        for (int l = 0; l < voicesPerUnit; ++l)
            addSound (new StepMode_SamplerSound ({}, slotBlks, 36 + 16 * u, 0.0, 1.0, 30.0, 44100.0));
}

StepMode_SamplerVoice* StepMode_SamplerEngine::getStepVoice (int index) const noexcept
{
    // This returns null for any voice that is not a step voice.
    return dynamic_cast<StepMode_SamplerVoice*> (getVoice (index));
}

void StepMode_SamplerEngine::renderVoices (juce::AudioBuffer<float>& out, int startSample, int numSamples)
{
    // Fixed arrays sized for twenty voices keep this render path free of allocation.
    constexpr int maxVoices = numUnits * voicesPerUnit;
    std::array<StepMode_SamplerVoice*, maxVoices> pending {};
    std::array<VxTptSvfBank::Run, maxVoices> runs {};
    int count = 0;
    for (int i = 0; i < getNumVoices(); ++i)
    {
        auto* v = static_cast<StepMode_SamplerVoice*> (getVoice (i));
        // Voices beyond the fixed twenty fall back to rendering one by one.
        if (i >= maxVoices)
            v->renderNextBlock (out, startSample, numSamples);
        else if (v->renderSource (startSample, numSamples))
        {
            pending[(size_t) count] = v;
            runs[(size_t) count++] = v->filterRun();
        }
    }
    // All queued voices' filters run in one bank call.
    VxTptSvfBank::process (runs.data(), count);
    // Outputs are added in voice index order, the same summation order as rendering voice after
    // voice.
    for (int i = 0; i < count; ++i)
        pending[(size_t) i]->renderOutput (out, startSample, numSamples);
}

void StepMode_SamplerEngine::prepare (const juce::dsp::ProcessSpec& s)
{
    spec = s;
    setCurrentPlaybackSampleRate (s.sampleRate);
    for (int i = 0; i < getNumVoices(); ++i)
        if (auto* v = getStepVoice (i))
            v->prepare (s);
    // Each sound recomputes its attack and release sample counts for the new rate.
    for (int i = 0; i < getNumSounds(); ++i)
        if (auto* snd = dynamic_cast<StepMode_SamplerSound*> (getSound (i).get()))
            snd->setSampleRate (s.sampleRate);
}

void StepMode_SamplerEngine::noteOn (int midiChannel, int note, float velocity)
{
    const juce::ScopedLock sl (lock);
    // Notes 36–51 map to unit 0 and notes 100–115 to unit 4. Notes below 36 need their own test,
    // because integer division truncates toward zero: note 30 gives -6 / 16 = 0.
    const int u = (note - 36) / 16;
    if (note < 36 || u >= numUnits)
        return;

    const int p = md.stepModeData.playingPatternClamped();
    const bool mono = md.stepModeData.samplerData.units[(size_t) u][(size_t) p].mono;

    int chosen = -1;
    // In mono units every active voice is stopped with tail-off. The first voice idle at the time
    // of its check becomes the chosen one; a voice stopped in this loop is not taken.
    for (int j = 0; j < voicesPerUnit; ++j)
    {
        auto* v = getVoice (4 * u + j);
        if (v->isVoiceActive())
        {
            if (mono)
                v->stopNote (0.0f, true);
        }
        else if (chosen < 0)
        {
            chosen = j;
        }
    }
    // If all four voices were active, the note is dropped.
    if (chosen < 0)
        return;

    auto sound = getSound (4 * u + chosen);
    if (sound == nullptr || ! sound->appliesToNote (note) || ! sound->appliesToChannel (midiChannel))
        return;
    // The voice starts with the sound of the same index, on channel 1.
    startVoice (getVoice (4 * u + chosen), sound.get(), 1, note, velocity);

    // The chosen voice moves to the newest end of the unit's order.
    auto& order = voiceOrder[(size_t) u];
    order.removeAll (chosen);
    order.append (chosen);
    // In a poly unit, [0, 1, 2] plus voice 3 reaches four entries, so voice 0 is stopped with
    // tail-off and removed, leaving [1, 2, 3]. In mono units the entry is only removed, since the
    // voices were already stopped above.
    if (order.size >= voicesPerUnit)
    {
        if (! mono)
        {
            auto* oldest = getVoice (4 * u + order.items[0]);
            if (oldest->isVoiceActive())
                oldest->stopNote (0.0f, true);
        }
        order.removeFirst();
    }
}

void StepMode_SamplerEngine::handleController (int midiChannel, int controller, int value)
{
    const juce::ScopedLock sl (lock);
    // Controllers below 20 are ignored. For the rest, (controller - 20) / 16 is the unit:
    // controller 37 addresses unit 1, and the voice sees lane 1.
    if (controller < 20)
        return;
    const int u = (controller - 20) / 16;
    if (u >= numUnits)
        return;
    // The MIDI channel names the step: channel 1 is step 0, clamped to 0–15.
    const int s = juce::jlimit (0, 15, midiChannel - 1);
    for (int j = 0; j < voicesPerUnit; ++j)
    {
        auto* v = getStepVoice (4 * u + j);
        if (v == nullptr || v->getCurStep() != s)
            continue;
        // A channel of 0 or below reaches the matching voices without the channel test.
        if (midiChannel <= 0 || v->isPlayingChannel (midiChannel))
            v->controllerMoved (controller, value);
    }
}

void StepMode_SamplerEngine::forceAllNoteoff()
{
    const juce::ScopedLock sl (lock);
    // Stopping without tail-off ends every voice at once.
    for (int i = 0; i < getNumVoices(); ++i)
        getVoice (i)->stopNote (0.0f, false);
}

void StepMode_SamplerEngine::prepareLoadNewSample (int slot)
{
    const juce::ScopedLock sl (lock);
    // Only active voices reading the given slot are stopped.
    for (int i = 0; i < getNumVoices(); ++i)
        if (auto* v = getStepVoice (i))
            if (v->isVoiceActive() && v->getSlot() == slot)
                v->stopNote (0.0f, false);
}

void StepMode_SamplerEngine::setSendFxBlk (juce::dsp::AudioBlock<float> blk)
{
    for (int i = 0; i < getNumVoices(); ++i)
        if (auto* v = getStepVoice (i))
            v->setSendBlock (blk);
}

void StepMode_SamplerEngine::setSrcBlk (juce::dsp::AudioBlock<float> blk, int slot)
{
    // A slot outside the copied table is ignored.
    if (slot >= 0 && slot < (int) slotBlkCopy.size())
        slotBlkCopy[(size_t) slot] = blk;
}

void StepMode_SamplerEngine::setDwBlk (juce::dsp::AudioBlock<float> blk)
{
    for (int i = 0; i < getNumVoices(); ++i)
        if (auto* v = getStepVoice (i))
            v->setDryBlock (blk);
}

void StepMode_SamplerEngine::reset() noexcept
{
    // Only the start-order lists are emptied; voices that are sounding keep playing.
    for (auto& o : voiceOrder)
        o.size = 0;
}
