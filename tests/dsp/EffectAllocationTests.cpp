/*
 * Checks that effect blocks do no heap allocation once prepared. The measured part is bracketed by
 * the countAllocations flag, and allocationCount must then read 0. The first test runs eight
 * effects in series over 24 noise blocks, changing parameters before each block and resetting
 * every stage on every eighth block. The second does the same for each entry of
 * stepeffects::all(), using blocks of varying length.
 */
#include <gtest/gtest.h>

#include "dsp/LofiFx.h"
#include "dsp/VxClip.h"
#include "dsp/VxCompressor.h"
#include "dsp/VxEq.h"
#include "dsp/VxOdDist.h"
#include "dsp/VxOverDrive.h"
#include "dsp/EffectTestSupport.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "support/CountingAllocator.h"

// Settings changes, processing and resets of every effect block, from the first block after
// prepare on, allocate nothing: all storage comes from prepare.
TEST (EffectAllocation, UpdateProcessAndResetAllocateNothing)
{
    const auto spec = effecttest::spec (48000.0, 512);
    // The dry store and all effects are built and prepared before counting starts; the five mixers
    // below share this one block as their dry buffer.
    effecttest::DryStore store (512);
    CompMeter unitMeter, masterMeter;

    TiltEq tilt;
    CompressorFx comp (unitMeter);
    LofiFx lofi;
    VxOdDist drive;
    EQ3 eq;
    MasterCompFx masterComp (masterMeter);
    ClipperFx clipper;
    VxOverDrive overdrive;

    tilt.prepare (spec);
    comp.prepare (spec);
    lofi.prepare (spec);
    drive.prepare (spec);
    eq.prepare (spec);
    masterComp.prepare (spec);
    clipper.prepare (spec);
    overdrive.prepare (spec);
    // Only the five effects with a mixer receive the dry block.
    for (auto* m : { &comp.getMixer(), &lofi.getMixer(), &drive.getMixer(), &masterComp.getMixer(), &clipper.getMixer() })
        m->setDryBlock (store.block);

    // Driving every stage through ProcessorBase passes one context through them in order, so each
    // stage processes the previous stage's output in place.
    juce::dsp::ProcessorBase* stages[] = { &tilt, &comp, &lofi, &drive, &eq, &masterComp, &clipper, &overdrive };

    // All 24 blocks of input are created up front, outside the counted region.
    auto buffer = effecttest::makeSignal (effecttest::Signal::noise, 512 * 24, 48000.0);
    juce::dsp::AudioBlock<float> all (buffer);

    countAllocations = true;
    for (int b = 0; b < 24; ++b)
    {
        const auto v = (float) (b % 6) / 5.0f; // values keep moving: ramps and redesigns run
        // mode cycles 0 to 3; drive takes mode % 3, so it sees 0 to 2.
        const auto mode = b % 4;
        tilt.updateParams ({ v, 1.0f - v, 0.5f });
        comp.updateParams ({ 0.3f + 0.1f * v, v, v, 1.0f - v, 0.6f, 0.8f, b % 2 == 0 });
        lofi.updateParams ({ mode, v, v, 0.5f, 0.7f, v, 1.0f - v });
        drive.updateParams ({ mode % 3, v, 0.5f, 0.8f });
        eq.updateParams ({ v, 0.3f, 1.0f - v, 0.5f, v, 0.7f });
        masterComp.updateParams ({ 0.5f, 0.5f, 0.1f, 0.4f, 0.5f, 1.0f, false });
        clipper.updateParams ({ mode, v, v, 1.0f - 0.5f * v });
        overdrive.setDrive (v);

        auto block = all.getSubBlock ((size_t) b * 512, 512);
        const juce::dsp::ProcessContextReplacing<float> ctx (block);
        for (auto* stage : stages)
            stage->process (ctx);

        // Resets at b = 7, 15 and 23 put reset inside the counted region, and processing continues
        // after the first two of them.
        if (b % 8 == 7)
            for (auto* stage : stages)
                stage->reset();
    }
    countAllocations = false;

    EXPECT_EQ (allocationCount.load(), 0);
    // The chain must also produce no NaN or infinity.
    EXPECT_TRUE (effecttest::allFinite (buffer));
}

#include "dsp/StepEffectBlockSupport.h"

// The step-effect and grid-voice blocks: settings, processing (blocks of varying length) and
// reset allocate nothing once prepared.
TEST (EffectAllocation, StepEffectBlocksAllocateNothing)
{
    for (const auto& e : stepeffects::all())
    {
        auto p = e.make();
        p->prepare ({ 48000.0, 512, 2 });
        auto buffer = effecttest::makeSignal (effecttest::Signal::noise, 512 * 8, 48000.0);
        juce::dsp::AudioBlock<float> all (buffer);

        // The count is zeroed for each effect, so every name reports only its own allocations;
        // make and prepare stay outside counting.
        allocationCount = 0;
        countAllocations = true;
        for (int b = 0; b < 8; ++b)
        {
            e.settings (*p);
            // Even blocks are 512 samples and odd blocks 301, so both the prepared length and a
            // shorter block run; the eight blocks use 4 * 512 + 4 * 301 of the 4096 samples.
            auto sub = all.getSubBlock ((size_t) b * 512, (size_t) (b % 2 == 0 ? 512 : 301));
            p->process (juce::dsp::ProcessContextReplacing<float> (sub));
        }
        // The single reset after the loop is still counted.
        p->reset();
        countAllocations = false;
        EXPECT_EQ (allocationCount.load(), 0) << e.name;
    }
}
