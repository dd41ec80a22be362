#pragma once

#include "engine/Tromblet2_MainEngine.h"
#include "model/MasterData.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace enginetest
{
struct FakeHost : MasterDataHost
{
    bool isSnapSwitchHeld() const noexcept override { return true; }
    void startSnapSwitchTimer() override {}
    float getHostParamValue (int) override { return 0.0f; }
};

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

/** A data model, eight slot buffers (slot 0 a ramp s[i] = i x 1e-5 over 100001 frames, slot 1
    a constant 0.5) and the engine. Unit A's steps play slot 0 in sixteen equal slices. */
struct EngineRig
{
    FakeHost host;
    juce::UndoManager um;
    MasterData md { host, um };
    std::array<juce::AudioBuffer<float>, 8> slotBufs;
    SlotBlocks slots;
    std::unique_ptr<Tromblet2_MainEngine> engine;
    double ppq = 0.0;
    double bpm = 120.0;
    juce::AudioBuffer<float> out { 2, blockSize };
    juce::MidiBuffer midi;

    static constexpr int rampFrames = 100001;
    static constexpr float rampSlope = 1.0e-5f;

    EngineRig()
    {
        for (int k = 0; k < 8; ++k)
        {
            slotBufs[(size_t) k].setSize (2, k == 0 ? rampFrames : 48000);
            slotBufs[(size_t) k].clear();
        }
        for (int i = 0; i < rampFrames; ++i)
            for (int c = 0; c < 2; ++c)
                slotBufs[0].setSample (c, i, (float) i * rampSlope);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (slotBufs[1].getWritePointer (c), 0.5f, 48000);
        for (int k = 0; k < 8; ++k)
            slots[(size_t) k] = juce::dsp::AudioBlock<float> (slotBufs[(size_t) k]);

        for (int p = 0; p < 32; ++p)
        {
            auto& rec = unitA (p);
            for (int s = 0; s < 16; ++s)
                rec.slices[(size_t) s] = { 0, (float) s / 16.0f, (float) (s + 1) / 16.0f, 0.0f, 1.0f };
        }
        md.masterVolume = 1.0f;
        engine = std::make_unique<Tromblet2_MainEngine> (md, slots);
        engine->prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
        engine->getStepEngine().setSliceSourceAudioData (slots);
        engine->getStepEngine().enableNow();
        midi.ensureSize (8192);
    }

    StepUnitData& unitA (int p = 0) { return md.stepModeData.samplerData.units[0][(size_t) p]; }

    juce::AudioPlayHead::PositionInfo position (bool playing = true) const
    {
        juce::AudioPlayHead::PositionInfo info;
        info.setIsPlaying (playing);
        info.setPpqPosition (ppq);
        info.setBpm (bpm);
        return info;
    }

    /** One block; the position advances while playing. */
    void block (bool playing = true, std::optional<juce::AudioPlayHead::LoopPoints> loop = std::nullopt)
    {
        auto info = position (playing);
        if (loop)
        {
            info.setIsLooping (true);
            info.setLoopPoints (*loop);
        }
        out.clear();
        midi.clear();
        engine->processBlock (out, midi, juce::Optional<juce::AudioPlayHead::PositionInfo> (info));
        if (playing)
            ppq += blockSize * bpm / (60.0 * sampleRate);
    }
};

/** Drives the step sampler directly with trigger-protocol MIDI and collects both output
    channels and the four send channels the voices write. */
struct SamplerRig : EngineRig
{
    StepMode_SamplerEngine& sampler = engine->getStepEngine().sampler;
    juce::AudioBuffer<float> render { StepMode_Engine::numRenderChannels, blockSize };
    juce::AudioBuffer<float> sendBuf { 6, blockSize };
    std::vector<float> left, right;
    std::array<std::vector<float>, 4> sends;

    SamplerRig() { sampler.setSendFxBlk (juce::dsp::AudioBlock<float> (sendBuf)); }

    void trigger (juce::MidiBuffer& m, int step, const std::map<int, int>& ctrls, int pos = 0)
    {
        m.addEvent (juce::MidiMessage::noteOn (1, 36 + step, (juce::uint8) 127), pos);
        for (auto [slot, value] : ctrls)
            m.addEvent (juce::MidiMessage::controllerEvent (step + 1, 20 + slot, value), pos);
    }

    /** Renders in sub-blocks of `chunk` samples, as the synthesiser calls its voices. */
    void run (juce::MidiBuffer& m, int samples, int chunk = blockSize)
    {
        for (int done = 0; done < samples; done += chunk)
        {
            render.clear();
            // The voices write the sends through a block view, which the buffer's own
            // clear flag never sees.
            juce::dsp::AudioBlock<float> (sendBuf).clear();
            sampler.renderNextBlock (render, m, 0, chunk);
            m.clear();
            left.insert (left.end(), render.getReadPointer (0), render.getReadPointer (0) + chunk);
            right.insert (right.end(), render.getReadPointer (1), render.getReadPointer (1) + chunk);
            for (int c = 0; c < 4; ++c)
                sends[(size_t) c].insert (sends[(size_t) c].end(), sendBuf.getReadPointer (c), sendBuf.getReadPointer (c) + chunk);
        }
    }

    void play (int step, const std::map<int, int>& ctrls, int samples, int chunk = blockSize)
    {
        juce::MidiBuffer m;
        trigger (m, step, ctrls);
        run (m, samples, chunk);
    }

    StepMode_SamplerVoice& voice (int i) { return *sampler.getStepVoice (i); }
    float ramp (double frame) const { return (float) frame * rampSlope; }
};

struct NoteOnAt
{
    int64_t sample;
    int note;
};

/** Plays `blocks` blocks from the rig's position and collects every note-on with its
    absolute sample, plus, per block, the first sample whose tick reaches each step start. */
inline std::vector<NoteOnAt> collectNoteOns (EngineRig& rig, int blocks, int64_t& firstSample)
{
    std::vector<NoteOnAt> ons;
    for (int b = 0; b < blocks; ++b)
    {
        rig.block();
        for (const auto meta : rig.midi)
            if (meta.getMessage().isNoteOn())
                ons.push_back ({ firstSample + meta.samplePosition, meta.getMessage().getNoteNumber() });
        firstSample += blockSize;
    }
    return ons;
}
} // namespace enginetest
