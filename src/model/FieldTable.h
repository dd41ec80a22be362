#pragma once

#include "model/MyParam.h"
#include <array>

/** Tables of settable record fields, so that the letter tables of the names are data. */
namespace vxmodel
{
/** One settable field of a record R, with its conversion. */
template <typename R>
struct Field
{
    enum Kind : uint8_t { none, flt, integer, on, param };
    Kind kind = none;
    float R::* f = nullptr;
    int32_t R::* i = nullptr;
    bool R::* b = nullptr;
    MyParam<float> R::* p = nullptr;

    constexpr Field() = default;
    constexpr Field (float R::* m) : kind (flt), f (m) {}
    constexpr Field (int32_t R::* m) : kind (integer), i (m) {}
    constexpr Field (bool R::* m) : kind (on), b (m) {}
    constexpr Field (MyParam<float> R::* m) : kind (param), p (m) {}

    void store (R& rec, const juce::String& name, float v) const noexcept
    {
        switch (kind)
        {
            case flt: rec.*f = v; break;
            case integer: rec.*i = toInt (v); break;
            case on: rec.*b = isOn (v); break;
            case param: (rec.*p).handleParamVals (name, v); break;
            case none: default: break;
        }
    }

    /** The field's value as the float a store would take. */
    float load (const R& rec) const noexcept
    {
        switch (kind)
        {
            case flt: return rec.*f;
            case integer: return (float) (rec.*i);
            case on: return rec.*b ? 1.0f : 0.0f;
            case param: return (rec.*p).value;
            case none: default: return 0.0f;
        }
    }
};

/** A row of fields selected by a setting letter "a", "b", ... */
template <typename R, size_t N>
using LetterRow = std::array<Field<R>, N>;

template <typename R, size_t N>
void storeByLetter (const LetterRow<R, N>& row, juce::juce_wchar letter, R& rec, const juce::String& name, float v) noexcept
{
    const int i = letterIndex (letter, 'a', (int) N);
    if (i >= 0)
        row[(size_t) i].store (rec, name, v);
}

} // namespace vxmodel
