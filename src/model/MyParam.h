#pragma once

#include "model/ModelNames.h"
#include <array>

/** A modulatable value: base value plus two (source, depth) slots. The last character of a
    name picks the field: 0 or a letter the value, 1 source 1, 2 depth 1, 3 source 2,
    4 depth 2. Aggregate, so owners write `MyParam<float> cutoff { 1.0f };`. */
template <typename T>
struct MyParam
{
    T value {};
    T depth1 {};
    T depth2 {};
    int32_t src1 = 0;
    int32_t src2 = 0;
    bool modActive = false;

    void updateModActive() noexcept
    {
        modActive = (src1 >= 1 && depth1 != T()) || (src2 >= 1 && depth2 != T());
    }

    /** Any thread; allocation-free. The value must be finite (the dispatcher drops others). */
    void handleParamVals (const juce::String& name, float v) noexcept
    {
        const auto c = vxmodel::lastChar (name);
        const int d = (c >= '0' && c <= '9') ? (int) (c - '0') : 0;
        switch (d)
        {
            case 0: value = (T) v; return;
            case 1: src1 = vxmodel::toInt (v); break;
            case 2: depth1 = (T) v; break;
            case 3: src2 = vxmodel::toInt (v); break;
            case 4: depth2 = (T) v; break;
            default: return;
        }
        updateModActive();
    }

    /** Base value only; used by loads that leave the modulation slots alone. */
    void setValue (T v) noexcept { value = v; }
};

/** A sixteen-step lane: step control switch, step values and per-step choices. */
template <typename T>
struct MyStepParam
{
    bool on = false;
    std::array<T, vxmodel::numSteps> stepValues {};
    std::array<int32_t, vxmodel::numSteps> stepChoices {};

    /** Character 8 picks the field: "a" a step value, "b" a step choice (step from the last
        two characters minus 10, clamped to 0..15), "z" the on switch. Allocation-free. */
    void handleParamVals (const juce::String& name, float v) noexcept
    {
        const auto letter = vxmodel::charAt (name, 8);
        if (letter == 0)
            return;
        if (letter == 'z')
        {
            on = vxmodel::isOn (v);
            return;
        }
        if (letter != 'a' && letter != 'b')
            return;
        const int s = juce::jlimit (0, vxmodel::numSteps - 1, vxmodel::lastTwoNumber (name) - 10);
        if (letter == 'a')
        {
            if constexpr (std::is_integral_v<T>)
                stepValues[(size_t) s] = (T) vxmodel::toInt (v);
            else
                stepValues[(size_t) s] = (T) v;
        }
        else
        {
            stepChoices[(size_t) s] = vxmodel::toInt (v);
        }
    }

    void fillValues (T v) noexcept { stepValues.fill (v); }
};
