/*
 * Feeds seeded stereo noise through a MasterFxChain in 30 blocks of 256 samples and compares the
 * result with EQ3, MasterCompFx and ClipperFx run directly in that order. The fixture pushes the
 * same stage values into the data model under a prefix: I_ for the step-mode chain and H_ for the
 * grid chain. The _a names switch each stage on or off. The tests require a sample-exact match for
 * every switch combination, a switch that acts from the next block, a grid chain that ignores
 * step-mode names, and finite output at several rates.
 */
#include "BusTestSupport.h"

#include "engine/shared/MasterFxEngine.h"

namespace
{
    constexpr int blockSize = 256;
    constexpr int numBlocks = 30;

    struct MasterFixture : ::testing::Test
    {
        BusModel model;
        MasterData& md = *model.md;
        juce::dsp::AudioBlock<float> engineBlock;   // never allocated: the chain keeps its own
        std::unique_ptr<MasterFxChain> chain;
        double rate = 48000.0;

        // Each test starts from a step-mode chain at 48 kHz; makeChain replaces it to change mode
        // or rate, while the data model is kept.
        void SetUp() override { makeChain (true, 48000.0); }

        void makeChain (bool stepMode, double r)
        {
            rate = r;
            chain = std::make_unique<MasterFxChain> (md, engineBlock, stepMode);
            chain->prepare ({ r, (juce::uint32) blockSize, 2 });
            chain->reset();
        }

        void set (const juce::String& name, float v) { md.setParamVal (name, v); }

        // These numbers match the arguments runReference passes to updateParams. For the _A_
        // names, runReference lists them in the order b, e, c, f, d, g, so the exact comparison
        // also depends on how the chain routes each name.
        void setValues (const char* prefix)
        {
            const juce::String p (prefix);
            const std::pair<const char*, float> values[] = {
                { "A_b", 0.8f }, { "A_c", 0.2f }, { "A_d", 0.7f }, { "A_e", 0.25f }, { "A_f", 0.5f }, { "A_g", 0.75f },
                { "B_b", 0.4f }, { "B_c", 0.8f }, { "B_d", 0.1f }, { "B_e", 0.4f }, { "B_f", 0.6f }, { "B_g", 0.6f }, { "B_h", 0.0f },
                { "C_b", 2.0f }, { "C_c", 0.6f }, { "C_d", 0.5f }, { "C_e", 0.7f },
            };
            for (const auto& [name, v] : values)
                set (p + name, v);
        }

        Stereo input (int seed) const
        {
            Stereo s ((size_t) (blockSize * numBlocks));
            s.l = noiseSignal (s.size(), seed, 0.9f);
            s.r = noiseSignal (s.size(), seed + 1, 0.9f);
            return s;
        }

        // Each block is copied into one reused buffer, processed in place and copied back, so the
        // returned signal is the chain's output. switchName is set to 1 just before block
        // switchBlock; the default of -1 never matches.
        Stereo runChain (int seed = 1, int switchBlock = -1, const char* switchName = nullptr)
        {
            auto s = input (seed);
            juce::AudioBuffer<float> buf (2, blockSize);
            for (int b = 0; b < numBlocks; ++b)
            {
                if (b == switchBlock)
                    set (switchName, 1.0f);
                const auto st = (size_t) (b * blockSize);
                buf.copyFrom (0, 0, s.l.data() + st, blockSize);
                buf.copyFrom (1, 0, s.r.data() + st, blockSize);
                chain->processBlock (buf);
                std::copy (buf.getReadPointer (0), buf.getReadPointer (0) + blockSize, s.l.begin() + (long) st);
                std::copy (buf.getReadPointer (1), buf.getReadPointer (1) + blockSize, s.r.begin() + (long) st);
            }
            return s;
        }

        /** The same stages on their own, each with separate dry memory. */
        Stereo runReference (bool eqOn, bool compOn, bool clipOn, int seed = 1)
        {
            CompMeter meter;
            EQ3 eq;
            MasterCompFx comp (meter);
            ClipperFx clip;
            const juce::dsp::ProcessSpec spec { rate, (juce::uint32) blockSize, 2 };
            eq.prepare (spec);
            comp.prepare (spec);
            clip.prepare (spec);
            eq.reset();
            comp.reset();
            clip.reset();
            // Building an AudioBlock from a HeapBlock allocates into it, so the compressor and
            // clipper each get their own dry memory.
            juce::HeapBlock<char> m1, m2;
            juce::dsp::AudioBlock<float> d1 (m1, 2, (size_t) blockSize), d2 (m2, 2, (size_t) blockSize);
            comp.setDryBlock (d1);
            clip.setDryBlock (d2);

            auto s = input (seed);
            for (int b = 0; b < numBlocks; ++b)
            {
                float* ch[] = { s.l.data() + b * blockSize, s.r.data() + b * blockSize };
                juce::dsp::AudioBlock<float> block (ch, 2, (size_t) blockSize);
                juce::dsp::ProcessContextReplacing<float> ctx (block);
                if (eqOn)   { eq.updateParams (0.8f, 0.25f, 0.2f, 0.5f, 0.7f, 0.75f); eq.process (ctx); }
                if (compOn) { comp.updateParams (0.4f, 0.8f, 0.1f, 0.4f, 0.6f, 0.6f, false); comp.process (ctx); }
                if (clipOn) { clip.updateParams (2, 0.6f, 0.5f, 0.7f); clip.process (ctx); }
            }
            return s;
        }
    };
}

TEST_F (MasterFixture, EveryCombinationOfSwitchesRunsEqThenCompThenClipper)
{
    for (int mask = 0; mask < 8; ++mask)
    {
        // Bit 0 switches the EQ, bit 1 the compressor and bit 2 the clipper; for example, mask 5
        // runs the EQ and clipper with the compressor bypassed.
        const bool eqOn = (mask & 1) != 0, compOn = (mask & 2) != 0, clipOn = (mask & 4) != 0;
        // Calling SetUp again gives every combination a fresh chain, with no filter or envelope
        // state left over from the last one.
        SetUp();
        setValues ("I_");
        set ("I_A_a", eqOn ? 1.0f : 0.0f);
        set ("I_B_a", compOn ? 1.0f : 0.0f);
        set ("I_C_a", clipOn ? 1.0f : 0.0f);
        const auto got = runChain();
        const auto want = runReference (eqOn, compOn, clipOn);
        ASSERT_EQ (got.l, want.l) << "mask " << mask;
        ASSERT_EQ (got.r, want.r) << "mask " << mask;
        if (mask == 0)
            EXPECT_EQ (got.l, input (1).l);
        else
            EXPECT_NE (got.l, input (1).l) << "mask " << mask;
    }
}

TEST_F (MasterFixture, SwitchTakesEffectAtTheNextBlock)
{
    setValues ("I_");
    const auto got = runChain (1, 10, "I_C_a");
    const auto in = input (1);
    // Blocks 0 to 9 (2560 samples) must equal the input exactly; only samples from block 10 on may
    // differ.
    for (size_t i = 0; i < (size_t) (10 * blockSize); ++i)
        ASSERT_EQ (got.l[i], in.l[i]) << i;
    EXPECT_NE (std::vector<float> (got.l.begin() + 10 * blockSize, got.l.end()),
               std::vector<float> (in.l.begin() + 10 * blockSize, in.l.end()));
}

TEST_F (MasterFixture, GridChainFollowsTheDataModelsOwnRecord)
{
    makeChain (false, 48000.0);
    setValues ("I_");
    set ("I_A_a", 1.0f);
    set ("I_C_a", 1.0f);
    EXPECT_EQ (runChain().l, input (1).l);   // step-mode parameters do not reach it

    // The grid chain reads H_ names, so the same values with only its clipper switched on now
    // change the signal.
    setValues ("H_");
    set ("H_C_a", 1.0f);
    EXPECT_NE (runChain().l, input (1).l);
}

TEST_F (MasterFixture, KeepsItsOwnDryStorageAndStaysFiniteAtEveryRate)
{
    for (double r : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        makeChain (true, r);
        // The chain must hold its own dry storage of at least two channels of one block, even
        // though engineBlock is empty.
        EXPECT_GE (chain->getDryStorage().getNumChannels(), 2u);
        EXPECT_GE (chain->getDryStorage().getNumSamples(), (size_t) blockSize);
        setValues ("I_");
        set ("I_A_a", 1.0f);
        set ("I_B_a", 1.0f);
        set ("I_C_a", 1.0f);
        set ("I_B_h", 1.0f);
        const auto got = runChain (7);
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_TRUE (std::isfinite (got.l[i]) && std::isfinite (got.r[i])) << r;
        set ("I_A_a", 0.0f);
        set ("I_B_a", 0.0f);
        set ("I_C_a", 0.0f);
    }
}
