// What a step voice does to its slice, measured on synthetic slots: a constant 0.5 (slot 1)
// shows every gain stage directly, a 6 kHz tone (slot 2) shows the filter.
#include "EngineTestSupport.h"
#include "dsp/SinDrive.h"
#include "engine/shared/VxSharedData.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace enginetest;

namespace
{
constexpr int constantSlot = 1;
constexpr int toneSlot = 2;
constexpr float constantLevel = 0.5f;
constexpr int constantFrames = 48000;

/** The design's time curve of attack, hold and decay: 0 at x = 0, 1 at x = 1. */
double timeCurve (double x) { return (std::pow (64.0, x) - 1.0) / 63.0; }

/** Samples of a one-pole segment aimed 50 % past its end, from 0 to 1 or 1 to 0. */
double envelopeValueAfter (double samples, double segmentSamples, bool attack)
{
    const double third = std::pow (3.0, -samples / segmentSamples);
    return attack ? 1.5 * (1.0 - third) : 1.5 * third - 0.5;
}

struct VoiceRig : SamplerRig
{
    VoiceRig()
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < constantFrames; ++i)
                slotBufs[toneSlot].setSample (c, i, 0.5f * std::sin (juce::MathConstants<float>::twoPi * (float) i / 8.0f));
    }

    /** Step 0 plays `slot` from 0 to `end`; the envelope holds through the region unless set. */
    void slice (int slot, float end)
    {
        unitA().slices[0] = { slot, 0.0f, end, 0.0f, 1.0f };
        unitA().attack = 0.0f;
        unitA().hold = 1.0f;
    }

    int lastNonZero() const
    {
        for (int k = (int) left.size() - 1; k >= 0; --k)
            if (left[(size_t) k] != 0.0f)
                return k;
        return -1;
    }
};

/** The unit-level curve that scales the sends. */
float unitLevelCurve (float volume)
{
    const juce::SharedResourcePointer<SharedTable> table;
    return table->tables[SharedTable::unitLevel].processSample (volume);
}

/** Twice the region in seconds at pitch 1: the span the envelope times scale with. */
float envelopeSpan (double regionLen) { return 2.0f * (float) regionLen * (float) (1.0 / sampleRate); }
} // namespace

TEST (StepVoiceRender, AttackHoldAndDecayFollowTheirTimeCurves)
{
    VoiceRig rig;
    rig.slice (constantSlot, 1.0f);
    rig.unitA().attack = 0.3f;
    rig.unitA().hold = 0.3f;
    rig.unitA().decay = 0.4f;
    rig.play (0, {}, 20480);

    const double regionLen = constantFrames - 1;
    const double S = envelopeSpan (regionLen);
    const double attackSamples = (timeCurve (0.3) * (S - 0.006) + 0.006) * 0.5 * sampleRate;
    const int holdSamples = (int) (timeCurve (std::pow (0.3, 0.9)) * S * sampleRate);
    const double decaySamples = (timeCurve (0.4) * (S - 0.005) + 0.005) * sampleRate;
    ASSERT_GT (attackSamples, 1000.0);

    // Attack: the one-pole rise, full level after its time.
    for (double frac : { 0.25, 0.5, 0.9 })
    {
        const int k = (int) (frac * attackSamples);
        EXPECT_NEAR (rig.left[(size_t) k], constantLevel * envelopeValueAfter (k + 1, attackSamples, true), 2e-3) << k;
        EXPECT_NEAR (rig.right[(size_t) k], rig.left[(size_t) k], 1e-6);
    }
    int firstFull = -1, fullCount = 0;
    for (size_t k = 0; k < rig.left.size(); ++k)
        if (std::abs (rig.left[k] - constantLevel) < 1e-4f)
        {
            if (firstFull < 0)
                firstFull = (int) k;
            ++fullCount;
        }
    EXPECT_NEAR (firstFull, attackSamples - 1.0, 2.0);
    // Hold: full level for the hold count, then the decay.
    EXPECT_NEAR (fullCount, holdSamples + 1, 3);
    const int decayStart = firstFull + holdSamples + 1;
    for (double frac : { 0.25, 0.5, 0.9 })
    {
        const int j = (int) (frac * decaySamples);
        EXPECT_NEAR (rig.left[(size_t) (decayStart + j)], constantLevel * envelopeValueAfter (j + 1, decaySamples, false), 2e-3) << j;
    }
    // The decay ends the voice where its curve crosses zero.
    EXPECT_NEAR (rig.lastNonZero(), decayStart + decaySamples, 4.0);
    EXPECT_FALSE (rig.voice (0).isVoiceActive());
}

TEST (StepVoiceRender, ZeroAttackStillRisesOverThreeMilliseconds)
{
    VoiceRig rig;
    rig.slice (constantSlot, 0.25f);
    rig.play (0, {}, 1024);
    // 0.006 s x 0.5 at the shortest setting.
    const double attackSamples = 0.003 * sampleRate;
    EXPECT_NEAR (rig.left[10], constantLevel * envelopeValueAfter (11, attackSamples, true), 5e-3);
    EXPECT_NEAR (rig.left[(size_t) (attackSamples / 2)], constantLevel * envelopeValueAfter (attackSamples / 2 + 1, attackSamples, true), 5e-3);
    EXPECT_NEAR (rig.left[(size_t) attackSamples + 2], constantLevel, 1e-4);
}

TEST (StepVoiceRender, EndFadeStartsAtNinetyPercentAndClosesBeforeTheRegionEnd)
{
    VoiceRig rig;
    rig.slice (constantSlot, 0.25f);
    rig.play (0, {}, 12800);
    const double regionLen = 0.25 * (constantFrames - 1);
    const auto at = [&] (double x) { return rig.left[(size_t) (x * regionLen)]; };

    EXPECT_NEAR (at (0.5), constantLevel, 1e-4);
    EXPECT_NEAR (at (0.85), constantLevel, 1e-4);
    EXPECT_NEAR (at (0.899), constantLevel, 1e-4);
    EXPECT_NEAR (at (0.95), 0.5f * constantLevel, 0.05f);
    EXPECT_LT (at (0.99), 0.15f * constantLevel);
    EXPECT_LT (at (0.998), 0.03f * constantLevel); // the curve's last table step

    for (auto k = (size_t) (0.9 * regionLen); k < (size_t) regionLen; ++k)
        ASSERT_LE (rig.left[k], rig.left[k - 1] + 1e-6f) << "the fade only falls: " << k;
    for (auto k = (size_t) regionLen; k < rig.left.size(); ++k)
        ASSERT_EQ (rig.left[k], 0.0f);
    EXPECT_FALSE (rig.voice (0).isVoiceActive());
}

TEST (StepVoiceRender, FilterTakesANewCutoffOnlyAtItsThirtyTwoSampleRefresh)
{
    VoiceRig rig;
    rig.slice (toneSlot, 1.0f);
    // Sub-blocks of 100 samples: refreshes fall at 0, 32, 64 ... 288, 320 of the voice, so a
    // cutoff set before the sub-block at 300 arrives at 320.
    constexpr int chunk = 100;
    rig.play (0, {}, 3 * chunk, chunk);
    rig.unitA().cutoffBase = 0.0f;
    juce::MidiBuffer none;
    rig.run (none, 3 * chunk, chunk);

    // Peak-to-peak change over half a period of the 6 kHz tone in the 8 samples from k.
    const auto swing = [&] (int k)
    {
        float m = 0.0f;
        for (int j = k; j < k + 8; ++j)
            m = std::max (m, std::abs (rig.left[(size_t) j] - rig.left[(size_t) j - 4]));
        return m;
    };
    for (int k = 160; k <= 312; k += 8)
        EXPECT_GT (swing (k), 0.8f) << "the tone passes the open filter at " << k;
    for (int k = 328; k < 590; k += 8)
        EXPECT_LT (swing (k), 0.1f) << "closed from the refresh at 320 on: " << k;
}

TEST (StepVoiceRender, ResonanceGlidesOneStepPerFilterRefresh)
{
    // The 6 kHz tone at the cutoff: the low-pass gain there follows the resonance. The
    // resonance smoother (0.3 ms, 14 steps at 48 kHz) advances once per 32-sample refresh, so
    // a change set before the sub-block at 300 starts at 320 and takes 14 refreshes.
    const float cutoffAt6k = (float) (std::log (6000.0 / 20.0) / std::log (22000.0 / 20.0));
    const auto amplitude = [] (const std::vector<float>& x, int k)
    {
        float m = 0.0f;
        for (int j = k; j < k + 8; ++j)
            m = std::max (m, std::abs (x[(size_t) j]));
        return m;
    };
    constexpr int chunk = 100;

    VoiceRig steady;
    steady.slice (toneSlot, 1.0f);
    steady.unitA().cutoffBase = cutoffAt6k;
    steady.unitA().resonance = 0.8f;
    steady.play (0, {}, 10 * chunk, chunk);
    const float resonant = amplitude (steady.left, 900);

    VoiceRig rig;
    rig.slice (toneSlot, 1.0f);
    rig.unitA().cutoffBase = cutoffAt6k;
    rig.play (0, {}, 3 * chunk, chunk);
    rig.unitA().resonance = 0.8f;
    juce::MidiBuffer none;
    rig.run (none, 7 * chunk, chunk);
    const float flat = amplitude (rig.left, 292);
    ASSERT_GT (resonant, 1.5f * flat) << "the resonance raises the level at the cutoff";

    EXPECT_NEAR (amplitude (rig.left, 312), flat, 0.01f * flat) << "nothing changes before the refresh at 320";
    // A staircase: each refresh raises the level, none comes between two refreshes.
    for (int m = 0; m < 8; ++m)
    {
        const int refresh = 320 + 32 * m;
        EXPECT_NEAR (amplitude (rig.left, refresh + 8), amplitude (rig.left, refresh + 24), 0.01f * amplitude (rig.left, refresh + 8)) << m;
        EXPECT_GT (amplitude (rig.left, refresh + 40), 1.02f * amplitude (rig.left, refresh + 8)) << m;
    }
    EXPECT_LT (amplitude (rig.left, 320 + 9 * 32 + 8), 0.5f * resonant) << "still gliding after ten refreshes";
    EXPECT_NEAR (amplitude (rig.left, 850), resonant, 0.01f * resonant) << "complete after fourteen";
}

TEST (StepVoiceRender, PanUsesTheBalancedLawOnEachChannel)
{
    struct Case { int panCtrl; float panBase; float left, right; };
    const Case cases[] = {
        { -1, 0.5f, 1.0f, 1.0f },   // centre: both at full
        { 0, 0.5f, 1.0f, 0.0f },    // controller 0: hard left
        { 100, 0.5f, 0.0f, 1.0f },  // controller 100: hard right
        { 75, 0.5f, 0.5f, 1.0f },   // right of centre: the left side falls linearly
        { -1, 0.25f, 1.0f, 0.5f },  // the unit's base pan, left of centre
        { 25, 1.0f, 1.0f, 0.5f },   // a step's controller overrides the base
    };
    for (const auto& c : cases)
    {
        VoiceRig rig;
        rig.slice (constantSlot, 0.25f);
        rig.unitA().panBase = c.panBase;
        std::map<int, int> ctrls;
        if (c.panCtrl >= 0)
            ctrls[7] = c.panCtrl;
        rig.play (0, ctrls, 1024);
        // Applied at the trigger, without a glide.
        for (int k : { 300, 1000 })
        {
            EXPECT_NEAR (rig.left[(size_t) k], constantLevel * c.left, 2e-4f) << c.panCtrl << " " << c.panBase;
            EXPECT_NEAR (rig.right[(size_t) k], constantLevel * c.right, 2e-4f) << c.panCtrl << " " << c.panBase;
        }
    }
}

TEST (StepVoiceRender, DriveShapesEachChannelAfterThePan)
{
    struct Case { float drive; int panCtrl; };
    const Case cases[] = { { 0.25f, 50 }, { 1.0f, 50 }, { 1.0f, 75 }, { 0.6f, 0 } };
    for (const auto& c : cases)
    {
        VoiceRig rig;
        rig.slice (constantSlot, 0.25f);
        rig.unitA().filterDrive = c.drive;
        rig.play (0, { { 7, c.panCtrl } }, 1024);
        const float amount = 20.0f * c.drive * std::sqrt (c.drive) + 1.0f;
        const float n = (float) c.panCtrl / 100.0f;
        const float panL = 2.0f * std::min (0.5f, 1.0f - n), panR = 2.0f * std::min (0.5f, n);
        EXPECT_NEAR (rig.left[800], SinDrive::processSample (constantLevel * panL, amount), 1e-4f) << c.drive << " " << c.panCtrl;
        EXPECT_NEAR (rig.right[800], SinDrive::processSample (constantLevel * panR, amount), 1e-4f) << c.drive << " " << c.panCtrl;
        EXPECT_GT (std::abs (rig.left[800] - constantLevel * panL), 0.01f) << "the drive changes the level";
    }

    VoiceRig clean;
    clean.slice (constantSlot, 0.25f);
    clean.play (0, {}, 1024);
    EXPECT_NEAR (clean.left[800], constantLevel, 1e-5f) << "drive 0 leaves the signal alone";
}

TEST (StepVoiceRender, RollRepeatsOpenAndCloseWithTheRaisedCosineWindow)
{
    VoiceRig rig;
    rig.slice (constantSlot, 0.5f);
    rig.play (0, { { 4, 3 }, { 5, 1 } }, 24576); // three rolls, flat
    const int region = (int) (0.5 * (constantFrames - 1));
    const int repeat = (int) ((float) region / 4.0f);
    const auto window = [] (double x) { return std::pow (0.5 * (1.0 - std::cos (juce::MathConstants<double>::twoPi * x)), 0.19); };
    for (int r : { 1, 2, 3 })
        for (double x : { 0.02, 0.1, 0.25, 0.5, 0.75, 0.9, 0.98 })
        {
            const int k = r * repeat + (int) (x * repeat);
            EXPECT_NEAR (rig.left[(size_t) k], constantLevel * window (x), 0.01) << "repeat " << r << " at " << x;
            EXPECT_NEAR (rig.right[(size_t) k], rig.left[(size_t) k], 1e-6f);
        }
    // Each repeat starts from silence: no end fade, no click.
    EXPECT_LT (rig.left[(size_t) 2 * repeat], 0.05f);
    EXPECT_EQ (rig.left[(size_t) 4 * repeat + 10], 0.0f);
}

TEST (StepVoiceRender, StepSendControllersJumpToTheirAmountScaledByTheUnitLevel)
{
    VoiceRig rig;
    rig.slice (constantSlot, 0.25f);
    rig.unitA().unitVolume = 0.35f; // curve 0.50015: the sends follow the unit's level
    rig.play (0, { { 11, 127 }, { 12, 64 }, { 7, 0 } }, 2048); // hard left
    const float unitCurve = unitLevelCurve (0.35f);
    EXPECT_NEAR (unitCurve, 0.50015f, 2e-3f);
    const float dly = std::pow (unitCurve, 1.1f), rvb = std::pow (unitCurve * 64.0f / 127.0f, 1.1f);
    for (int k : { 0, 1, 200, 1500 })
    {
        ASSERT_NE (rig.left[(size_t) k], 0.0f);
        EXPECT_NEAR (rig.sends[0][(size_t) k] / rig.left[(size_t) k], dly, 2e-3f) << k;
        EXPECT_NEAR (rig.sends[2][(size_t) k] / rig.left[(size_t) k], rvb, 2e-3f) << k;
    }
    for (size_t k = 0; k < rig.left.size(); ++k)
    {
        // Post-pan: the silent right side sends nothing.
        ASSERT_EQ (rig.right[k], 0.0f);
        ASSERT_EQ (rig.sends[1][k], 0.0f);
        ASSERT_EQ (rig.sends[3][k], 0.0f);
    }
}

TEST (StepVoiceRender, BaseSendsGlideInOverTwentyMillisecondsOnBothSides)
{
    VoiceRig rig;
    rig.slice (constantSlot, 0.25f);
    rig.unitA().sendDelayBase = 0.5f;
    rig.unitA().panBase = 0.75f; // right of centre: the sends carry the panned signal
    rig.play (0, {}, 2048);
    const float target = std::pow (0.5f * unitLevelCurve (rig.unitA().unitVolume), 1.1f);
    const int rampSamples = (int) std::floor (0.02 * sampleRate);
    for (int k : { 240, 480, 720 })
        for (int c = 0; c < 2; ++c)
        {
            const auto& out = c == 0 ? rig.left : rig.right;
            EXPECT_NEAR (rig.sends[(size_t) c][(size_t) k] / out[(size_t) k], target * (float) (k + 1) / (float) rampSamples, 2e-3f) << k;
        }
    for (int k : { rampSamples, 1500, 2000 })
    {
        EXPECT_NEAR (rig.sends[0][(size_t) k] / rig.left[(size_t) k], target, 1e-4f);
        EXPECT_NEAR (rig.sends[1][(size_t) k] / rig.right[(size_t) k], target, 1e-4f);
    }
    EXPECT_LT (rig.left[1000], rig.right[1000]);
    for (size_t k = 0; k < rig.left.size(); ++k)
        ASSERT_EQ (rig.sends[2][k], 0.0f) << "no reverb send";
}

namespace
{
/** A voice's render reduced to a few sums: any change of a frame, a gain or a filter refresh
    moves them. */
struct Fingerprint
{
    double energy[2];
    double moment[2];
};

struct VariantCase
{
    const char* name;
    bool roll, reverse, warp;
    Fingerprint want;
};

// Taken from the voice's straightforward one-loop form, before its loop was split by variant
// and its filter refresh moved to a pass of its own. Regenerate on purpose only, with
// VX_PRINT_GOLDEN=1.
const VariantCase variantCases[] = {
    { "plain",               false, false, false, { { 4.977213357644e+02, 4.906573263400e+02 }, { -7.465156675311e+04, -2.672649422447e+04 } } },
    { "shaped",              false, false, true,  { { 7.735990677416e+02, 1.478244901953e+03 }, { -3.408644761047e+05, -5.315628987455e+05 } } },
    { "reverse",             false, true,  false, { { 4.162083530039e+02, 5.362384148315e+02 }, { -1.481116316188e+05, -6.260358264711e+04 } } },
    { "reverse shaped",      false, true,  true,  { { 1.117570672410e+03, 5.657076125056e+02 }, { 1.993757701688e+05, -1.648805327119e+05 } } },
    { "roll",                true,  false, false, { { 4.797868930474e+02, 2.281008392227e+02 }, { 3.981373456299e+04, -4.099181913721e+04 } } },
    { "roll shaped",         true,  false, true,  { { 7.313341236076e+01, 3.948968044900e+02 }, { 3.861536747001e+04, 1.159261570038e+05 } } },
    { "roll reverse",        true,  true,  false, { { 5.077611588036e+02, 2.601335303489e+02 }, { 1.129553588785e+05, 1.059781691994e+04 } } },
    { "roll reverse shaped", true,  true,  true,  { { 4.983375088817e+02, 5.744649905102e+02 }, { -7.881493597192e+04, -1.939011192948e+05 } } },
};
} // namespace

TEST (StepVoiceRender, EveryPlaybackVariantRendersAsTheOneLoopFormDid)
{
    constexpr int noiseSlot = 3;
    for (const auto& c : variantCases)
    {
        VoiceRig rig;
        juce::Random rnd (7);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < constantFrames; ++i)
                rig.slotBufs[noiseSlot].setSample (ch, i, rnd.nextFloat() * 2.0f - 1.0f);
        rig.unitA().slices[2] = { noiseSlot, 0.1f, 0.3f, 0.0f, 1.0f };
        rig.unitA().reverseOn = c.reverse;
        rig.unitA().resonance = 0.6f;
        rig.unitA().cutoffBase = 0.8f;
        rig.unitA().decay = 0.7f;
        if (c.warp)
        {
            rig.unitA().lanes.D.on = true;
            rig.unitA().lanes.D.stepChoices[2] = 13;
            rig.unitA().lanes.D.stepValues[2] = 1.0f;
        }
        std::map<int, int> ctrls;
        if (c.roll)
            ctrls = { { 4, 3 }, { 5, 2 } };

        // Odd sub-blocks, and cutoff, resonance and tune moving while the voice plays.
        constexpr int chunk = 77;
        rig.play (2, ctrls, 20 * chunk, chunk);
        rig.unitA().cutoffBase = 0.3f;
        rig.unitA().resonance = 0.9f;
        rig.unitA().tuneBase = 5.0f;
        juce::MidiBuffer none;
        rig.run (none, 60 * chunk, chunk);

        Fingerprint got {};
        int audible = 0;
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto& x = ch == 0 ? rig.left : rig.right;
            for (size_t k = 0; k < x.size(); ++k)
            {
                got.energy[ch] += (double) x[k] * x[k];
                got.moment[ch] += (double) x[k] * (double) k;
                audible += std::abs (x[k]) > 0.01f ? 1 : 0;
            }
        }
        if (std::getenv ("VX_PRINT_GOLDEN") != nullptr)
            std::printf ("    { \"%s\", %d, %d, %d, { { %.12e, %.12e }, { %.12e, %.12e } } },\n", c.name, c.roll, c.reverse, c.warp,
                         got.energy[0], got.energy[1], got.moment[0], got.moment[1]);

        EXPECT_GT (audible, 1000) << c.name;
        for (int ch = 0; ch < 2; ++ch)
        {
            EXPECT_NEAR (got.energy[ch], c.want.energy[ch], 1.0e-9 * std::abs (c.want.energy[ch])) << c.name << " channel " << ch;
            EXPECT_NEAR (got.moment[ch], c.want.moment[ch], 1.0e-9 * std::abs (c.want.moment[ch]) + 1.0e-9) << c.name << " channel " << ch;
        }
    }
}
