/*
 * Runs the shared audio stages and a grid voice's modulation bank with the counting allocator
 * switched on, and expects no allocation. Everything that allocates happens before
 * countAllocations is set: models, buffers and prepare. Blocks, resets, note starts and stops and
 * a tempo change then run inside the counted span. The first test ends by showing that the counter
 * does register a malloc and a new.
 */
#include "BusTestSupport.h"

#include "engine/shared/MasterFxEngine.h"
#include "engine/shared/SendFX_Delay.h"
#include "engine/shared/SendFX_Reverb.h"
#include "engine/shared/StepMode_UnitFx.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "support/CountingAllocator.h"

// The audio thread's work of the four stages, transport starts (reset) and tempo changes
// included, allocates nothing; all storage comes from prepare.
TEST (BusAllocation, ProcessingAndResetAllocateNothing)
{
    BusModel model;
    auto& md = *model.md;
    // These are written before the stages are built, so prepare and every counted block see them
    // on top of the defaults BusModel pushes.
    const std::pair<const char*, float> values[] = {
        { "F_C_d", 1 }, { "F_C_n", 0.5f }, { "F_C_o", 0.5f }, { "F_C_l", 0.5f },
        { "F_D_b", 0.3f }, { "F_D_h", 0.5f }, { "F_D_j", 0.5f },
        { "I_A_a", 1 }, { "I_B_a", 1 }, { "I_C_a", 1 },
        { "B_C_A_R_A_a", 1 }, { "B_C_A_R_B_a", 1 }, { "B_C_A_R_C_a", 1 }, { "B_C_A_R_D_a", 1 },
    };
    for (const auto& [name, v] : values)
        md.setParamVal (name, v);

    const juce::dsp::ProcessSpec spec { 48000.0, 512, 2 };
    juce::dsp::AudioBlock<float> unused;
    SendFX_Delay delay (md, true);
    SendFX_Reverb reverb (md, true);
    MasterFxChain master (md, unused, true);
    StepMode_UnitFx unit (0, md, unused);
    delay.prepare (spec);
    reverb.prepare (spec);
    master.prepare (spec);
    master.reset();
    unit.prepare (spec);

    // The buffers are allocated here, outside the counted span, and are refilled in place for
    // every block.
    juce::AudioBuffer<float> send (2, 512), dry (2, 512), out (2, 512);
    auto runBlocks = [&] (int count)
    {
        for (int b = 0; b < count; ++b)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                {
                    // Using i + 512 * b keeps the sine continuous across blocks, and the + c phase
                    // makes the two channels differ.
                    const auto x = 0.3f * std::sin (0.01f * (float) (i + 512 * b) + (float) c);
                    send.setSample (c, i, x);
                    dry.setSample (c, i, x);
                    out.setSample (c, i, x);
                }
            juce::dsp::AudioBlock<float> sendBlock (send), dryBlock (dry), outBlock (out);
            unit.process (juce::dsp::ProcessContextReplacing<float> (outBlock));
            delay.processBlock (sendBlock, dryBlock);
            reverb.processBlock (sendBlock, dryBlock);
            master.processBlock (out);
        }
    };
    // Four uncounted blocks run first, so the count covers steady processing only.
    runBlocks (4);

    allocationCount = 0;
    countAllocations = true;
    runBlocks (20);
    delay.reset();
    reverb.reset();
    master.reset();
    unit.reset();
    // The tempo changes while counting, so reacting to it must not allocate either.
    md.setHostTempo (33.0f);
    runBlocks (20);
    delay.reset();
    countAllocations = false;

    EXPECT_EQ (allocationCount.load(), 0);

    // The counter does count: an allocation while the flag is set is seen.
    countAllocations = true;
    auto* probe = std::malloc (16);
    auto vec = std::make_unique<std::vector<int>> (100);
    countAllocations = false;
    std::free (probe);
    // The count must be at least two: the malloc plus one or more operator new calls from
    // make_unique.
    EXPECT_GE (allocationCount.load(), 2);
}

#include "engine/shared/GridMode_ModEngine.h"

// A grid voice's modulation bank with every modulator on, through note starts and stops:
// no allocation once prepared.
TEST (BusAllocation, ModulationBankAllocatesNothing)
{
    BusModel m;
    auto& g = m.md->gridSamplers[0];
    for (int s = 0; s < 2; ++s)
    {
        g.lfos[(size_t) s].on = true;
        g.lfos[(size_t) s].smooth = 0.5f;
        g.lfos[(size_t) s].saturate = true;
        g.lfos2d[(size_t) s].on = true;
        g.sahs[(size_t) s].on = true;
        g.sahs[(size_t) s].glide = true;
        g.envs[(size_t) s].on = true;
    }
    GridMode_ModEngine bank (0, *m.md);
    // This buffer is allocated before counting starts; modBlock only points at it.
    juce::AudioBuffer<float> buffer (GridMode_ModEngine::numChannels, 512);
    bank.prepare ({ 48000.0, 512, 1 });
    bank.modBlock = juce::dsp::AudioBlock<float> (buffer);

    allocationCount = 0;
    countAllocations = true;
    // Notes start at blocks 0, 16, 32 and 48 and stop at 9, 25, 41 and 57. Every third block is
    // the prepared 512 samples and the rest are only 100.
    for (int b = 0; b < 64; ++b)
    {
        if (b % 16 == 0)
            bank.startNote (1.0f);
        if (b % 16 == 9)
            bank.stopNote();
        bank.processBlock (b % 3 == 0 ? 512 : 100);
    }
    bank.reset();
    countAllocations = false;
    EXPECT_EQ (allocationCount.load(), 0);
}
