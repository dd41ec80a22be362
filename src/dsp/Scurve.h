#pragma once

#include <juce_dsp/juce_dsp.h>

/** Bends a bipolar depth in [-1, 1] through one of seven fixed 128-point curves, keeping
    its sign, so that small depths act gently. Built once per owner on the message thread;
    the lookups allocate nothing and are safe on the audio thread. */
class Scurve
{
public:
    Scurve();

    float calcModDep (float x) const noexcept          { return bend (sCurve, x); }
    double calcModDep (double x) const noexcept;
    float calcModDep2 (float x) const noexcept         { return bend (cubeCurve, x); }
    float calcModDep3 (float x) const noexcept         { return bend (quartCurve, x); }
    float calcModDep4 (float x) const noexcept         { return bend (softSCurve, x); }
    float calcModDep5 (float x) const noexcept         { return bend (hardSCurve, x); }
    float calcModDep6 (float x) const noexcept         { return bend (expCurve, x); }
    /** Types 0..4 select sCurve, cubeCurve, quartCurve, softSCurve, hardSCurve; any other
        type returns the depth unchanged. */
    float calcModDepSwitch (float x, int type) const noexcept;

    static constexpr size_t numPoints = 128;

private:
    using Curve = juce::dsp::LookupTableTransform<float>;

    static float bend (const Curve& curve, float x) noexcept
    {
        if (x > 0.0f)
            return curve.processSample (x);
        if (x < 0.0f)
            return -curve.processSample (-x);
        return x; // 0, -0 and NaN come back as they are
    }

    Curve sCurve, cubeCurve, quartCurve, softSCurve, hardSCurve, expCurve;
    juce::dsp::LookupTableTransform<double> sCurveDouble;
};
