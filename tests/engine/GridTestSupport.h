#pragma once

#include "EngineTestSupport.h"
#include "engine/GridMode_Engine.h"

#include <set>
#include <vector>

namespace gridtest
{
using enginetest::blockSize;
using enginetest::sampleRate;

/** One master step at 120 BPM with the default rate (a sixteenth note): 0.125 s. */
constexpr int stepSamples = 6000;

/** A data model, a grid engine prepared at 48 kHz / 512 with its own dry and send blocks,
    and eight slots: slot 0 a ramp s[i] = i x 1e-5 over 100001 frames, slot 1 a constant 0.5,
    slot 2 a 5 kHz sine. The host clock's fields are written as the main engine writes them. */
struct GridRig
{
    enginetest::FakeHost host;
    juce::UndoManager um;
    MasterData md { host, um };
    juce::HeapBlock<char> dryData, sendData;
    juce::dsp::AudioBlock<float> dryBlk { dryData, 2, (size_t) blockSize };
    juce::dsp::AudioBlock<float> sendBlk { sendData, 6, (size_t) blockSize };
    std::array<juce::AudioBuffer<float>, 8> slotBufs;
    std::unique_ptr<GridMode_Engine> engine;
    juce::AudioBuffer<float> out { 2, blockSize };
    juce::MidiBuffer midi;
    double ppq = 0.0;
    double bpm = 120.0;

    static constexpr int rampFrames = 100001;
    static constexpr float rampSlope = 1.0e-5f;
    static constexpr float sineHz = 5000.0f;

    GridRig()
    {
        enginetest::fillTestSlots (slotBufs, rampFrames, rampSlope);
        for (int i = 0; i < 48000; ++i)
            for (int c = 0; c < 2; ++c)
                slotBufs[2].setSample (c, i, std::sin (juce::MathConstants<float>::twoPi * sineHz * (float) i / (float) sampleRate));

        dryBlk.clear();
        sendBlk.clear();
        engine = std::make_unique<GridMode_Engine> (md, dryBlk);
        engine->prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
        engine->sampler.setDwBlk (dryBlk);
        engine->sampler.setSendFxBlk (sendBlk);
        engine->setSendBlock (sendBlk);
        for (int k = 0; k < 8; ++k)
        {
            juce::dsp::AudioBlock<float> blk (slotBufs[(size_t) k]);
            engine->setSrcBlk (blk, k);
        }
        md.setHostTempo ((float) bpm);
        midi.ensureSize (16384);
    }

    GridSamplerData& track (int t) { return md.gridSamplers[(size_t) t]; }
    GridPatternData& pattern (int p = 0) { return md.gridSeqData.patterns[(size_t) p]; }
    GridMode_SamplerVoice& voice (int t) { return *engine->sampler.getTrackVoice (t); }

    /** Track t plays slot `slot` from `start` to `end` (fractions). */
    void assign (int t, int slot, float start, float end) { engine->sampler.updateTrkSampleAssign (t, slot, start, end); }

    /** Note blocks of one track in a pattern (start, length pairs). */
    void setBlocks (int t, std::initializer_list<std::pair<int, int>> blocks, int p = 0)
    {
        auto& list = pattern (p).blocks[(size_t) t];
        list.clear();
        for (auto [start, length] : blocks)
            list.push_back ({ start, start + length });
        md.gridSeqData.patternDataChanged.store (true);
    }

    /** One block as the host clock would drive it; the position advances while playing. */
    void block (bool playing = true)
    {
        md.hostIsPlaying = playing;
        md.gridSeqData.gridPpq = ppq;
        md.hostPpq = (float) ppq;
        out.clear();
        midi.clear();
        engine->processBlock (out, midi);
        if (playing)
            ppq += blockSize * bpm / (60.0 * sampleRate);
    }
};

struct NoteOnAt
{
    int64_t sample;
    int note;
    int channel;
};

/** Plays `blocks` blocks and collects every note-on with its absolute sample. */
inline std::vector<NoteOnAt> collectNoteOns (GridRig& rig, int blocks, int64_t& firstSample)
{
    std::vector<NoteOnAt> ons;
    for (int b = 0; b < blocks; ++b)
    {
        rig.block();
        for (const auto meta : rig.midi)
            if (meta.getMessage().isNoteOn())
                ons.push_back ({ firstSample + meta.samplePosition, meta.getMessage().getNoteNumber(), meta.getMessage().getChannel() });
        firstSample += blockSize;
    }
    return ons;
}

/** A voice rig: the grid sampler alone, driven by hand-made MIDI, rendered in calls of
    `callSize` samples into a stereo (or mono) buffer that collects the whole note. */
struct VoiceRig : GridRig
{
    juce::AudioBuffer<float> rendered;

    /** Renders `total` samples after a note-on of track t (with controllers) at sample 0. */
    void play (int t, int total, std::initializer_list<std::pair<int, int>> ctrls = {}, int channels = 2, int callSize = blockSize)
    {
        rendered.setSize (channels, total);
        rendered.clear();
        juce::AudioBuffer<float> call (channels, callSize);
        bool first = true;
        for (int pos = 0; pos < total; pos += callSize)
        {
            const int n = juce::jmin (callSize, total - pos);
            juce::MidiBuffer m;
            if (first)
            {
                m.addEvent (juce::MidiMessage::noteOn (t + 1, 36 + t, (juce::uint8) 127), 0);
                for (auto [c, v] : ctrls)
                    m.addEvent (juce::MidiMessage::controllerEvent (t + 1, c, v), 0);
                first = false;
            }
            call.clear();
            engine->sampler.renderNextBlock (call, m, 0, n);
            for (int c = 0; c < channels; ++c)
                rendered.copyFrom (c, pos, call, c, 0, n);
        }
    }

    /** Settings that leave a flat level over the whole region: instant-ish attack, a hold
        longer than the region, full cutoff, centre pan, the volume curve's unity point. */
    void flatVoice (int t)
    {
        auto& r = track (t);
        r.attack.value = 0.0f;
        r.hold.value = 1.0f;
        r.decay.value = 1.0f;
        r.cutoff.value = 1.0f;
        r.volume.value = unityVolume;
        r.pan.value = 0.5f;
    }

    /** The volume curve at 0.7: unity gain (within the curve's dB round trip). */
    static constexpr float unityVolume = 0.7f;
};
} // namespace gridtest
