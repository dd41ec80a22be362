/*
 * Times the unit and master effect stages using the dspbench helpers. Each benchmark builds a
 * Source, prepares one stage on stereoSpec, and points it at src.dryStore where the stage takes a
 * dry block. It then wraps the per-block work in a lambda that reapplies the stage's settings and
 * processes src.next(). warmUp runs that lambda 200 times, the timed loop repeats it, and report
 * records frames. Benchmarks with a mode argument replace the first element of the parameters with
 * state.range(0), so each DenseRange value becomes a separate run.
 */
#include <benchmark/benchmark.h>

#include "dsp/LofiFx.h"
#include "dsp/VxClip.h"
#include "dsp/VxCompressor.h"
#include "dsp/VxDryWetMixer.h"
#include "dsp/VxEq.h"
#include "dsp/VxOdDist.h"
#include "dsp/VxOverDrive.h"

#include "DspBenchSupport.h"

// The dynamics, EQ, lo-fi and drive blocks.

using namespace dspbench;

namespace
{
    // Settings used by the benchmarks: every stage doing real work.
    const TiltEq::Params tiltParams { 0.5f, 0.3f, 0.5f };
    // Each Params is read with std::get, and the benchmarks below copy it before changing any
    // element.
    const VxCompressorFxBase::Params compParams { 0.5f, 0.6f, 0.1f, 0.4f, 0.6f, 0.8f, true };
    // The first element is the one the mode benchmarks replace with state.range(0); the chain
    // benchmark uses the 0 written here.
    const LofiFx::Params lofiParams { 0, 0.6f, 0.5f, 0.8f, 0.7f, 0.2f, 0.7f };
    const VxOdDist::Params driveParams { 0, 0.3f, 0.5f, 0.8f };
    const EQ3::Params eqParams { 0.6f, 0.25f, 0.4f, 0.5f, 0.55f, 0.75f };
    const VxCompressorFxBase::Params masterCompParams { 0.6f, 0.4f, 0.15f, 0.43f, 0.5f, 1.0f, false };
    const ClipperFx::Params clipParams { 0, 0.3f, 0.8f, 1.0f };
}

static void BM_TiltEq (benchmark::State& state)
{
    Source src;
    TiltEq eq;
    eq.prepare (stereoSpec);
    // Because updateParams runs inside the lambda, its cost is timed in every block along with
    // process.
    auto block = [&] { eq.updateParams (tiltParams); eq.process (src.next()); };
    warmUp (block);
    for (auto _ : state)
    {
        block();
        benchmark::DoNotOptimize (src.work.getReadPointer (0));
    }
    report (state);
}
BENCHMARK (BM_TiltEq);

static void BM_CompressorFx (benchmark::State& state)
{
    Source src;
    CompMeter meter;
    CompressorFx comp (meter);
    comp.prepare (stereoSpec);
    // The stage's dry block points at src.dryStore, which is memory shared through Source rather
    // than owned by the stage.
    comp.setDryBlock (src.dryStore);
    auto block = [&] { comp.updateParams (compParams); comp.process (src.next()); };
    warmUp (block);
    for (auto _ : state)
    {
        block();
        benchmark::DoNotOptimize (src.work.getReadPointer (0));
    }
    report (state);
}
BENCHMARK (BM_CompressorFx);

static void BM_LofiFx (benchmark::State& state)
{
    Source src;
    LofiFx lofi;
    lofi.prepare (stereoSpec);
    lofi.setDryBlock (src.dryStore);
    auto params = lofiParams;
    // The local copy leaves lofiParams untouched. For example, argument 2 runs mode 2 with all
    // other settings taken from lofiParams.
    std::get<0> (params) = (int) state.range (0);
    auto block = [&] { lofi.updateParams (params); lofi.process (src.next()); };
    warmUp (block);
    for (auto _ : state)
    {
        block();
        benchmark::DoNotOptimize (src.work.getReadPointer (0));
    }
    report (state);
}
// DenseRange(0, 2) registers three separate runs, for modes 0, 1 and 2.
BENCHMARK (BM_LofiFx)->ArgName ("mode")->DenseRange (0, 2);

static void BM_VxOdDist (benchmark::State& state)
{
    Source src;
    VxOdDist drive;
    drive.prepare (stereoSpec);
    drive.setDryBlock (src.dryStore);
    auto params = driveParams;
    // Same per-run mode override as in BM_LofiFx.
    std::get<0> (params) = (int) state.range (0);
    auto block = [&] { drive.updateParams (params); drive.process (src.next()); };
    warmUp (block);
    for (auto _ : state)
    {
        block();
        benchmark::DoNotOptimize (src.work.getReadPointer (0));
    }
    report (state);
}
BENCHMARK (BM_VxOdDist)->ArgName ("mode")->DenseRange (0, 2);

static void BM_EQ3 (benchmark::State& state)
{
    Source src;
    EQ3 eq;
    eq.prepare (stereoSpec);
    auto block = [&] { eq.updateParams (eqParams); eq.process (src.next()); };
    warmUp (block);
    for (auto _ : state)
    {
        block();
        benchmark::DoNotOptimize (src.work.getReadPointer (0));
    }
    report (state);
}
BENCHMARK (BM_EQ3);

static void BM_MasterCompFx (benchmark::State& state)
{
    Source src;
    CompMeter meter;
    MasterCompFx comp (meter);
    comp.prepare (stereoSpec);
    comp.setDryBlock (src.dryStore);
    auto block = [&] { comp.updateParams (masterCompParams); comp.process (src.next()); };
    warmUp (block);
    for (auto _ : state)
    {
        block();
        benchmark::DoNotOptimize (src.work.getReadPointer (0));
    }
    report (state);
}
BENCHMARK (BM_MasterCompFx);

static void BM_ClipperFx (benchmark::State& state)
{
    Source src;
    ClipperFx clipper;
    clipper.prepare (stereoSpec);
    clipper.setDryBlock (src.dryStore);
    auto params = clipParams;
    // Same per-run mode override, here over four modes.
    std::get<0> (params) = (int) state.range (0);
    auto block = [&] { clipper.updateParams (params); clipper.process (src.next()); };
    warmUp (block);
    for (auto _ : state)
    {
        block();
        benchmark::DoNotOptimize (src.work.getReadPointer (0));
    }
    report (state);
}
// DenseRange(0, 3) registers four runs, for modes 0 to 3.
BENCHMARK (BM_ClipperFx)->ArgName ("mode")->DenseRange (0, 3);

static void BM_VxOverDrive (benchmark::State& state)
{
    Source src;
    VxOverDrive od;
    od.prepare (stereoSpec);
    // setDrive is called every block, matching how the other stages reapply their settings.
    auto block = [&] { od.setDrive (0.5f); od.process (src.next()); };
    warmUp (block);
    for (auto _ : state)
    {
        block();
        benchmark::DoNotOptimize (src.work.getReadPointer (0));
    }
    report (state);
}
BENCHMARK (BM_VxOverDrive);

static void BM_DryWetMixer (benchmark::State& state)
{
    Source src;
    VxDryWetMixer<float> mixer;
    // The mixing rule is set before prepare, and the dry block and wet proportion after it.
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
    mixer.prepare (stereoSpec);
    mixer.setDryBlock (src.dryStore);
    mixer.setWetMixProportion (0.6f);
    auto block = [&]
    {
        auto ctx = src.next();
        // Dry samples are pushed from the input block before the wet mix. Both blocks of a
        // replacing context are the same memory, so this order captures the dry signal before it
        // is overwritten.
        mixer.pushDrySamples (ctx.getInputBlock());
        mixer.mixWetSamples (ctx.getOutputBlock());
    };
    warmUp (block);
    for (auto _ : state)
    {
        block();
        benchmark::DoNotOptimize (src.work.getReadPointer (0));
    }
    report (state);
}
BENCHMARK (BM_DryWetMixer);

static void BM_VxClip (benchmark::State& state)
{
    Source src;
    VxClip clip;
    clip.prepare (stereoSpec);
    // setClipMode takes the argument directly, so the five runs cover modes 0 to 4.
    clip.setClipMode ((int) state.range (0));
    auto block = [&] { clip.process (src.next()); };
    warmUp (block);
    for (auto _ : state)
    {
        block();
        benchmark::DoNotOptimize (src.work.getReadPointer (0));
    }
    report (state);
}
BENCHMARK (BM_VxClip)->ArgName ("mode")->DenseRange (0, 4);

static void BM_VxSrr (benchmark::State& state)
{
    Source src;
    VxSrr srr;
    srr.prepare (stereoSpec);
    srr.setSrFactor (0.6f);
    srr.reset();
    auto block = [&] { srr.process (src.next()); };
    warmUp (block);
    for (auto _ : state)
    {
        block();
        benchmark::DoNotOptimize (src.work.getReadPointer (0));
    }
    report (state);
}
BENCHMARK (BM_VxSrr);

static void BM_VxBitCrusher (benchmark::State& state)
{
    Source src;
    VxBitCrusher crusher;
    // The quantize mode comes from the run argument and is set before prepare, along with the bit
    // factor; the quality factor is set after prepare.
    crusher.setQuantizeMode ((int) state.range (0));
    crusher.setBitFactor (0.5f);
    crusher.prepare (stereoSpec);
    crusher.setQualityFactor (0.8f);
    auto block = [&] { crusher.process (src.next()); };
    warmUp (block);
    for (auto _ : state)
    {
        block();
        benchmark::DoNotOptimize (src.work.getReadPointer (0));
    }
    report (state);
}
BENCHMARK (BM_VxBitCrusher)->ArgName ("mode")->DenseRange (0, 2);

static void BM_EmptyBlock (benchmark::State& state)
{
    // The fresh-input copy every benchmark here pays per block.
    Source src;
    for (auto _ : state)
    {
        // Only the input copy into src.work is timed, giving the baseline that every other
        // benchmark in this file also pays.
        src.next();
        benchmark::DoNotOptimize (src.work.getReadPointer (0));
    }
    report (state);
}
BENCHMARK (BM_EmptyBlock);

/** One unit chain (tilt EQ, compressor, lo-fi, drive) then the master chain (three-band EQ,
    master compressor, clipper), all switched on, in series on one stereo block. */
static void BM_UnitAndMasterChain (benchmark::State& state)
{
    Source src;
    CompMeter unitMeter, masterMeter;
    TiltEq tilt;
    CompressorFx comp (unitMeter);
    LofiFx lofi;
    VxOdDist drive;
    EQ3 eq;
    MasterCompFx masterComp (masterMeter);
    ClipperFx clipper;

    tilt.prepare (stereoSpec);
    comp.prepare (stereoSpec);
    lofi.prepare (stereoSpec);
    drive.prepare (stereoSpec);
    eq.prepare (stereoSpec);
    masterComp.prepare (stereoSpec);
    clipper.prepare (stereoSpec);
    // The five stages that blend dry and wet signals share src.dryStore; the tilt EQ and the
    // three-band EQ take no dry block.
    for (auto* s : { &comp.getMixer(), &lofi.getMixer(), &drive.getMixer(), &masterComp.getMixer(), &clipper.getMixer() })
        s->setDryBlock (src.dryStore);

    auto block = [&]
    {
        tilt.updateParams (tiltParams);
        comp.updateParams (compParams);
        lofi.updateParams (lofiParams);
        drive.updateParams (driveParams);
        eq.updateParams (eqParams);
        masterComp.updateParams (masterCompParams);
        clipper.updateParams (clipParams);

        // One context over src.work is passed to every stage, so each stage works in place on the
        // previous stage's output.
        const auto ctx = src.next();
        tilt.process (ctx);
        comp.process (ctx);
        lofi.process (ctx);
        drive.process (ctx);
        eq.process (ctx);
        masterComp.process (ctx);
        clipper.process (ctx);
    };
    // 200 untimed blocks run through the whole chain before timing starts.
    warmUp (block);
    for (auto _ : state)
    {
        block();
        benchmark::DoNotOptimize (src.work.getReadPointer (0));
    }
    report (state);
}
BENCHMARK (BM_UnitAndMasterChain);
