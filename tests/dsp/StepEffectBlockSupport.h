/*
 * Lists the processor blocks of the step effects and the grid voice as entries that tests can
 * treat alike. Each entry has a name, a factory returning a fresh instance behind
 * juce::dsp::ProcessorBase, and a settings callback that casts back to the concrete type and sets
 * fixed parameter values. Callers make an instance, prepare it, and pass settings as the per-block
 * callback. The name only labels failure messages.
 */
#pragma once

#include "dsp/VxDualComb.h"
#include "dsp/VxFreqShifter.h"
#include "dsp/VxPluckResonator.h"
#include "dsp/VxPulseMod.h"
#include "dsp/VxRingMod.h"
#include "dsp/VxTrePan.h"
#include "dsp/VxVowelFilter.h"

#include <functional>
#include <memory>
#include <vector>

/** Every processor block of the step effects and the grid voice, built and set to audible
    settings, for the tests that treat them alike. */
namespace stepeffects
{
    /* One block under test. The settings callback must only receive an object built by the same
       entry's make, because it casts without checking. */
    struct Entry
    {
        const char* name;
        /* Each call builds a new, unprepared instance, so tests never share state between cases. */
        std::function<std::unique_ptr<juce::dsp::ProcessorBase>()> make;
        /** Per-block settings, as the owning engines set them. */
        std::function<void (juce::dsp::ProcessorBase&)> settings;
    };

    /* Unchecked downcast: the reference must really be a T, otherwise behaviour is undefined. */
    template <typename T>
    T& as (juce::dsp::ProcessorBase& p) { return static_cast<T&> (p); }

    /* Builds a new vector on each call. None of the lambdas captures anything, so the entries hold
       no state of their own. */
    inline std::vector<Entry> all()
    {
        /* The entry order here is the order in which tests visit the blocks and report failures. */
        return {
            { "RingModEngine", [] { return std::make_unique<RingModEngine>(); },
              [] (auto& p) { as<RingModEngine> (p).setFreqFactor (0.7f, 0.0f); as<RingModEngine> (p).setStereoOffset (0.9f); } },
            { "VxRingMod2", [] { return std::make_unique<VxRingMod2>(); },
              [] (auto& p) { as<VxRingMod2> (p).setFreqFactor (0.7f, 0.0f); } },
            { "VxRingMod3", [] { return std::make_unique<VxRingMod3>(); },
              [] (auto& p) { as<VxRingMod3> (p).setFreqFactor (0.6f, 0.2f); as<VxRingMod3> (p).setGain (0.6f); } },
            { "VxRingMod", [] { return std::make_unique<VxRingMod>(); },
              [] (auto& p) { as<VxRingMod> (p).updateParams ({ 0.6f, 0.8f, 0.7f, 0.8f }); } },
            { "VxFreqShifter2", [] { return std::make_unique<VxFreqShifter2>(); },
              [] (auto& p) { as<VxFreqShifter2> (p).setFreqFactor (0.8f, 0.3f); as<VxFreqShifter2> (p).setStereoOffset (0.9f); } },
            { "VxFreqShifter", [] { return std::make_unique<VxFreqShifter>(); },
              [] (auto& p) { as<VxFreqShifter> (p).setFreqFactor (0.2f, 0.7f); as<VxFreqShifter> (p).setStereoOffset (0.1f); } },
            { "VxTrePan", [] { return std::make_unique<VxTrePan>(); },
              [] (auto& p) { auto& t = as<VxTrePan> (p); t.setRate (5.0f, false); t.setDepth (0.9f);
                             /* Besides its setters, this entry sets the stereo smoother's target
                                and the output gain member directly. */
                             t.stereoSmoother.setTargetValue (0.25f); t.outputGain.setGainDecibels (3.0f); } },
            { "VxPulseMod", [] { return std::make_unique<VxPulseMod>(); },
              [] (auto& p) { auto& m = as<VxPulseMod> (p); m.setPulseWidth (0.4f); m.setDelay (0.6f); m.setAmp (0.8f); } },
            { "VxDualComb", [] { return std::make_unique<VxDualComb>(); },
              [] (auto& p) { auto& c = as<VxDualComb> (p); c.setGain (0.6f); c.setDelayRaw (0.3f, false, 0.4f, true);
                             /* Feedback is set near the top of its range here, together with a
                                high resonance elsewhere in the list, so the stability tests
                                exercise loud settings. */
                             c.setFb (0.9f, true); c.setTone (0.3f); c.setMix (0.7f); } },
            { "VxVowelFilter2", [] { return std::make_unique<VxVowelFilter2>(); },
              [] (auto& p) { auto& v = as<VxVowelFilter2> (p); v.setReso (0.95f); v.setVowel (2, 1); v.setSmooth (0.4f); } },
            { "VxPluckResonator", [] { return std::make_unique<VxPluckResonator>(); },
              [] (auto& p) { auto& r = as<VxPluckResonator> (p); r.setMidiNote (60, 0.1f); r.setDacay (2.0f); r.setDampen (0.3f); } },
        };
    }
}
