// A fixed grid render with sixteen tracks, every voice stage and all eight modulators of each
// track on (half of them switched on only after a while, so that their free-running phases
// carry over), against a fingerprint of the same render taken before the grid path was
// optimised. Optimisations must leave what a listener hears as it was.
#include "GridAllStagesOn.h"
#include "GridTestSupport.h"

#include <cstdlib>
#include <iostream>

using namespace gridtest;

namespace
{
constexpr int segmentBlocks = 10;
constexpr int numSegments = 24;
constexpr int switchOnBlock = 8 * segmentBlocks;

/** Per stretch of ten blocks and per channel: the sum of magnitudes, the peak and the sum. */
struct Segment
{
    double absSum[2];
    double peak[2];
    double sum[2];
};

/** Every modulator of every track on with a spread of its settings, routed to the voice's
    settings; the deterministic per-note sources only (no random pan, random directions or dither).
    Modulators in odd slots of even tracks, and in even slots of odd tracks, start off. */
void configureGoldenLoad (GridRig& rig)
{
    switchEveryGridStageOn (rig.md, *rig.engine);
    for (int t = 0; t < 16; ++t)
    {
        auto& r = rig.track (t);
        const auto startsOff = [t] (int slot) { return (slot + t) % 2 == 1; };
        for (int s = 0; s < 2; ++s)
        {
            const auto si = (size_t) s;
            const int k = 2 * t + s;
            auto& lfo = r.lfos[si];
            lfo.on = ! startsOff (s);
            lfo.waveform = k % 8;
            lfo.sync = k % 3 == 0;
            lfo.syncedRate = 6 + k % 6;
            lfo.freeRate = 0.2f + 0.02f * (float) k;
            lfo.bipolar = k % 2 == 0;
            lfo.invert = k % 5 == 1;
            lfo.exponential = k % 4 == 1;
            lfo.saturate = k % 4 == 2;
            lfo.phase = 0.1f * (float) (k % 4);
            lfo.offset = 0.4f + 0.05f * (float) (k % 4);
            lfo.smooth = k % 3 == 1 ? 0.3f : 0.0f;
            lfo.level = 0.6f + 0.1f * (float) (k % 4);

            auto& td = r.lfos2d[si];
            td.on = ! startsOff (s);
            td.figure = k % 6;
            td.sync = k % 3 == 1;
            td.syncedRate = 5 + k % 7;
            td.freeRate = 0.25f + 0.015f * (float) k;
            td.shape = k % 4 == 0 ? 0.0f : 0.25f * (float) (k % 4);
            td.size = 0.5f + 0.1f * (float) (k % 5);

            auto& sah = r.sahs[si];
            sah.on = ! startsOff (s);
            sah.sync = k % 2 == 1;
            sah.syncedRate = 8 + k % 5;
            sah.freeRate = 0.5f + 0.01f * (float) k;
            sah.bipolar = k % 3 == 0;
            sah.glide = k % 4 < 2;
            sah.smooth = k % 3 == 2 ? 0.2f : 0.0f;
            sah.level = 0.7f + 0.05f * (float) (k % 6);

            auto& env = r.envs[si];
            env.on = ! startsOff (s);
            env.attack = 0.05f * (float) (k % 5);
            env.hold = 0.1f * (float) (k % 3);
            env.decay = 0.2f + 0.1f * (float) (k % 6);
        }

        // Sources: 4 the alternating sign, 5..14 the bank's ten channels.
        const auto route = [] (MyParam<float>& p, int src1, float depth1, int src2, float depth2)
        {
            p.handleParamVals ("x1", (float) src1);
            p.handleParamVals ("x2", depth1);
            p.handleParamVals ("x3", (float) src2);
            p.handleParamVals ("x4", depth2);
        };
        route (r.cutoff, 5, 0.5f, 6, 0.3f);
        route (r.pan, 7, 0.6f, 4, 0.2f);
        route (r.volume, 14, 0.3f, 13, 0.2f);
        route (r.resonance, 8, 0.4f, 10, 0.3f);
        route (r.filterDrive, 11, 0.5f, 12, 0.4f);
        route (r.fineTune, 12, 0.3f, 9, 0.2f);
        route (r.fx.ringFreq, 9, 0.4f, 5, 0.3f);
        route (r.fx.ringMix, 10, 0.3f, 0, 0.0f);
        route (r.fx.lofiRate, 6, 0.4f, 0, 0.0f);
        route (r.fx.sendDelay, 13, 0.3f, 0, 0.0f);
        r.fx.lofiType = 1;

        rig.pattern().trackDirection[(size_t) t] = t % 4;
        rig.voice (t).getModEngine().sah1.setRandomSeed (1000 + 2 * t);
        rig.voice (t).getModEngine().sah2.setRandomSeed (1001 + 2 * t);
    }
    rig.md.gridSeqData.patternDataChanged = true;
}

void switchEveryModulatorOn (GridRig& rig)
{
    for (int t = 0; t < 16; ++t)
    {
        auto& r = rig.track (t);
        for (size_t s = 0; s < 2; ++s)
            r.lfos[s].on = r.lfos2d[s].on = r.sahs[s].on = r.envs[s].on = true;
    }
}

std::array<Segment, numSegments> renderGolden()
{
    GridRig rig;
    configureGoldenLoad (rig);
    std::array<Segment, numSegments> segments {};
    for (int b = 0; b < numSegments * segmentBlocks; ++b)
    {
        if (b == switchOnBlock)
            switchEveryModulatorOn (rig);
        rig.block();
        auto& seg = segments[(size_t) (b / segmentBlocks)];
        for (int c = 0; c < 2; ++c)
        {
            const float* x = rig.out.getReadPointer (c);
            for (int i = 0; i < blockSize; ++i)
            {
                seg.absSum[c] += std::abs ((double) x[i]);
                seg.peak[c] = std::max (seg.peak[c], std::abs ((double) x[i]));
                seg.sum[c] += (double) x[i];
            }
        }
    }
    return segments;
}

// Taken from the render before the grid voice, its modulation bank and its blocks were
// optimised: { |L|, |R| sums, L, R peaks, L, R sums } per ten blocks.
constexpr double golden[numSegments][6] = {
    { 3508.760321, 3605.426294, 9.575688362, 10.60707664, 772.6199288, 869.4425204 },
    { 213.8413643, 199.3754614, 0.5048613548, 0.4234428704, 109.8239759, 95.17509131 },
    { 359.8606127, 365.6915914, 0.8932131529, 0.8374693394, 54.28723384, 81.44959807 },
    { 1965.849699, 1937.215061, 2.448318005, 2.433928728, -476.2264222, -474.8257941 },
    { 4217.81809, 4217.236227, 7.261316776, 7.326407433, -246.5263187, -214.3817235 },
    { 2590.180999, 2558.55149, 3.244156837, 3.400378942, 749.1245781, 753.1743871 },
    { 903.547752, 912.6706696, 2.010725498, 2.015123844, -155.3771086, -167.1627112 },
    { 3862.946572, 3879.797395, 8.6270895, 8.594262123, -81.14377799, -194.8751493 },
    { 1710.668082, 1652.193127, 6.136176109, 5.863105297, -121.9559483, -37.07049197 },
    { 698.311303, 700.9674427, 2.026585817, 2.130438089, 410.6582646, 417.7223982 },
    { 3621.428724, 3585.319546, 5.214319706, 5.147823811, -874.8942752, -890.3110613 },
    { 4827.426692, 4785.638522, 6.616621494, 6.580821037, 62.82244293, 61.20255394 },
    { 1869.900017, 1889.599875, 3.448524475, 3.473080158, 473.5884641, 496.3920898 },
    { 1366.443305, 1374.958928, 2.269231081, 2.233930111, -380.8786436, -368.9146936 },
    { 4164.124296, 4169.215957, 9.847557068, 9.812886238, 37.85258889, -81.40269202 },
    { 2306.581817, 2297.900183, 7.935599327, 7.563673496, 58.08483777, 169.4780243 },
    { 1681.463284, 1685.583047, 2.635394335, 2.708828211, 604.9018451, 590.7922675 },
    { 2956.762419, 2957.383118, 3.593745708, 3.580273628, -199.0609681, -223.4704453 },
    { 3170.013189, 3132.294405, 6.56947279, 6.54076004, -79.34628275, -111.0958042 },
    { 1591.031016, 1619.50481, 2.199808836, 2.170361042, 310.546096, 352.5334556 },
    { 3227.728782, 3220.788187, 5.422742844, 5.372741699, -429.5128815, -392.7577843 },
    { 2501.573358, 2498.915649, 6.718290806, 6.6788311, 522.7270253, 429.9103397 },
    { 1697.016919, 1679.008639, 7.023992062, 6.930720329, -314.90394, -293.695158 },
    { 1908.36031, 1924.746249, 4.13273859, 4.168601036, 16.16483142, 55.23834408 },
};
} // namespace

TEST (GridGoldenRender, SixteenTracksWithEveryStageAndModulatorOnSoundAsBefore)
{
    const auto segments = renderGolden();

    if (std::getenv ("VX_PRINT_GRID_GOLDEN") != nullptr)
    {
        std::cout.precision (10);
        for (const auto& s : segments)
            std::cout << "    { " << s.absSum[0] << ", " << s.absSum[1] << ", " << s.peak[0] << ", " << s.peak[1] << ", "
                      << s.sum[0] << ", " << s.sum[1] << " },\n";
    }

    for (int k = 0; k < numSegments; ++k)
    {
        const auto& s = segments[(size_t) k];
        const auto* g = golden[k];
        for (int c = 0; c < 2; ++c)
        {
            // Far below anything audible, above the rounding a reordered sum may bring.
            const double scale = std::max (1.0, g[c]);
            EXPECT_NEAR (s.absSum[c], g[c], 1.0e-4 * scale) << "segment " << k << " channel " << c;
            EXPECT_NEAR (s.peak[c], g[2 + c], 1.0e-5 * std::max (1.0, g[2 + c])) << "segment " << k << " channel " << c;
            EXPECT_NEAR (s.sum[c], g[4 + c], 1.0e-4 * scale) << "segment " << k << " channel " << c;
        }
        EXPECT_GT (s.absSum[0] + s.absSum[1], 1.0) << "segment " << k;
    }
}
