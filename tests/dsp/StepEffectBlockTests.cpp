/*
 * Runs every block from stepeffects::all() at five sample rates against silence, full-scale noise
 * and denormal input. Each case uses a fresh instance prepared for 512-sample stereo blocks, with
 * the entry's settings applied through runBlocks.
 */
#include <gtest/gtest.h>

#include "dsp/EffectTestSupport.h"
#include "dsp/StepEffectBlockSupport.h"

// Every block stays finite on silence, full-scale noise and denormal input, from 22.05 to
// 192 kHz, silence staying (near) silent.
TEST (StepEffectBlocks, FiniteOnEveryInputAtEveryRate)
{
    using effecttest::Signal;
    for (const auto& e : stepeffects::all())
        for (double rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
            for (auto kind : { Signal::silence, Signal::noise, Signal::denormal })
            {
                auto p = e.make();
                p->prepare ({ rate, 512, 2 });
                // Half a second of signal: (int) rate / 2 samples, for example 24000 at 48 kHz or
                // 96000 at 192 kHz.
                auto buffer = effecttest::makeSignal (kind, (int) rate / 2, rate);
                effecttest::runBlocks (*p, buffer, 512, [&] { e.settings (*p); });
                EXPECT_TRUE (effecttest::allFinite (buffer)) << e.name << " " << rate << " " << effecttest::signalName (kind);
                if (kind == Signal::silence)
                {
                    // Silence may leave tiny residue from smoothing or denormal handling, so the
                    // bound is 1e-6 rather than exact zero.
                    EXPECT_LT (effecttest::peak (buffer), 1.0e-6f) << e.name << " " << rate;
                }
            }
}
