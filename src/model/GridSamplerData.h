#pragma once

#include "model/SamplerFxData.h"
#include "model/VxRelaxedFloat.h"

/** Settings of one LFO of a grid track ("G_" + track + "_B_" / "_C_" + letter). The comment
    after each field is its setting letter. */
struct LfoSettings
{
    bool on = false;          // a
    int32_t waveform = 0;     // b
    bool sync = false;        // c
    int32_t syncType = 0;     // d: 0 normal, 1 triplet, 2 dotted
    bool bipolar = false;     // e
    bool invert = false;      // f
    bool exponential = false; // g
    bool saturate = false;    // h
    int32_t syncedRate = 8;   // j: 0..13
    float freeRate = 0.3f;    // i
    float phase = 0.0f;       // k
    float offset = 0.5f;      // l
    float smooth = 0.0f;      // m
    float level = 1.0f;       // n
    VxRelaxedFloat displayPhase { 0.0f }; // written by the LFO engine, polled by the panel
};

/** A 2D LFO ("_D_" / "_E_"). */
struct TdLfoSettings
{
    bool on = false;         // a
    int32_t figure = 0;      // b
    bool sync = false;       // c
    int32_t syncType = 0;    // d
    int32_t syncedRate = 8;  // f
    float freeRate = 0.3f;   // e
    float shape = 0.0f;      // g
    float size = 1.0f;       // h
    VxRelaxedFloat displayX { 0.0f }; // written by the 2D LFO engine, polled by the panel
    VxRelaxedFloat displayY { 0.0f };
};

/** A sample-and-hold source ("_F_" / "_G_"). */
struct SahSettings
{
    bool on = false;         // a
    bool sync = false;       // b
    int32_t syncType = 0;    // c
    bool bipolar = false;    // d
    bool glide = false;      // e
    int32_t syncedRate = 8;  // g
    float freeRate = 0.3f;   // f
    float smooth = 0.0f;     // h
    float level = 1.0f;      // i
    float reserved = 0.0f;
    VxRelaxedFloat displayPhase { 0.0f }; // step marker, written by the sample-and-hold engine
    VxRelaxedFloat displayValue { 0.0f }; // held value, polled by the panel
};

/** An envelope ("_H_" / "_I_"). */
struct EnvSettings
{
    bool on = false;         // a
    float attack = 0.0f;     // b
    float hold = 0.0f;       // c
    float decay = 0.5f;      // d
    /** For the panel, written by the envelope engine once per block: the stage (0 attack,
        1 hold, 2 decay) plus the progress through it, -1 while silent; and the present level. */
    std::atomic<float> displayPhase { -1.0f };
    std::atomic<float> displayLevel { 0.0f };
};

/** Sampler settings of one grid track ("A_" + track letter names), its effect chain
    ("X_" names) and its eight modulators ("G_" names). */
struct GridSamplerData
{
    GridSamplerData() = default;

    float sampleStart = 0.0f;   // "F_" + L + "_a"
    float sampleEnd = 1.0f;     // "F_" + L + "_b"; kept >= sampleStart

    MyParam<float> tune { 0.0f };        // e
    MyParam<float> fineTune { 0.0f };    // f
    MyParam<float> trigDelay { 0.0f };   // g
    MyParam<float> startPos { 0.0f };    // x
    int32_t filterType = 0;              // j: 0 low-pass, 1 band-pass, 2 high-pass
    int32_t chokeGroup = 0;              // s

    /** Raised by the grid voice after it publishes new coefficients; the display clears it. */
    std::atomic<bool> filterCurveChanged { false };
    std::array<float, 6> filterCurveCoeffs { 0.4012064f, 0.8024128f, 0.4012064f, 0.78505343f, -0.18022783f, 0.0f };

    MyParam<float> cutoff { 1.0f };          // h
    MyParam<float> resonance { 0.0f };       // i
    MyParam<float> filterDrive { 0.0f };     // q
    MyParam<float> randomPan { 0.0f };       // r
    MyParam<float> pan { 0.5f };             // o
    MyParam<float> volume { 0.5f };          // p
    MyParam<float> attack { 0.0f };          // k
    MyParam<float> hold { 0.7f };            // l
    MyParam<float> decay { 0.3f };           // m
    MyParam<float> velocityAmount { 0.0f };  // n
    bool filterDriveOn = false;              // v
    bool reverse = false;                    // t
    bool phaseInvert = false;                // u

    SamplerFxData fx;

    std::array<LfoSettings, 2> lfos;     // B, C
    std::array<TdLfoSettings, 2> lfos2d; // D, E
    std::array<SahSettings, 2> sahs;     // F, G
    std::array<EnvSettings, 2> envs;     // H, I

    JUCE_DECLARE_NON_COPYABLE (GridSamplerData)
};
