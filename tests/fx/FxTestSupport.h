#pragma once

#include "dsp/EffectTestSupport.h"
#include "engine/EngineTestSupport.h"
#include "fx/VxFx.h"

namespace fxtest
{
using enginetest::FakeHost;

constexpr int numTypes = 17;

/** A data model and the four slots, prepared; slot 0 is the slot under test. Every slot
    starts on the bypass type, pattern 0 plays. */
struct SlotRig
{
    FakeHost host;
    juce::UndoManager um;
    MasterData md { host, um };
    StepMode_StepFx fx { md };
    double rate;
    int maxBlock;

    explicit SlotRig (double sampleRate = 48000.0, int blockSize = 512, float bpm = 120.0f)
        : rate (sampleRate), maxBlock (blockSize)
    {
        md.setHostTempo (bpm);
        for (int k = 0; k < 4; ++k)
            md.stepModeData.stepFxData.fxTypes[(size_t) k] = 1;
        fx.prepare ({ rate, (juce::uint32) maxBlock, 2 });
    }

    auto& fxData() { return md.stepModeData.stepFxData; }
    StepFxSlotData& rec (int slot = 0) { return fxData().slots[(size_t) slot][0]; }
    MultiFxEngine& slot (int k = 0) { return fx.getSlot (k); }
    VxFxEngineBase& engine (int k = 0) { return fx.getSlot (k).getEngine(); }

    void setType (int type, int k = 0)
    {
        fxData().fxTypes[(size_t) k] = type;
        fxData().fxTypeChanged[(size_t) k].store (true);
    }
    void setGate (int startSample, bool on, int k = 0) { fxData().slotGates[(size_t) k] = { startSample, on }; }

    /** One block through slot k; the gate's change applies to this block only. */
    void run (juce::AudioBuffer<float>& buffer, int start, int n, int k = 0)
    {
        juce::dsp::AudioBlock<float> all (buffer);
        auto sub = all.getSubBlock ((size_t) start, (size_t) n);
        slot (k).process (juce::dsp::ProcessContextReplacing<float> (sub));
        fxData().slotGates[(size_t) k].startSample = -1;
    }

    void runAll (juce::AudioBuffer<float>& buffer, int block, int k = 0)
    {
        for (int s = 0; s < buffer.getNumSamples(); s += block)
            run (buffer, s, std::min (block, buffer.getNumSamples() - s), k);
    }

    /** Switches slot k to `type` (building the engine here, off the render path) and runs
        silence until the slot's fade-in has finished. */
    void switchTo (int type, int k = 0)
    {
        setType (type, k);
        juce::AudioBuffer<float> silence (2, maxBlock);
        for (int guard = 0; guard < 1000; ++guard)
        {
            silence.clear();
            run (silence, 0, maxBlock, k);
            fx.buildRequestedEngines();
            if (! fxData().fxTypeChanged[(size_t) k].load() && ! slotFading (k))
                return;
        }
        FAIL() << "slot never settled on type " << type;
    }

    bool slotFading (int k) { return slot (k).getGain() != 1.0f; }

    /** Sets knobs and mix of slot k's record in pattern 0. */
    void knobs (std::array<float, 4> values, float mix, std::array<bool, 4> switches = {}, int k = 0)
    {
        rec (k).knobs = values;
        rec (k).mix = mix;
        rec (k).switches = switches;
    }
};

/** Index of the largest |sample| of a channel in [from, to). */
inline int peakIndex (const juce::AudioBuffer<float>& b, int ch, int from, int to)
{
    int best = from;
    for (int i = from; i < to; ++i)
        if (std::abs (b.getSample (ch, i)) > std::abs (b.getSample (ch, best)))
            best = i;
    return best;
}

/** Magnitude of the frequency component f in a channel's samples [from, to) (Goertzel). */
inline double toneLevel (const juce::AudioBuffer<float>& b, int ch, int from, int to, double f, double rate)
{
    const double w = 2.0 * juce::MathConstants<double>::pi * f / rate;
    const double c = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0;
    for (int i = from; i < to; ++i)
    {
        // Hann window keeps neighbouring tones from leaking in.
        const double win = 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * (i - from) / (to - from));
        const double s = b.getSample (ch, i) * win + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return std::sqrt (s1 * s1 + s2 * s2 - c * s1 * s2) / (to - from);
}

inline juce::AudioBuffer<float> impulse (int n, int at = 0)
{
    juce::AudioBuffer<float> b (2, n);
    b.clear();
    b.setSample (0, at, 1.0f);
    b.setSample (1, at, 1.0f);
    return b;
}
} // namespace fxtest
