#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>
#include <cmath>
#include <cstdint>
#include <limits>

/** Reading parameter IDs and tree property names character by character, and the value
    conversions of the data model. Everything here that takes a name is allocation-free and
    lock-free, because host automation reaches the dispatcher on the audio thread. */
namespace vxmodel
{
/** Character k (a code point) of a name; 0 when the name is shorter. */
inline juce::juce_wchar charAt (const juce::String& name, int k) noexcept
{
    auto p = name.getCharPointer();
    for (int i = 0; i < k; ++i)
    {
        if (p.isEmpty())
            return 0;
        ++p;
    }
    return *p;
}

/** Number of characters (code points). */
inline int nameLength (const juce::String& name) noexcept { return (int) name.getCharPointer().length(); }

inline juce::juce_wchar lastChar (const juce::String& name) noexcept
{
    const int n = nameLength (name);
    return n > 0 ? charAt (name, n - 1) : 0;
}

/** A decimal integer read from up to `count` characters starting at `start`: leading white
    space skipped, an optional sign, then digits up to the first non-digit; no digits gives 0.
    Saturates instead of overflowing. */
inline int readIntAt (const juce::String& name, int start, int count) noexcept
{
    int i = juce::jmax (0, start);
    const int end = juce::jmin (nameLength (name), start + count);
    while (i < end && juce::CharacterFunctions::isWhitespace (charAt (name, i)))
        ++i;
    bool negative = false;
    if (i < end && (charAt (name, i) == '+' || charAt (name, i) == '-'))
        negative = charAt (name, i++) == '-';
    int64_t n = 0;
    for (; i < end; ++i)
    {
        const auto c = charAt (name, i);
        if (c < '0' || c > '9')
            break;
        n = juce::jmin<int64_t> (n * 10 + (c - '0'), std::numeric_limits<int>::max());
    }
    return (int) (negative ? -n : n);
}

/** "The number in the last two characters" of a name. */
inline int lastTwoNumber (const juce::String& name) noexcept
{
    const int n = nameLength (name);
    return readIntAt (name, juce::jmax (0, n - 2), juce::jmin (2, n));
}

/** A decimal integer read from the start of a text (leading digits with sign); the token
    rule of the effect-order texts and the block texts. Saturates instead of overflowing. */
inline int leadingInt (const juce::String& text) noexcept
{
    return readIntAt (text, 0, nameLength (text));
}

/** Truncation toward zero to a 32-bit integer, saturated so that a huge value from a damaged
    state never overflows. The value must be finite. */
inline int32_t toInt (float v) noexcept
{
    if (v >= 2147483520.0f)
        return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return (int32_t) v;
}

inline bool isOn (float v) noexcept { return v > 0.5f; }

inline bool isFiniteValue (float v) noexcept { return std::isfinite (v); }

/** Index of a letter relative to `first`, or -1 when it is outside [0, count). */
inline int letterIndex (juce::juce_wchar c, char first, int count) noexcept
{
    const int i = (int) c - (int) first;
    return (i >= 0 && i < count) ? i : -1;
}

inline bool inRange (int i, int count) noexcept { return i >= 0 && i < count; }

//==============================================================================
// Tree reads (message thread only: they build names and convert through text).

/** A property read through its text form as a float; false (and `out` untouched) when the
    text reads as a non-finite number. A missing property reads as `def`. */
inline bool readTreeFloat (const juce::ValueTree& t, const juce::Identifier& name, float def, float& out)
{
    const auto* v = t.getPropertyPointer (name);
    const float f = v != nullptr ? v->toString().getFloatValue() : def;
    if (! std::isfinite (f))
        return false;
    out = f;
    return true;
}

/** Float read, then truncated toward zero. */
inline bool readTreeInt (const juce::ValueTree& t, const juce::Identifier& name, float def, int32_t& out)
{
    float f = 0.0f;
    if (! readTreeFloat (t, name, def, f))
        return false;
    out = toInt (f);
    return true;
}

/** The framework's text-to-integer rule (leading digits only: "0.9" reads 0). */
inline int32_t readTreeIntText (const juce::ValueTree& t, const juce::Identifier& name, int def)
{
    const auto* v = t.getPropertyPointer (name);
    return v != nullptr ? (int32_t) leadingInt (v->toString()) : (int32_t) def;
}

/** Float read, on when above 0.5. */
inline bool readTreeOn (const juce::ValueTree& t, const juce::Identifier& name, float def, bool& out)
{
    float f = 0.0f;
    if (! readTreeFloat (t, name, def, f))
        return false;
    out = isOn (f);
    return true;
}

/** A property as a number by the variant's own rules (a number stays a number, a text is
    parsed); false for a non-finite result. */
inline bool readTreeNumber (const juce::ValueTree& t, const juce::Identifier& name, double def, double& out)
{
    const auto* v = t.getPropertyPointer (name);
    const double d = v != nullptr ? (double) *v : def;
    if (! std::isfinite (d))
        return false;
    out = d;
    return true;
}

/** The value of a changed property as the tree listener sees it: its text read as a float
    (0 when missing or not a number). */
inline float treeValueAsFloat (const juce::ValueTree& t, const juce::Identifier& name)
{
    return t.getProperty (name, 0.0).toString().getFloatValue();
}

/** Unit code letters and grid track letters as they appear in names. */
inline juce::String unitCode (int u) { return juce::String::charToString ((juce::juce_wchar) ('A' + u)) + "_"; }
inline juce::String trackLetter (int t) { return juce::String::charToString ((juce::juce_wchar) ('A' + t)); }

constexpr int numUnits = 5;
constexpr int numPatterns = 32;
constexpr int numSteps = 16;
constexpr int numLanes = 11;
constexpr int numFxSlots = 4;
constexpr int numGridTracks = 16;
constexpr int numGridSteps = 32;
constexpr int numGridLaneSwitches = 11;
constexpr int numChainEntries = 16;
constexpr int numBanks = 4;
constexpr int patternsPerBank = 8;
constexpr int numSampleSlots = 8;
} // namespace vxmodel

namespace vxmodel
{
/** Remembers the thread that built the model (the message thread) so that dispatch code can
    tell, without a lock, whether it may start timers directly or must leave a flag for the
    model's poll timer. */
struct OwnerThread
{
    juce::Thread::ThreadID id = juce::Thread::getCurrentThreadId();
    bool isCurrent() const noexcept { return juce::Thread::getCurrentThreadId() == id; }
};
} // namespace vxmodel
