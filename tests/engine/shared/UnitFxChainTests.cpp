/*
 * Tests StepMode_UnitFx, a four-stage chain of tilt EQ, compressor, lo-fi and drive, whose
 * switches, settings and stage order come from the unit record of the playing pattern in
 * MasterData. ReferenceStages builds the same four stage types standalone, with the same values
 * that allStagesOn writes. This lets a chain run be compared bit for bit with the stages called
 * directly in a chosen order. runChain and runReference push the same seeded noise through 40
 * blocks of 256 samples at 48 kHz, so their outputs line up sample for sample.
 */
#include "BusTestSupport.h"

#include "engine/shared/StepMode_UnitFx.h"

#include <array>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 256;
    constexpr int numBlocks = 40;

    /** The four stages on their own, with the chain's settings, to compose a reference. */
    struct ReferenceStages
    {
        // The compressor takes the meter by reference, so the meter must outlive it; runReference
        // keeps both on its own stack.
        explicit ReferenceStages (CompMeter& meter) : comp (meter)
        {
            const juce::dsp::ProcessSpec spec { rate, (juce::uint32) blockSize, 2 };
            tilt.prepare (spec);
            comp.prepare (spec);
            lofi.prepare (spec);
            drive.prepare (spec);
            dry = juce::dsp::AudioBlock<float> (dryMemory, 2, (size_t) blockSize);
            comp.setDryBlock (dry);
            lofi.setDryBlock (dry);
            drive.setDryBlock (dry);
        }

        void run (const std::array<int, 4>& order, juce::dsp::AudioBlock<float> block)
        {
            // Settings are reapplied before every block, using values that match allStagesOn, so
            // the reference sees what the chain reads from MasterData.
            tilt.updateParams (0.5f, 0.9f, 0.5f);
            comp.updateParams (0.3f, 1.0f, 0.0f, 0.3f, 0.5f, 1.0f, false);
            lofi.updateParams (1, 0.3f, 0.3f, 1.0f, 1.0f, 0.0f, 1.0f);
            drive.updateParams (0, 0.8f, 0.5f, 1.0f);
            juce::dsp::ProcessContextReplacing<float> ctx (block);
            // order holds stage numbers 0 to 3. A repeated number runs that stage again, and any
            // other value, such as 8, runs nothing.
            for (auto t : order)
            {
                if (t == 0) tilt.process (ctx);
                if (t == 1) comp.process (ctx);
                if (t == 2) lofi.process (ctx);
                if (t == 3) drive.process (ctx);
            }
        }

        TiltEq tilt;
        CompressorFx comp;
        LofiFx lofi;
        VxOdDist drive;
        juce::HeapBlock<char> dryMemory;
        juce::dsp::AudioBlock<float> dry;
    };

    struct UnitFxFixture : ::testing::Test
    {
        BusModel model;
        MasterData& md = *model.md;
        // An empty, default-constructed block handed to the chain's constructor; these tests never
        // fill it.
        juce::dsp::AudioBlock<float> unusedBlock;
        std::unique_ptr<StepMode_UnitFx> chain;

        void SetUp() override
        {
            chain = std::make_unique<StepMode_UnitFx> (0, md, unusedBlock);
            chain->prepare ({ rate, (juce::uint32) blockSize, 2 });
        }

        void set (const juce::String& name, float v) { md.setParamVal (name, v); }

        void allStagesOn()
        {
            const std::pair<const char*, float> values[] = {
                { "B_C_A_R_A_a", 1 }, { "B_C_A_R_A_b", 0.5f }, { "B_C_A_R_A_c", 0.9f }, { "B_C_A_R_A_d", 0.5f },
                { "B_C_A_R_B_a", 1 }, { "B_C_A_R_B_b", 0.3f }, { "B_C_A_R_B_c", 1.0f }, { "B_C_A_R_B_d", 0.0f },
                { "B_C_A_R_B_e", 0.3f }, { "B_C_A_R_B_f", 0.5f }, { "B_C_A_R_B_g", 1.0f }, { "B_C_A_R_B_h", 0.0f },
                { "B_C_A_R_C_a", 1 }, { "B_C_A_R_C_h", 1 }, { "B_C_A_R_C_b", 0.3f }, { "B_C_A_R_C_c", 0.3f },
                { "B_C_A_R_C_d", 1.0f }, { "B_C_A_R_C_e", 1.0f }, { "B_C_A_R_C_f", 0.0f }, { "B_C_A_R_C_g", 1.0f },
                { "B_C_A_R_D_a", 1 }, { "B_C_A_R_D_e", 0 }, { "B_C_A_R_D_b", 0.8f }, { "B_C_A_R_D_c", 0.5f }, { "B_C_A_R_D_d", 1.0f },
            };
            // The switch values of 1 turn each stage on; the remaining values are the settings
            // that ReferenceStages::run passes to its stages.
            for (const auto& [name, v] : values)
                set (name, v);
        }

        void setOrderText (int pattern, const juce::String& text)
        {
            // Writes the order text into unit 0's record for that pattern and parses it, so the
            // chain's next block uses the new order.
            auto& fx = md.stepModeData.samplerData.unit (0, pattern).fx;
            fx.setFxOrderText (text);
            fx.parseFxOrder();
        }

        /** Runs `numBlocks` blocks of noise through the chain. */
        Stereo runChain (int seed = 1)
        {
            Stereo s ((size_t) (blockSize * numBlocks));
            s.l = noiseSignal (s.size(), seed, 0.8f);
            s.r = noiseSignal (s.size(), seed + 1, 0.8f);
            // Steps in whole blocks: 10240 samples is exactly 40 blocks, so no partial block is
            // ever processed.
            for (size_t st = 0; st < s.size(); st += blockSize)
            {
                float* ch[] = { s.l.data() + st, s.r.data() + st };
                juce::dsp::AudioBlock<float> block (ch, 2, (size_t) blockSize);
                chain->process (juce::dsp::ProcessContextReplacing<float> (block));
            }
            return s;
        }

        Stereo runReference (const std::array<int, 4>& order, int seed = 1)
        {
            // A fresh meter and fresh stages on every call, so each reference starts from a new
            // state, as the chain does after SetUp.
            CompMeter meter;
            ReferenceStages ref (meter);
            Stereo s ((size_t) (blockSize * numBlocks));
            s.l = noiseSignal (s.size(), seed, 0.8f);
            s.r = noiseSignal (s.size(), seed + 1, 0.8f);
            for (size_t st = 0; st < s.size(); st += blockSize)
            {
                float* ch[] = { s.l.data() + st, s.r.data() + st };
                ref.run (order, juce::dsp::AudioBlock<float> (ch, 2, (size_t) blockSize));
            }
            return s;
        }
    };
}

TEST_F (UnitFxFixture, StagesRunInTheOrderThePatternSets)
{
    allStagesOn();
    struct Case { const char* text; std::array<int, 4> order; };
    // Order text counts stages from 1 while the expected arrays count from 0, so "TB:2 4 1 3"
    // means compressor, drive, tilt EQ, lo-fi.
    const Case cases[] = {
        { "TB:1 2 3 4", { 0, 1, 2, 3 } },
        { "TB:4 3 2 1", { 3, 2, 1, 0 } },   // drive first, tilt EQ last
        { "TB:3 3 3 3", { 2, 2, 2, 2 } },   // lo-fi four times, nothing else
        { "TB:2 4 1 3", { 1, 3, 0, 2 } },
        { "TB:1 9 2 0", { 0, 8, 1, 0 } },   // 9 is an empty position; 0 becomes the tilt EQ
    };
    std::vector<Stereo> outputs;
    for (const auto& c : cases)
    {
        // SetUp rebuilds the chain but keeps the model, so earlier parameter values remain and
        // allStagesOn is simply applied again.
        SetUp();
        allStagesOn();
        setOrderText (0, c.text);
        const auto got = runChain();
        EXPECT_EQ (chain->getOrder()[0], c.order[0]) << c.text;
        const auto want = runReference (c.order);
        // Exact equality: the chain must run the same stages in the same order with the same
        // settings, and add no gain or smoothing of its own.
        ASSERT_EQ (got.l, want.l) << c.text;
        ASSERT_EQ (got.r, want.r) << c.text;
        outputs.push_back (got);
    }
    // Cases 0 and 1, and cases 0 and 3, differ only in order, so different outputs show that the
    // order changes the sound.
    EXPECT_NE (outputs[0].l, outputs[1].l);   // the order is audible
    EXPECT_NE (outputs[0].l, outputs[3].l);
}

TEST_F (UnitFxFixture, AllSwitchesOffLeaveTheBlockUnchanged)
{
    const auto got = runChain (5);
    // With no stage switched on, the output must equal the input noise bit for bit.
    EXPECT_EQ (got.l, noiseSignal (got.size(), 5, 0.8f));
    EXPECT_EQ (got.r, noiseSignal (got.size(), 6, 0.8f));
}

TEST_F (UnitFxFixture, PlayingPatternSelectsTheRecordAtTheNextBlock)
{
    // Before the clock runs (pattern -1) pattern 0 applies: the drive of pattern 0 is on.
    set ("B_C_A_R_D_a", 1.0f);
    set ("B_C_A_R_D_b", 1.0f);
    ASSERT_EQ (md.stepModeData.playingPattern, -1);
    Stereo s ((size_t) blockSize);
    s.l = noiseSignal (s.size(), 3, 0.8f);
    s.r = s.l;
    float* ch[] = { s.l.data(), s.r.data() };
    juce::dsp::AudioBlock<float> block (ch, 2, (size_t) blockSize);
    chain->process (juce::dsp::ProcessContextReplacing<float> (block));
    EXPECT_NE (s.l, noiseSignal (s.size(), 3, 0.8f));

    // Pattern 5 has every stage off: switching to it passes the next block through as it is.
    md.stepModeData.playingPattern = 5;
    const auto fresh = noiseSignal (s.size(), 4, 0.8f);
    std::copy (fresh.begin(), fresh.end(), s.l.begin());   // keeps the block's memory
    chain->process (juce::dsp::ProcessContextReplacing<float> (block));
    EXPECT_EQ (s.l, noiseSignal (s.size(), 4, 0.8f));

    // Pattern 5's own order and switches apply once set in its record.
    auto& rec5 = md.stepModeData.samplerData.unit (0, 5).fx;
    // Here the record is written directly instead of through set; the chain reads these fields
    // from pattern 5's record on its next block.
    rec5.lofiOn = true;
    rec5.lofiType = 1;
    rec5.lofiBits.value = 0.1f;
    std::copy (fresh.begin(), fresh.end(), s.l.begin());
    chain->process (juce::dsp::ProcessContextReplacing<float> (block));
    EXPECT_NE (s.l, noiseSignal (s.size(), 4, 0.8f));
}

TEST_F (UnitFxFixture, CompressorFeedsTheUnitMeter)
{
    set ("B_C_A_R_B_a", 1.0f);
    set ("B_C_A_R_B_b", 0.2f);
    runChain();
    std::vector<float> levels;
    // takeLevels fills levels from the meter, and at least 39 of the 40 blocks must have reported
    // a level.
    md.stepModeData.unitCompMeters[0].takeLevels (levels);
    EXPECT_GE (levels.size(), (size_t) numBlocks - 1);
    // With B_C_A_R_B_b at 0.2 on this noise, the meter must show gain reduction above zero.
    EXPECT_GT (md.stepModeData.unitCompMeters[0].gainReduction.load(), 0.0);
}

TEST_F (UnitFxFixture, FiniteUnderNoiseAtEveryRate)
{
    for (double r : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        // A new chain is built and prepared for each rate; md keeps the parameters set in earlier
        // rounds.
        chain = std::make_unique<StepMode_UnitFx> (0, md, unusedBlock);
        chain->prepare ({ r, (juce::uint32) blockSize, 2 });
        allStagesOn();
        // Two settings are raised to 1 on top of allStagesOn before the noise run.
        set ("B_C_A_R_D_b", 1.0f);
        set ("B_C_A_R_B_h", 1.0f);
        const auto s = runChain (9);
        // Every sample on both channels must be finite; ASSERT stops at the first failure and
        // reports the rate and the index.
        for (size_t i = 0; i < s.size(); ++i)
            ASSERT_TRUE (std::isfinite (s.l[i]) && std::isfinite (s.r[i])) << r << " " << i;
    }
}
