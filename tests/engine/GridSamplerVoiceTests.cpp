// Grid sampler voices on synthetic samples: regions, reverse, pitch, envelope, filter, roll,
// trigger delay, per-step controllers and modulation.
#include "GridTestSupport.h"

using namespace gridtest;

namespace
{
// Root mean square of channel ch over [from, to); the jmax keeps an empty range from dividing by
// zero, giving 0.
float rms (const juce::AudioBuffer<float>& b, int ch, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += (double) b.getSample (ch, i) * b.getSample (ch, i);
    return (float) std::sqrt (sum / (double) juce::jmax (1, to - from));
}

// Index of the last non-zero sample, looking at channel 0 only, or -1 for a silent buffer; the
// tests use it to find where a voice stopped.
int lastNonZero (const juce::AudioBuffer<float>& b)
{
    for (int i = b.getNumSamples() - 1; i >= 0; --i)
        if (b.getSample (0, i) != 0.0f)
            return i;
    return -1;
}

/** Replaces slot `slot` with `frames` frames from f(i, channel). */
template <typename F>
void fillSlot (GridRig& rig, int slot, int frames, F f)
{
    // The buffer is kept in rig.slotBufs, so it outlives this function and the block built on it
    // stays backed.
    auto& buf = rig.slotBufs[(size_t) slot];
    buf.setSize (2, frames);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames; ++i)
            buf.setSample (c, i, f (i, c));
    juce::dsp::AudioBlock<float> blk (buf);
    rig.engine->setSrcBlk (blk, slot);
}
} // namespace

TEST (GridSamplerVoice, ForwardRegionReadsTheSliceOnBothChannelsAndEnds)
{
    VoiceRig rig;
    rig.assign (0, 0, 0.1f, 0.2f);               // slice copy: ramp frames 10000..19999
    ASSERT_EQ (rig.engine->sampler.getTrackSound (0)->getLength(), 10000);
    rig.flatVoice (0);
    rig.track (0).sampleStart = 0.25f;           // region 2500..7499 of the copy
    rig.track (0).sampleEnd = 0.75f;
    rig.play (0, 8192);

    for (int k : { 1000, 2500, 4000 })
        for (int c = 0; c < 2; ++c)
        {
            // Output sample k reads copy frame 2500 + k, which is slot frame 12500 + k; at k =
            // 1000 that is 13500 x rampSlope, with a relative tolerance of 0.2 %.
            const float expected = (float) (10000 + 2500 + k) * GridRig::rampSlope;
            EXPECT_NEAR (rig.rendered.getSample (c, k), expected, 2.0e-3f * expected) << "sample " << k << " channel " << c;
        }
    // The region spans 7500 - 2500 = 5000 frames at unit rate, so the last sound lies at sample
    // 4999.
    EXPECT_NEAR (lastNonZero (rig.rendered), 4999, 1);
    // Reaching the region's end frees the voice by itself, without a note-off.
    EXPECT_FALSE (rig.voice (0).isVoiceActive());
}

TEST (GridSamplerVoice, ReverseIsMirroredInsideTheRegionAndNeverReadsPastIt)
{
    // Frames 1000..1999 hold a ramp; their neighbours 999 and 2000 hold huge spikes that any
    // read outside the region would show.
    for (bool reverse : { false, true })
    {
        // A fresh rig per direction keeps the forward run from leaving state behind for the
        // reverse run.
        VoiceRig rig;
        // value (1000) is 1.0e-4 and value (1999) about 0.1, so any sample above 0.2 can only come
        // from a spike.
        const auto value = [] (int i) { return (float) (i - 999) * 1.0e-4f; };
        fillSlot (rig, 3, 4000, [&] (int i, int) { return i == 999 || i == 2000 ? 1000.0f : (i > 999 && i < 2000 ? value (i) : 0.0f); });
        // Region 0.25..0.5 of the 4000-frame slot is frames 1000..1999, with the spikes just
        // outside on either side.
        rig.assign (0, 3, 0.0f, 1.0f);
        rig.flatVoice (0);
        rig.track (0).sampleStart = 0.25f;
        rig.track (0).sampleEnd = 0.5f;
        rig.track (0).reverse = reverse;
        rig.play (0, 1536);

        // A maximum below 0.2 shows neither spike at frame 999 nor at 2000 was ever read, in
        // either direction.
        EXPECT_LT (rig.rendered.findMinMax (0, 0, 1536).getEnd(), 0.2f) << "reverse " << reverse;
        for (int k : { 200, 500, 800 })
        {
            // Reverse mirrors inside the region: k = 200 reads frame 1799 (0.08) backwards and
            // frame 1200 (0.0201) forwards.
            const float expected = value (reverse ? 1999 - k : 1000 + k);
            EXPECT_NEAR (rig.rendered.getSample (0, k), expected, 0.01f * expected + 1.0e-4f) << "reverse " << reverse << " k " << k;
        }
        // Both directions play the same 1000 frames, so both end at sample 999.
        EXPECT_NEAR (lastNonZero (rig.rendered), 999, 1);
    }
}

TEST (GridSamplerVoice, PitchRatioScalesTheReadAndTheLength)
{
    VoiceRig rig;
    rig.assign (0, 0, 0.0f, 0.1f);               // ramp frames 0..10000
    rig.flatVoice (0);
    rig.track (0).sampleEnd = 0.1f;              // region 0..1000
    // Tune 12 semitones doubles the read rate: sample 200 reads frame 400, and the 1000-frame
    // region lasts 500 samples.
    rig.track (0).tune.value = 12.0f;
    rig.play (0, 2048);
    EXPECT_NEAR (rig.rendered.getSample (0, 200), 400.0f * GridRig::rampSlope, 2.0e-5f);
    EXPECT_NEAR (lastNonZero (rig.rendered), 499, 1);

    // The tune controller (semitones + 24) overrides the track's coarse tune.
    rig.track (0).tune.value = 5.0f;
    // Controller 26 at 36 means 36 - 24 = +12 semitones, so the length stays 500 samples despite
    // the track's tune of 5.
    rig.play (0, 2048, { { 26, 36 } });
    EXPECT_NEAR (lastNonZero (rig.rendered), 499, 1);

    // Coarse tune plus its modulation is clamped to two octaves: 20 + 48 x 0.5 gives +24.
    auto& tune = rig.track (0).tune;
    tune.value = 20.0f;
    tune.handleParamVals ("A_A_e1", 4.0f);       // source 4: the alternating +-0.5
    tune.handleParamVals ("A_A_e2", 1.0f);
    rig.play (0, 64);
    // pitchTarget is a rate ratio, as the doubling above shows: the clamped +24 semitones gives
    // 2^(24/12) = 4.
    EXPECT_NEAR (rig.voice (0).snapshot().pitchTarget, 4.0f, 1.0e-4f);
}

TEST (GridSamplerVoice, EnvelopeRunsAttackHoldDecayOverTheRegionsTime)
{
    VoiceRig rig;
    rig.assign (0, 1, 0.0f, 1.0f);               // constant 0.5, one second
    auto& r = rig.track (0);
    rig.flatVoice (0);
    r.attack.value = 0.0f;                       // 3 ms
    r.hold.value = 0.0f;                         // 4 samples
    r.decay.value = 0.5f;                        // 7/63 x (2 s - 5 ms) + 5 ms
    // 16384 samples cover attack, hold and the whole decay, so the voice ends inside the call.
    rig.play (0, 16384);

    // At 48 kHz A is 144 samples and D is (0.1111 x 1.995 + 0.005) x 48000 = 10880 samples.
    const double A = 0.003 * sampleRate;
    const double D = (7.0 / 63.0 * 1.995 + 0.005) * sampleRate;
    // Dividing by 0.5 removes the slot's constant level, leaving the envelope's value.
    const auto level = [&] (double at) { return rig.rendered.getSample (0, (int) at) / 0.5f; };
    // Each segment is a curve aimed past its target, 1.5 for the attack and -0.5 for the decay,
    // and stops where it reaches 1 or 0; at half the attack time it stands at 1.5 x (1 - 1/sqrt
    // 3), about 0.634.
    EXPECT_NEAR (level (A / 2), 1.5f * (1.0f - 1.0f / std::sqrt (3.0f)), 0.02f);   // rising towards 1.5
    EXPECT_NEAR (level (A + 2), 1.0f, 0.01f);                                       // top, held
    EXPECT_NEAR (level (A + 4 + D / 2), -0.5f + 1.5f / std::sqrt (3.0f), 0.02f);    // falling towards -0.5
    // The tolerance is 1 % of D, about 109 samples.
    EXPECT_NEAR ((double) lastNonZero (rig.rendered), A + 4 + D, 0.01 * D);        // ends at level 0
    EXPECT_FALSE (rig.voice (0).isVoiceActive());
}

TEST (GridSamplerVoice, FilterTypeAndCutoffShapeTheResponse)
{
    // minGain and maxGain bound the steady-state gain of the track's filter on slot 2's tone.
    struct Case { int type; float cutoff; float minGain, maxGain; };
    const Case cases[] = {
        { 0, 1.0f, 0.95f, 1.05f },   // low-pass at 22 kHz passes 5 kHz
        { 0, 0.0f, 0.0f, 0.001f },   // low-pass at 20 Hz stops it
        { 2, 0.0f, 0.95f, 1.05f },   // high-pass at 20 Hz passes it
        { 1, 0.0f, 0.0f, 0.01f },    // band-pass at 20 Hz stops it
        { 1, 0.5f, 0.0f, 0.2f },     // band-pass at 663 Hz mostly stops it
    };
    for (const auto& c : cases)
    {
        VoiceRig rig;
        // Slot 2 holds the 5 kHz tone named in the cases.
        rig.assign (0, 2, 0.0f, 1.0f);
        rig.flatVoice (0);
        rig.track (0).filterType = c.type;
        rig.track (0).cutoff.value = c.cutoff;
        rig.play (0, 8192);
        // The RMS of channel 1 over the second half, after the filter settles, is divided by sqrt
        // (0.5), the RMS of a unit sine, to give a gain.
        const float gain = rms (rig.rendered, 1, 4096, 8192) / std::sqrt (0.5f);
        EXPECT_GE (gain, c.minGain) << "type " << c.type << " cutoff " << c.cutoff;
        EXPECT_LE (gain, c.maxGain) << "type " << c.type << " cutoff " << c.cutoff;
    }
}

TEST (GridSamplerVoice, EachSourceReachesItsDestinationByItsCurvedDepth)
{
    // Channel 0 holds the per-note values, channels 1..10 the bank's outputs (here c / 20).
    juce::HeapBlock<char> mem;
    // The constructor allocates the 11 channels of 512 samples into mem, which must outlive the
    // block.
    juce::dsp::AudioBlock<float> mod (mem, 11, 512);
    mod.clear();
    // Sources 1..4 read samples 0..3 of channel 0, one per-note value each.
    const float perNote[4] = { 0.2f, 0.3f, -0.4f, 0.5f };
    for (int i = 0; i < 4; ++i)
        mod.setSample (0, i, perNote[i]);
    for (int c = 1; c < 11; ++c)
        for (int i = 0; i < 512; ++i)
            mod.setSample (c, i, (float) c / 20.0f);

    juce::SharedResourcePointer<Scurve> scurve;
    // d is the curved depth for a knob of 0.5; every expected value below scales by it.
    const float d = scurve->calcModDep (0.5f);
    for (int source = 1; source <= 14; ++source)
    {
        MyParam<float> p { 0.3f };
        // Source 1 reaches channel 0 sample 0, while sources 5..14 reach channels 1..10, each
        // holding (source - 4) / 20, so source 7 gives d x 0.15.
        p.handleParamVals ("X_3", (float) source);  // slot 2 only: source 1 left at 0
        p.handleParamVals ("X_4", 0.5f);
        // The base value 0.3 is absent from expected: modAmount returns only the modulation
        // offset.
        const float expected = d * (source <= 4 ? perNote[source - 1] : (float) (source - 4) / 20.0f);
        EXPECT_NEAR (GridMode_SamplerVoice::modAmount (p, mod, 0, 512, *scurve), expected, 1.0e-6f) << "source " << source;
    }

    // Two slots add, and their sum is clamped.
    MyParam<float> both { 0.0f };
    // Both slots route source 4 (per-note 0.5) at depth 1, and their sum is held at 0.9999999,
    // never reaching 1.
    for (auto [name, v] : { std::pair { "p1", 4.0f }, { "p2", 1.0f }, { "p3", 4.0f }, { "p4", 1.0f } })
        both.handleParamVals (name, v);
    EXPECT_FLOAT_EQ (GridMode_SamplerVoice::modAmount (both, mod, 0, 512, *scurve), 0.9999999f);

    // Sources 5..14 are read once per call, at most 128 samples in and never past the call.
    for (int i = 0; i < 512; ++i)
        mod.setSample (1, i, (float) i);
    MyParam<float> lfo { 0.0f };
    lfo.handleParamVals ("p1", 5.0f);
    lfo.handleParamVals ("p2", 1.0f);
    EXPECT_FLOAT_EQ (GridMode_SamplerVoice::modAmount (lfo, mod, 0, 512, *scurve), 0.9999999f);
    for (int i = 0; i < 512; ++i)
        mod.setSample (1, i, (float) i / 1000.0f);
    // With i / 1000 the 512-sample call returns 0.128, the value at index 128, not the value at
    // the call's end.
    EXPECT_FLOAT_EQ (GridMode_SamplerVoice::modAmount (lfo, mod, 0, 512, *scurve), 0.128f);
    // For a 32-sample call the read falls back to index 31, the call's last sample.
    EXPECT_FLOAT_EQ (GridMode_SamplerVoice::modAmount (lfo, mod, 480, 32, *scurve), 0.031f);
    // modReadIndex adds at most 128 to the call's start: 100 + 128 = 228.
    EXPECT_EQ (GridMode_SamplerVoice::modReadIndex (100, 512, 512), 228);
}

TEST (GridSamplerVoice, PerNoteSourcesMoveTheVoicesSettings)
{
    VoiceRig rig;
    rig.assign (0, 1, 0.0f, 1.0f);
    rig.flatVoice (0);
    juce::SharedResourcePointer<Scurve> scurve;

    // Source 1 (the step's velocity) at full depth moves the cutoff by the velocity.
    auto& cutoff = rig.track (0).cutoff;
    // Slot h routes source 1 at depth 1, adding the velocity 64/127 to the base 0.2, about 0.704.
    cutoff.value = 0.2f;
    cutoff.handleParamVals ("A_A_h1", 1.0f);
    cutoff.handleParamVals ("A_A_h2", 1.0f);
    // Source 3 (random -0.5..0.5) at depth 0.5 moves the pan.
    auto& pan = rig.track (0).pan;
    pan.handleParamVals ("A_A_o1", 3.0f);
    pan.handleParamVals ("A_A_o2", 0.5f);
    // Controller 20 carries the step's velocity, 64 here, into per-note source 1.
    rig.play (0, 64, { { 20, 64 } });

    const auto snap = rig.voice (0).snapshot();
    EXPECT_NEAR (snap.cutoffTarget, 0.2f + 64.0f / 127.0f, 1.0e-5f);
    // The random per-note value is read back from channel 0 sample 2, since it differs on every
    // note.
    const float randBi = rig.voice (0).getModBlock().getSample (0, 2);
    // Pan is formed on 0..1 from 0.5 plus the curved random offset, then mapped to about -1..1 by
    // x 1.999998 - 0.999999.
    EXPECT_NEAR (snap.pan, (0.5f + scurve->calcModDep (0.5f) * randBi) * 1.999998f - 0.999999f, 1.0e-5f);

    // The alternating source flips sign from note to note.
    const float first = rig.voice (0).getModBlock().getSample (0, 3);
    rig.play (0, 64);
    EXPECT_FLOAT_EQ (rig.voice (0).getModBlock().getSample (0, 3), -first);
    EXPECT_FLOAT_EQ (std::abs (first), 0.5f);
}

TEST (GridSamplerVoice, TriggerDelaySoundsFromTheCallThatBeginsPastIt)
{
    // 120 BPM: one step is 6000 samples; a delay of 1/8 step is 749 samples.
    EXPECT_EQ (GridMode_SamplerVoice::trigDelaySamples (0.125f, sampleRate, 0.5f), 749);
    // Delays are one sample short of the exact fraction: a whole step gives 5999, not 6000.
    EXPECT_EQ (GridMode_SamplerVoice::trigDelaySamples (1.0f, sampleRate, 0.5f), stepSamples - 1);
    EXPECT_EQ (GridMode_SamplerVoice::trigDelaySamples (3.0f, sampleRate, 0.5f), stepSamples - 1); // at most a step
    // Zero delay or a zero clock rate both give 0 samples.
    EXPECT_EQ (GridMode_SamplerVoice::trigDelaySamples (0.0f, sampleRate, 0.5f), 0);
    EXPECT_EQ (GridMode_SamplerVoice::trigDelaySamples (0.5f, sampleRate, 0.0f), 0);
    EXPECT_EQ (GridMode_SamplerVoice::trigDelaySamples (0.5f, sampleRate, 1.0f), 1499); // twice the tempo, half the delay

    VoiceRig rig;
    rig.assign (0, 1, 0.0f, 1.0f);
    rig.flatVoice (0);
    rig.md.gridSeqData.clockRateOut = 0.5f;
    rig.track (0).trigDelay.value = 0.125f;
    rig.play (0, 4 * blockSize);
    int firstSound = -1;
    for (int i = 0; i < rig.rendered.getNumSamples() && firstSound < 0; ++i)
        if (rig.rendered.getSample (0, i) != 0.0f)
            firstSound = i;
    // The voice waits whole calls rather than the exact sample count: it starts at the beginning
    // of the first call that begins past the 749-sample delay, the third call.
    EXPECT_EQ (firstSound, 2 * blockSize);
}

TEST (GridSamplerVoice, StepControllersDecideChanceReverseLevelAndStart)
{
    VoiceRig rig;
    rig.assign (0, 1, 0.0f, 1.0f);
    rig.flatVoice (0);

    // Controller 21 is the step's chance.
    rig.play (0, 512, { { 21, 0 } });            // chance 0: never sounds
    EXPECT_EQ (rig.rendered.findMinMax (0, 0, 512).getEnd(), 0.0f);
    EXPECT_FALSE (rig.voice (0).isVoiceActive());

    int sounded = 0;
    for (int i = 0; i < 40; ++i)
    {
        // Chance 127 must sound on all 40 tries, so no random roll may skip it.
        rig.play (0, 64, { { 21, 127 } });       // chance 127: always
        sounded += rig.voice (0).isVoiceActive() ? 1 : 0;
    }
    EXPECT_EQ (sounded, 40);

    rig.play (0, 64, { { 22, 1 }, { 23, 100 } }); // reverse by chance, chance certain
    EXPECT_TRUE (rig.voice (0).snapshot().isReverse);

    rig.track (0).velocityAmount.value = 1.0f;   // full velocity sensitivity
    rig.play (0, 64, { { 20, 64 } });
    // With full sensitivity the level is the velocity 64/127, about 0.504; with none it stays 1.
    EXPECT_NEAR (rig.voice (0).snapshot().levelTarget, 64.0f / 127.0f, 1.0e-5f);
    rig.track (0).velocityAmount.value = 0.0f;
    rig.play (0, 64, { { 20, 64 } });
    EXPECT_FLOAT_EQ (rig.voice (0).snapshot().levelTarget, 1.0f);

    // Start position 0.5 of the region 0.2..0.6 plays from 0.4 to 0.6 of the slice copy.
    rig.track (0).sampleStart = 0.2f;
    rig.track (0).sampleEnd = 0.6f;
    rig.track (0).startPos.value = 0.5f;
    rig.play (0, 64);
    // The region is frames 9600..28800 of the 48000-frame copy; a start position of 0.5 moves the
    // start halfway, to 9600 + 0.5 x 19200 = 19200.
    EXPECT_NEAR (rig.voice (0).snapshot().startSmp, 19200, 1);
    EXPECT_NEAR (rig.voice (0).snapshot().endSmp, 28800, 1);
}

TEST (GridSamplerVoice, RollPlaysBellsPerRepeatWithItsGainSteps)
{
    struct Case { int type; float firstGain; float factor; };
    // type is the roll shape sent on controller 25; firstGain is the first bell's gain and factor
    // the gain ratio from one bell to the next.
    const Case cases[] = { { 0, 1.0f, 1.0f }, { 2, 1.0f, 0.548f }, { 1, 0.3f, 1.825f } };
    for (const auto& c : cases)
    {
        VoiceRig rig;
        rig.assign (0, 1, 0.0f, 1.0f);
        rig.flatVoice (0);
        rig.track (0).sampleEnd = 0.0625f;        // 3000 frames: three bells of 1000
        // Controller 24 at 2 gives the three bells the region is cut into.
        rig.play (0, 8192, { { 24, 2 }, { 25, c.type } });

        std::vector<float> peaks;
        float peak = 0.0f;
        int sounding = 0;
        for (int i = 0; i < 8192; ++i)
        {
            const float v = std::abs (rig.rendered.getSample (0, i));
            // A peak is stored each time sound gives way to a zero sample, so a zero inside a bell
            // splits it and peaks may hold more than three entries.
            if (v > 0.0f)
            {
                ++sounding;
                peak = juce::jmax (peak, v);
            }
            else if (peak > 0.0f)
            {
                peaks.push_back (peak);
                peak = 0.0f;
            }
        }
        // About 3000 sounding samples, the region's length, shows the bells together play the
        // region once.
        EXPECT_NEAR (sounding, 3000, 8) << "type " << c.type;
        EXPECT_FALSE (rig.voice (0).isVoiceActive());
        // A bell may be cut by a call boundary; the peaks of the three bells still show.
        ASSERT_GE (peaks.size(), 3u) << "type " << c.type;
        const float top = 0.5f * c.firstGain;
        EXPECT_NEAR (peaks.front(), top, 0.02f * top) << "type " << c.type;
        // The last peak is the third bell, two factors down: for type 2, 0.5 x 0.548^2 is about
        // 0.15, and for type 1, 0.15 x 1.825^2 is about 0.5.
        EXPECT_NEAR (peaks.back(), top * c.factor * c.factor, 0.03f * top) << "type " << c.type;
    }
}

TEST (GridSamplerVoice, MonoOutputAveragesTheChannels)
{
    VoiceRig rig;
    // Slot 4 holds 0.2 on the left and 0.6 on the right for 48000 frames.
    fillSlot (rig, 4, 48000, [] (int, int c) { return c == 0 ? 0.2f : 0.6f; });
    rig.assign (0, 4, 0.0f, 1.0f);
    rig.flatVoice (0);
    // Rendered to one channel, the output should be (0.2 + 0.6) / 2.
    rig.play (0, 2048, {}, 1);
    EXPECT_NEAR (rig.rendered.getSample (0, 1000), 0.4f, 0.004f);
}

TEST (GridSamplerVoice, DamagedRegionFractionsAreClampedToTheSlice)
{
    VoiceRig rig;
    rig.assign (0, 0, 0.0f, 0.01f);              // 1000 frames
    rig.flatVoice (0);
    // Fractions of -3 and 7.5 must clamp to 0 and 1, the whole 1000-frame copy.
    rig.track (0).sampleStart = -3.0f;
    rig.track (0).sampleEnd = 7.5f;
    rig.play (0, 2048);
    const auto snap = rig.voice (0).snapshot();
    EXPECT_EQ (snap.startSmp, 0);
    EXPECT_EQ (snap.endSmp, 1000);
    EXPECT_NEAR (lastNonZero (rig.rendered), 999, 1);
}

TEST (GridSamplerVoice, EveryModulatorOfTheBankReachesTheCutoff)
{
    // Sources 5..14: LFO 1 and 2, 2D LFO 1 and 2 (X, Y), sample-and-hold 1 and 2, envelope
    // 1 and 2, each switched on alone and routed at depth 0.5.
    juce::SharedResourcePointer<Scurve> scurve;
    const float d = scurve->calcModDep (0.5f);
    int moved = 0;
    for (int source = 5; source <= 14; ++source)
    {
        VoiceRig rig;
        rig.assign (0, 1, 0.0f, 1.0f);
        rig.flatVoice (0);
        auto& r = rig.track (0);
        // m counts from 0 for source 5; each 2D LFO feeds two sources, X and Y, so two cases
        // switch on the same one.
        const int m = source - 5;
        switch (m)
        {
            case 0: case 1: r.lfos[(size_t) m].on = true; break;
            case 2: case 3: r.lfos2d[0].on = true; break;
            case 4: case 5: r.lfos2d[1].on = true; break;
            case 6: case 7: r.sahs[(size_t) (m - 6)].on = true; break;
            default: r.envs[(size_t) (m - 8)].on = true; break;
        }
        r.cutoff.value = 0.5f;
        r.cutoff.handleParamVals ("A_A_h1", (float) source);
        r.cutoff.handleParamVals ("A_A_h2", 0.5f);
        rig.play (0, 256);

        // The expected value is the bank's output for this source, channel source - 4, at the
        // index modAmount reads.
        const float v = rig.voice (0).getModBlock().getSample (source - 4, GridMode_SamplerVoice::modReadIndex (0, 256, blockSize));
        // The cutoff target is held to 0..1, so the expected value goes through the same clamp.
        EXPECT_NEAR (rig.voice (0).snapshot().cutoffTarget, juce::jlimit (0.0f, 1.0f, 0.5f + d * v), 1.0e-6f) << "source " << source;
        moved += std::abs (rig.voice (0).snapshot().cutoffTarget - 0.5f) > 1.0e-4f ? 1 : 0;
    }
    // At least 8 of the 10 sources must move the cutoff; a modulator whose sampled value is near 0
    // at that index would not.
    EXPECT_GE (moved, 8);
}

TEST (GridSamplerVoice, EachTrackEffectChangesTheSoundOnlyWhenSwitchedOn)
{
    // Builds the same voice with strong settings for every effect, switches on just one (none for
    // -1) and returns the rendered buffer.
    const auto render = [] (int effect)
    {
        VoiceRig rig;
        rig.assign (0, 2, 0.0f, 1.0f);
        rig.flatVoice (0);
        auto& fx = rig.track (0).fx;
        fx.tiltAmount.value = 0.9f;
        fx.compThreshold.value = 0.0f;
        fx.compRatio.value = 1.0f;
        fx.compAttack.value = 0.0f;
        fx.lofiBits.value = 0.1f;
        fx.ringFreq.value = 0.6f;
        switch (effect)
        {
            case 0: fx.tiltOn = true; break;
            case 1: fx.compOn = true; break;
            case 2: fx.lofiOn = true; break;
            case 3: fx.ringOn = true; break;
            default: break;
        }
        rig.play (0, 4096);
        return rig.rendered;
    };
    const auto dry = render (-1);
    for (int effect = 0; effect < 4; ++effect)
    {
        const auto wet = render (effect);
        double diff = 0.0;
        for (int c = 0; c < 2; ++c)
            for (int i = 2048; i < 4096; ++i)
            {
                ASSERT_TRUE (std::isfinite (wet.getSample (c, i)));
                diff += std::abs (wet.getSample (c, i) - dry.getSample (c, i));
            }
        // diff sums 2 channels x 2048 samples, so dividing by 4096 gives the mean difference per
        // sample, which must pass 0.01.
        EXPECT_GT (diff / 4096.0, 0.01) << "effect " << effect;
    }
}

TEST (GridSamplerVoice, ANoteOffReleasesWhileAHardStopClearsAtOnce)
{
    VoiceRig rig;
    rig.assign (0, 1, 0.0f, 1.0f);
    rig.flatVoice (0);
    rig.play (0, 512);
    auto& v = rig.voice (0);
    // stopNote with tail-off enters the envelope's release state and keeps the voice active.
    v.stopNote (0.0f, true);
    EXPECT_TRUE (v.isVoiceActive());
    EXPECT_EQ (v.snapshot().envState, (int) GridVoiceEnvelope::releaseState);

    // The next call's parameter update ends a release at once.
    juce::AudioBuffer<float> buf (2, 64);
    buf.clear();
    juce::MidiBuffer none;
    rig.engine->sampler.renderNextBlock (buf, none, 0, 64);
    EXPECT_FALSE (v.isVoiceActive());

    rig.play (0, 512);
    // Without tail-off the voice is freed at once, with no further call needed.
    v.stopNote (0.0f, false);
    EXPECT_FALSE (v.isVoiceActive());
}

