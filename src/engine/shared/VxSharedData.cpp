/*
 * Builds the shared curve tables once. The constructor gives each of the 29 curves a point count,
 * an input range and a formula, initialises each lookup table from its formula, and copies the
 * synced-rate captions. The helpers in the unnamed namespace supply shapes that several formulas
 * reuse, mostly computed in double and returned as float. getSyncedRateText adds a suffix
 * according to the rate type.
 */
#include "engine/shared/VxSharedData.h"

#include "dsp/VxCurves.h"

#include <cmath>
#include <functional>

namespace
{
    using namespace vx::curves;
    constexpr double inv299 = oneOver299;
    constexpr double inv599 = oneOver599;
    constexpr double ln1100 = 7.0030654587864625;
    constexpr float fallScale = 1.0260439f;   // 1 / (1 - 2^-5.3)
    constexpr float riseScale = 0.026043955f; // 1 / (2^5.3 - 1)
    constexpr float pi = 3.1415927f;
    constexpr float twoPi = 6.2831855f;

    /** (base^x - 1) / (base - 1) in double, handed back as float. */
    float normalisedPower (float x, double lnBase, double invBaseMinusOne) noexcept
    {
        return (float) vx::curves::normalisedPower ((double) x, lnBase, invBaseMinusOne);
    }

    float logScaledLin (float x) noexcept
    {
        return (float) pow20Curve ((double) x);
    }

    // Returns zero below the floor and 1.429 x up to 0.7 (about 1.0 there), then rises from 1 with
    // upperSlope. With upperSlope 3.3333333 and x = 1 it gives 1 + 0.3 * 3.33, about 2.
    float levelCurve (float x, float floor, float upperSlope) noexcept
    {
        if (x < floor)
            return 0.0f;
        if (x <= 0.7f)
            return 1.429f * x;
        return 1.0f + (x - 0.7f) * upperSlope;
    }

    float raisedCosine (float x, double phaseOffset) noexcept
    {
        // Computes (1 + cos((10x - offset) pi)) / 2. With offset 1 it rises from 0 at x = 0 to 1
        // at x = 0.1.
        return (float) ((1.0 + std::cos ((double) (((float) (10.0 * x) - (float) phaseOffset) * pi))) * 0.5);
    }

    float bellPower (float x, float exponent) noexcept
    {
        // Computes ((1 - cos 2 pi x) / 2) to the given exponent: 0 at both ends and 1 at x = 0.5.
        // An exponent above 1 narrows the bell, and one below 1 widens it.
        const double c = std::cos ((double) (twoPi * x));
        return std::pow ((float) ((1.0 - c) * 0.5), exponent);
    }

    struct CurveDef
    {
        int points;
        float min, max;
        std::function<float (float)> formula;
    };

    const char* const syncedRateCaptions[SharedTable::numSyncedRates] {
        "128/1", "64/1", "32/1", "16/1", "8/1", "4/1", "2/1", "1/1",
        "1/2", "1/4", "1/8", "1/16", "1/32", "1/64"
    };
}

SharedTable::SharedTable()
{
    // Each entry holds a point count, an input min and max, and a formula. The position in this
    // list is the index lookup takes, so the header's Curve values depend on this order.
    const CurveDef defs[numTables] {
        /*  0 */ { 128, 0.0f, 1.0f, [] (float x) { return 0.01f + 19.99f * normalisedPower (x, ln300, inv299); } },
        /*  1 */ { 128, 0.0f, 1.0f, [] (float x) { return 0.01f + 9.99f * normalisedPower (x, ln300, inv299); } },
        /*  2 */ { 128, 0.0f, 1.0f, [] (float x) { return 0.01f + 63.99f * normalisedPower (x, ln300, inv299); } },
        /*  3 */ { 128, 0.0f, 1.0f, [] (float x) { return 0.0001f + 0.4999f * normalisedPower (x, ln600, inv599); } },
        /*  4 */ { 128, 0.0f, 1.0f, [] (float x) { return 0.005f + 0.995f * normalisedPower (x, ln600, inv599); } },
        /*  5 */ { 128, 0.0f, 1.0f, [] (float x) { return 1.0f - x; } },
        /*  6 */ { 128, 0.0f, 1.0f, [] (float x) { return 1.0f - fallScale * (1.0f - std::pow (2.0f, -5.3f * x)); } },
        /*  7 */ { 128, 0.0f, 1.0f, [] (float x) { return 1.0f - riseScale * (std::pow (2.0f, 5.3f * x) - 1.0f); } },
        /*  8 */ { 128, 0.0f, 1.0f, [] (float x) { return x; } },
        /*  9 */ { 128, 0.0f, 1.0f, [] (float x) { return riseScale * (std::pow (2.0f, 5.3f * x) - 1.0f); } },
        /* 10 */ { 128, 0.0f, 1.0f, [] (float x) { return fallScale * (1.0f - std::pow (2.0f, -5.3f * x)); } },
        /* 11 */ { 128, -1.0f, 1.0f, [] (float x)
                   {
                       // Positive inputs give (1 + x²) / 2 and negative ones (1 - x²) / 2, so -1,
                       // 0 and 1 map to 0, 0.5 and 1.
                       const double sq = (double) (x * x);
                       return (float) (x >= 0.0f ? (1.0 + sq) * 0.5 : (1.0 - sq) * 0.5);
                   } },
        /* 12 */ { 128, 0.0f, 1.0f, [] (float x) { return std::sqrt (x); } },
        /* 13 */ { 128, 0.0f, 1.0f, [] (float x)
                   {
                       // The output is about 1.33 at x = 0, falls to 0.67 at x = 0.5 and returns
                       // to about 1.33 at x = 1; both branches meet at 0.67 when t = 1.
                       const float t = 2.0f * x;
                       return x < 0.5f ? 0.67f + (1.99f / 3.0f) * (1.0f - t * t * t)
                                       : 0.67f + (1.99f / 3.0f) * (t - 1.0f) * (t - 1.0f) * (t - 1.0f);
                   } },
        /* 14 */ { 128, 0.0f, 1.0f, [] (float x) { return std::pow (x, 1.8f); } },
        /* 15 */ { 128, 0.0f, 1.0f, [] (float x) { return x * x * (3.0f - 2.0f * x); } },
        /* 16 */ { 128, 0.0f, 1.0f, [] (float x) { return normalisedPower (x, ln300, inv299); } },
        /* 17 */ { 128, 0.0f, 1.0f, [] (float x) { return logScaledLin (x); } },
        /* 18 */ { 128, 0.0f, 1.0f, [] (float x) { return 0.005f + 0.375f * normalisedPower (x, ln6, 0.2); } },
        /* 19 */ { 128, 0.0f, 1.0f, [] (float x)
                   {
                       // Gain to decibels and back with a -100 dB floor.
                       const float gain = levelCurve (x, 0.0001f, 3.3333333f);
                       // Gains at or below 0.00001 reach the -100 dB floor and come back as
                       // exactly 0.
                       return juce::Decibels::decibelsToGain (juce::Decibels::gainToDecibels (gain, -100.0f), -100.0f);
                   } },
        /* 20 */ { 256, 0.0f, 1.0f, [] (float x) { return (float) std::exp (ln1100 * (double) x + ln20); } },
        /* 21 */ { 128, 0.0f, 1.0f, [] (float x)
                   {
                       // At x = 1 the two terms give 3 - 2 = 1, which the clamp holds at 0.99998.
                       const float y = 3.0f * std::pow (x, 1.27f) - 2.0f * std::pow (x, 1.98f);
                       return std::max (std::min (y, 0.99998f), 0.0f);
                   } },
        /* 22 */ { 256, 0.0f, 1.0f, [] (float x)
                   {
                       // The output rises over the first tenth as a half cosine, then stays at 1
                       // until 0.9.
                       if (x < 0.1f)
                           return raisedCosine (x, 1.0);
                       if (x < 0.9f)
                           return 1.0f;
                       return raisedCosine (x, 1.6666666);
                   } },
        /* 23 */ { 256, 0.0f, 1.0f, [] (float x)
                   {
                       if (x < 0.9f)
                           return 1.0f;
                       // Past 230/256 the value drops by 0.04 per 1/256 of input. x = 0.95 gives k
                       // = 13 and 0.48, and from k = 25 on the value stays at 0.
                       const int k = std::max (0, (int) (256.0f * x) - 230);
                       return std::max (0.0f, 1.0f - 0.04f * (float) k);
                   } },
        /* 24 */ { 256, 0.0f, 1.0f, [] (float x) { return bellPower (x, 1.9f); } },
        /* 25 */ { 256, 0.0f, 1.0f, [] (float x) { return bellPower (x, 0.19f); } },
        /* 26 */ { 128, 0.0f, 1.0f, [] (float x) { return std::pow (2.0f, std::floor (1.0f + 15.5f * x)); } },
        /* 27 */ { 128, 0.0f, 1.0f, [] (float x) { return 100.0f + 44000.0f * logScaledLin (x); } },
        /* 28 */ { 128, 0.0f, 1.0f, [] (float x) { return levelCurve (x, 0.001f, 3.31754f); } },
    };

    // Each table is filled here and only read afterwards.
    for (int i = 0; i < numTables; ++i)
        tables[(size_t) i].initialise (defs[i].formula, defs[i].min, defs[i].max, (size_t) defs[i].points);

    for (int i = 0; i < numSyncedRates; ++i)
        syncedRateTexts[(size_t) i] = syncedRateCaptions[i];
}

juce::String SharedTable::getSyncedRateText (int rateIndex, int rateType) const
{
    // An out-of-range index is clamped, and any rateType other than 1 or 2 returns the bare
    // caption; index 9 with type 1 gives "1/4T".
    auto text = syncedRateTexts[(size_t) juce::jlimit (0, numSyncedRates - 1, rateIndex)];
    if (rateType == 1)
        return text + "T";
    if (rateType == 2)
        return text + "D";
    return text;
}
