#pragma once

#include "model/MasterData.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

/** Stand-in for the processor the data model talks to. */
struct BusTestHost : MasterDataHost
{
    bool isSnapSwitchHeld() const noexcept override { return true; }
    void startSnapSwitchTimer() override {}
    // Both forms, so the stand-in follows the interface whichever constness it declares.
    float getHostParamValue (int) { return 0.0f; }
    float getHostParamValue (int) const { return 0.0f; }
};

/** The send parameters' host defaults, pushed as the processor's start-up does. */
inline void pushSendDefaults (MasterData& md)
{
    const char* delayNames[] = { "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p" };
    const float delayDefaults[] = { 0, 1, 2, 0, 0, 0.5f, 4, 0.5f, 0.416666f, 0, 1, 0, 0.3f, 0, 0, 0.5f };
    for (size_t i = 0; i < 16; ++i)
        md.setParamVal (juce::String ("F_C_") + delayNames[i], delayDefaults[i]);
    const float reverbDefaults[] = { 0, 0, 0.5f, 0.3f, 0, 1, 0.3f, 0, 0.5f, 0, 0.5f };
    for (size_t i = 0; i < 11; ++i)
        md.setParamVal (juce::String ("F_D_") + delayNames[i], reverbDefaults[i]);
}

/** A data model on the heap (it is large) with its fake host. */
struct BusModel
{
    BusModel()
    {
        md = std::make_unique<MasterData> (host, undo);
        pushSendDefaults (*md);
    }

    juce::UndoManager undo;
    BusTestHost host;
    std::unique_ptr<MasterData> md;
};

/** Stereo signal as two vectors. */
struct Stereo
{
    explicit Stereo (size_t n = 0) : l (n, 0.0f), r (n, 0.0f) {}
    std::vector<float> l, r;
    size_t size() const { return l.size(); }
};

/** Runs a bus over a whole signal in blocks, with a dry (ducking) signal beside it. */
template <typename Bus>
void runBus (Bus& bus, Stereo& send, const Stereo* dry, int blockSize)
{
    Stereo silent (dry == nullptr ? (size_t) blockSize : 0);
    for (size_t s = 0; s < send.size(); s += (size_t) blockSize)
    {
        const auto n = std::min<size_t> ((size_t) blockSize, send.size() - s);
        float* sc[] = { send.l.data() + s, send.r.data() + s };
        juce::dsp::AudioBlock<float> sendBlock (sc, 2, n);
        auto* dl = dry != nullptr ? const_cast<float*> (dry->l.data()) + s : silent.l.data();
        auto* dr = dry != nullptr ? const_cast<float*> (dry->r.data()) + s : silent.r.data();
        float* dc[] = { dl, dr };
        juce::dsp::AudioBlock<float> dryBlock (dc, 2, n);
        bus.processBlock (sendBlock, dryBlock);
    }
}

inline std::vector<float> noiseSignal (size_t n, int seed, float level = 1.0f)
{
    juce::Random rng (seed);
    std::vector<float> v (n);
    for (auto& x : v)
        x = level * (rng.nextFloat() * 2.0f - 1.0f);
    return v;
}

/** A second of full-scale noise through a bus with the given settings at their top and one at
    its bottom, at every common rate: every sample out must be finite. */
template <typename Bus>
void expectFiniteUnderNoiseAtEveryRate (std::initializer_list<const char*> atTop, const char* atBottom)
{
    for (double r : { 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 })
    {
        BusModel model;
        auto& md = *model.md;
        for (const char* name : atTop)
            md.setParamVal (name, 1.0f);
        md.setParamVal (atBottom, 0.0f);
        Bus bus (md, true);
        bus.prepare ({ r, 512, 2 });
        Stereo s ((size_t) r);
        s.l = noiseSignal (s.size(), 7);
        s.r = noiseSignal (s.size(), 8);
        Stereo dry = s;
        runBus (bus, s, &dry, 512);
        for (size_t i = 0; i < s.size(); ++i)
            ASSERT_TRUE (std::isfinite (s.l[i]) && std::isfinite (s.r[i])) << r << " " << i;
    }
}

inline int firstAbove (const std::vector<float>& v, float threshold, size_t from = 0)
{
    for (size_t i = from; i < v.size(); ++i)
        if (std::abs (v[i]) > threshold)
            return (int) i;
    return -1;
}

inline double rms (const std::vector<float>& v, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += (double) v[i] * v[i];
    return std::sqrt (sum / (double) std::max<size_t> (1, to - from));
}
