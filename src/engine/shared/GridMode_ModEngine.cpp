/*
 * Groups one track's eight modulators for a single voice. Each modulator is prepared and reset
 * together with the rest, and note on/off reaches only the two envelopes. processBlock gives each
 * modulator its own channel range of modBlock. The owner must point modBlock at an eleven-channel
 * buffer after prepare; until then processBlock does nothing. The noteHeld flag set by
 * startNote/stopNote is passed to every modulator on each block.
 */
#include "engine/shared/GridMode_ModEngine.h"

GridMode_ModEngine::GridMode_ModEngine (int t, MasterData& d)
    : track (t),
      lfo1 (t, 0, d), lfo2 (t, 1, d),
      twoDLfo1 (t, 0, d), twoDLfo2 (t, 1, d),
      sah1 (t, 0, d), sah2 (t, 1, d),
      env1 (t, 0, d), env2 (t, 1, d),
      data (d)
{
}

void GridMode_ModEngine::prepare (const juce::dsp::ProcessSpec& s)
{
    spec = s;
    // The casts give the initializer list one element type, so all eight engines go through the
    // same virtual calls.
    for (VxModEngineBase* e : { (VxModEngineBase*) &lfo1, (VxModEngineBase*) &lfo2, (VxModEngineBase*) &twoDLfo1,
                                (VxModEngineBase*) &twoDLfo2, (VxModEngineBase*) &sah1, (VxModEngineBase*) &sah2,
                                (VxModEngineBase*) &env1, (VxModEngineBase*) &env2 })
        e->prepare (s);
    // Resetting after prepare makes every modulator start from cleared state at the new spec.
    reset();
}

void GridMode_ModEngine::reset()
{
    for (VxModEngineBase* e : { (VxModEngineBase*) &lfo1, (VxModEngineBase*) &lfo2, (VxModEngineBase*) &twoDLfo1,
                                (VxModEngineBase*) &twoDLfo2, (VxModEngineBase*) &sah1, (VxModEngineBase*) &sah2,
                                (VxModEngineBase*) &env1, (VxModEngineBase*) &env2 })
        e->reset();
}

void GridMode_ModEngine::startNote (float velocity)
{
    noteHeld = true;
    env1.startNote (velocity);
    env2.startNote (velocity);
}

void GridMode_ModEngine::stopNote()
{
    noteHeld = false;
    env1.stopNote();
    env2.stopNote();
}

void GridMode_ModEngine::processBlock (int numSamples, int readIndex)
{
    // A default modBlock has no channels, so this also skips blocks before the voice has attached
    // its buffer.
    if (modBlock.getNumChannels() < (size_t) numChannels || numSamples < 1)
        return;

    const auto n = juce::jmin ((size_t) numSamples, modBlock.getNumSamples());
    // A read index outside the processed length becomes -1, so every sample is then produced; for
    // example, 600 with n = 512 gives -1.
    const int index = readIndex >= 0 && readIndex < (int) n ? readIndex : -1;
    struct Slot { VxModEngineBase* engine; size_t first; size_t count; };
    // The channel map: LFOs use 1 and 2, each 2D LFO uses two channels (3–4 and 5–6),
    // sample-and-hold uses 7 and 8, and the envelopes use 9 and 10. Channel 0 is never touched
    // here.
    const Slot slots[] = { { &lfo1, 1, 1 }, { &lfo2, 2, 1 }, { &twoDLfo1, 3, 2 }, { &twoDLfo2, 5, 2 },
                           { &sah1, 7, 1 }, { &sah2, 8, 1 }, { &env1, 9, 1 }, { &env2, 10, 1 } };
    for (const auto& s : slots)
    {
        s.engine->setReadIndex (index);
        // Each engine sees only its own channels, cut to the first n samples.
        s.engine->processBlock (modBlock.getSubsetChannelBlock (s.first, s.count).getSubBlock (0, n), noteHeld);
    }
}
