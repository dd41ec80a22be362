#pragma once

#include "dsp/CompMeter.h"
#include <cstdint>

/** Master chain settings (three-band EQ, compressor, clipper). Held once for step mode
    ("I_" host parameters) and once by the data model itself ("H_" tree names). All values are
    normalised 0..1 except the switches and `clipType`. */
struct MasterFX
{
    bool eqOn = false;
    float eqLowFreq = 0.5f;
    float eqLowGain = 0.5f;
    float eqMidFreq = 0.5f;
    float eqMidGain = 0.5f;
    float eqHighFreq = 0.5f;
    float eqHighGain = 0.5f;

    bool compOn = false;
    bool compAutoMakeup = false;
    float compThreshold = 0.8728f;
    float compRatio = 0.552f;
    float compAttack = 0.15f;
    float compRelease = 0.43f;
    float compOutGain = 0.5f;
    float compMix = 1.0f;

    bool clipOn = false;
    int32_t clipType = 0;
    float clipDrive = 0.0f;
    float clipLowpass = 0.5f;
    float clipMix = 1.0f;

    /** Master compressor meter: audio thread posts, the display takes (see CompMeter). The
        master compressor uses the meter of MasterData::masterFx in both modes. */
    CompMeter compMeter;
};

/** Send delay and send reverb settings: grid mode ("F_A_", "F_B_") and step mode
    ("F_C_", "F_D_" host parameters). */
struct SendFxSettings
{
    bool delaySync = true;
    int32_t delayClockType = 0;   // 0 normal, 1 triplet, 2 dotted
    bool delayPingPong = false;
    bool delayReverse = false;
    float delayTime = 0.5f;
    int32_t delaySyncTime = 5;
    float delayLrOffset = 0.5f;
    float delayFeedback = 5.0f / 12.0f;
    float delayHighpass = 0.0f;
    float delayLowpass = 1.0f;
    float delayModRate = 0.3f;
    float delayModDepth = 0.0f;
    float delayDrive = 0.0f;
    float delayDuckSens = 0.0f;
    float delayDuckRelease = 0.5f;

    float reverbPreDelay = 0.0f;
    float reverbDamp = 0.5f;
    float reverbDecay = 0.3f;
    float reverbHighpass = 0.0f;
    float reverbLowpass = 1.0f;
    float reverbModRate = 0.3f;
    float reverbModDepth = 0.0f;
    float reverbGain = 0.5f;
    float reverbDuckSens = 0.0f;
    float reverbDuckRelease = 0.5f;
};
