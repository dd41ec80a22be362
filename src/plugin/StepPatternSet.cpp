/*
 * Defines the flat list of properties that make up one step pattern. Each has a default, and four
 * of them carry their value in a host parameter instead. The list is built once and shared.
 * saveLive, loadIntoLive, writeDefaults and copyPattern walk it to move values among the live
 * tree, stored copies and host parameters, while nudgeSteps rotates one unit's per-step values
 * across the 16 steps.
 */
#include "plugin/StepPatternSet.h"
#include <map>

namespace StepPatternSet
{
namespace
{
constexpr int numSteps = 16;

// Host parameters that ride with a pattern: mute, solo, mono, unit volume.
constexpr int muteParam = 89, soloParam = 90, monoParam = 88, volumeParam = 50;

// Defaults given as decimals are the 32-bit floats of those decimals, widened.
juce::var f32 (double v) { return (double) (float) v; }

// One lane's properties: "_y", an optional "_h" base, the listed singles, then for each step an
// "_a" value and, when hasStepB is set, a "_b" value.
struct Lane
{
    char letter;
    bool hasBase;
    double base;
    std::vector<std::pair<const char*, juce::var>> singles;  // "_i", "_j", "_k"
    double stepA;
    bool hasStepB;
    double stepB;
};

const std::vector<Lane>& lanes()
{
    static const std::vector<Lane> table {
        { 'A', true, 1.0, {}, 0.6667, false, 0.0 },
        { 'B', true, 1.0, {}, 1.0, false, 0.0 },
        { 'C', true, 1.0, { { "_i", 0 } }, 1.0, true, 0.0 },
        { 'D', false, 0.0, {}, 1.0, true, 1.0 },
        { 'E', false, 0.0, {}, 0.0, true, 1.0 },
        { 'F', true, 0.0, { { "_i", 0.0 } }, 0.0, false, 0.0 },
        { 'G', true, 0.5, {}, 0.0, false, 0.0 },
        { 'H', true, 1.0, { { "_i", 0.0 }, { "_j", 0.0 }, { "_k", 0.0 } }, 1.0, false, 0.0 },
        { 'I', true, 0.0, { { "_i", 1.0 }, { "_j", 0.5 } }, 1.0, false, 0.0 },
        { 'J', true, 0.0, {}, 0.0, false, 0.0 },
        { 'K', true, 0.0, {}, 0.0, false, 0.0 },
    };
    return table;
}

// Defaults name the properties "_a", "_b" and onward in order, so effect B's fourth default is
// "B_C_A_R_B_d".
struct UnitEffect
{
    char letter;
    std::vector<double> defaults;  // "_a" (the on switch, an int) first
};

const std::vector<UnitEffect>& unitEffects()
{
    static const std::vector<UnitEffect> table {
        { 'A', { 0, 0.5, 0.5, 0.5 } },
        { 'B', { 0, 0.8728, 0.552, 0.15, 0.43, 0.5, 1.0, 0.0 } },
        { 'C', { 0, 1.0, 1.0, 1.0, 1.0, 0.0, 1.0, 0.0 } },
        { 'D', { 0, 0.0, 0.5, 1.0, 0.0 } },
    };
    return table;
}

std::vector<Property> buildProperties()
{
    // The order is: step switches, six properties per step, the Q and volume entries, the lanes,
    // the effect order, then the unit effects. Step numbers start at 10 or 100, so step 0 is
    // "B_G_a10" and step 15 is "B_G_a25". The code yields 396 entries, which must equal
    // numProperties.
    std::vector<Property> list;
    list.reserve (numProperties);
    auto add = [&list] (const juce::String& name, juce::var def, int param = -1)
    { list.push_back ({ juce::Identifier (name), def, param }); };

    for (int s = 0; s < numSteps; ++s)
        add ("B_G_a" + juce::String (s + 10), 0);

    for (int s = 0; s < numSteps; ++s)
    {
        const auto k = juce::String (s + 100);
        add ("B_A_A_" + k + "_slp1", -1.0);
        add ("B_A_A_" + k + "_slp2", -1.0);
        add ("B_B_A_" + k + "_a", 0.0);
        add ("B_B_A_" + k + "_b", 1.0);
        add ("B_A_A_" + k + "_slu", -1);
        add ("B_C_A_S_a" + juce::String (s + 10), 1);
    }

    add ("B_C_A_Q_a", 0.0, muteParam);
    add ("B_C_A_Q_b", 0.0, soloParam);
    add ("B_C_A_Q_c", 15.0);
    add ("B_C_A_Q_d", 1);
    add ("B_C_A_Q_e", 1);
    add ("B_C_A_Q_f", 1.0, monoParam);
    add ("J_A_a", f32 (0.7), volumeParam);

    for (const auto& lane : lanes())
    {
        const auto prefix = juce::String ("B_C_A_") + lane.letter;
        add (prefix + "_y", 0);
        if (lane.hasBase)
            add (prefix + "_h", lane.base);
        for (const auto& [suffix, def] : lane.singles)
            add (prefix + suffix, def);
        for (int s = 0; s < numSteps; ++s)
        {
            add (prefix + "_a" + juce::String (s + 10), f32 (lane.stepA));
            if (lane.hasStepB)
                add (prefix + "_b" + juce::String (s + 10), lane.stepB);
        }
    }

    add ("B_C_A_R_Z_a", "TB:1 2 3 4");
    for (const auto& effect : unitEffects())
        for (size_t i = 0; i < effect.defaults.size(); ++i)
        {
            const auto name = juce::String ("B_C_A_R_") + effect.letter + "_" + (char) ('a' + i);
            // The on switch stays an int var; the other defaults become f32 doubles.
            if (i == 0)
                add (name, (int) effect.defaults[i]);
            else
                add (name, f32 (effect.defaults[i]));
        }

    jassert ((int) list.size() == numProperties);
    return list;
}

const juce::Identifier effectOrderName ("B_C_A_R_Z_a");

juce::var valueOrDefault (const juce::ValueTree& tree, const Property& p)
{
    // An invalid tree or a missing property gives the default, so an empty stored copy reads as a
    // default pattern.
    return tree.isValid() && tree.hasProperty (p.name) ? tree.getProperty (p.name) : p.defaultValue;
}

// Riding values from a stored copy go through text, so text that isn't a number reads as 0.
float storedParamValue (const juce::ValueTree& tree, const Property& p)
{
    const auto v = (float) valueOrDefault (tree, p).toString().getDoubleValue();
    // A stored "0.25" reads as 0.25; an infinite or NaN result falls back to the default.
    return std::isfinite (v) ? v : (float) (double) p.defaultValue;
}
} // namespace

const std::vector<Property>& properties()
{
    // Built on first use and then shared by every later call.
    static const std::vector<Property> list = buildProperties();
    return list;
}

juce::Identifier copyType (int pattern)
{
    // Pattern 3 maps to "ptrn3".
    return juce::Identifier ("ptrn" + juce::String (pattern));
}

void saveLive (const juce::ValueTree& live, juce::ValueTree& copy, const ParamAccess& params)
{
    // Riding properties take the host parameter's current value; every other property takes the
    // live value or its default. The copy therefore ends up holding every listed property.
    for (const auto& p : properties())
        copy.setProperty (p.name, p.paramIndex >= 0 ? juce::var ((double) params.get (p.paramIndex)) : valueOrDefault (live, p), nullptr);
}

void loadIntoLive (const juce::ValueTree& copy, juce::ValueTree& live, const ParamAccess& params,
                   const std::function<void (const juce::String&)>& effectOrderLoaded)
{
    for (const auto& p : properties())
    {
        // Riding properties go only to the host parameters and are never written into the live
        // tree.
        if (p.paramIndex >= 0)
        {
            params.set (p.paramIndex, storedParamValue (copy, p));
            continue;
        }
        live.setProperty (p.name, valueOrDefault (copy, p), nullptr);
        // The callback runs after the order text is in the live tree and receives that stored
        // text.
        if (p.name == effectOrderName && effectOrderLoaded)
            effectOrderLoaded (live.getProperty (p.name).toString());
    }
}

void writeDefaults (juce::ValueTree& live, const ParamAccess& params)
{
    for (const auto& p : properties())
    {
        // Riding defaults go to the host parameters as floats; all other defaults go to the live
        // tree.
        if (p.paramIndex >= 0)
            params.set (p.paramIndex, (float) (double) p.defaultValue);
        else
            live.setProperty (p.name, p.defaultValue, nullptr);
    }
}

void copyPattern (const juce::ValueTree& src, bool srcIsLive, juce::ValueTree& dst, bool dstIsLive, const ParamAccess& params)
{
    for (const auto& p : properties())
    {
        if (p.paramIndex < 0)
        {
            // Non-riding properties copy straight across, with defaults filling any gaps.
            dst.setProperty (p.name, valueOrDefault (src, p), nullptr);
            continue;
        }
        // A live source is read from the host, a stored one through its text. A live destination
        // gets its host parameter set as well as the tree property.
        const float value = srcIsLive ? params.get (p.paramIndex) : storedParamValue (src, p);
        dst.setProperty (p.name, (double) value, nullptr);
        if (dstIsLive)
            params.set (p.paramIndex, value);
    }
}

void nudgeSteps (juce::ValueTree& live, int unit, int direction)
{
    // A unit outside 0 to 4 or an invalid tree leaves everything unchanged.
    if (! live.isValid() || unit < 0 || unit > 4)
        return;

    // The 19 per-step properties of a unit; their defaults are those of unit A's names.
    auto namesOf = [] (int unitIndex, int s)
    {
        const auto u = juce::String::charToString ((juce::juce_wchar) ('A' + unitIndex)) + "_";
        const auto k = juce::String (s + 100), n = juce::String (s + 10);
        juce::StringArray names { "B_A_" + u + k + "_slp1", "B_A_" + u + k + "_slp2", "B_B_" + u + k + "_a",
                                  "B_B_" + u + k + "_b",    "B_A_" + u + k + "_slu",  "B_C_" + u + "S_a" + n,
                                  "B_G_a" + n };
        // The eleven lane "_a" names (lanes A to K) and lane C's "_b" follow the seven fixed
        // names, giving 19.
        for (char lane = 'A'; lane <= 'K'; ++lane)
            names.add ("B_C_" + u + lane + "_a" + n);
        names.add ("B_C_" + u + "C_b" + n);
        return names;
    };

    std::map<juce::String, juce::var> defaults;
    for (const auto& p : properties())
        defaults[p.name.toString()] = p.defaultValue;

    std::array<std::array<juce::var, 19>, numSteps> rows;
    for (int s = 0; s < numSteps; ++s)
    {
        const auto names = namesOf (unit, s);
        const auto unitANames = namesOf (0, s);
        for (int i = 0; i < names.size(); ++i)
        {
            const juce::Identifier id (names[i]);
            // A missing property takes unit A's default for the same slot, because the list holds
            // only unit A's names. The "B_G_a" names carry no unit letter, so every unit uses the
            // same ones.
            rows[(size_t) s][(size_t) i] = live.hasProperty (id) ? live.getProperty (id) : defaults[unitANames[i]];
        }
    }

    // Direction 0 shifts left: step 1's values move to step 0, and step 0's wrap round to step 15.
    // Direction 1 does the opposite. Any other direction rotates nothing but still writes every
    // row back, filling missing properties with defaults.
    if (direction == 0)
        std::rotate (rows.begin(), rows.begin() + 1, rows.end());
    else if (direction == 1)
        std::rotate (rows.rbegin(), rows.rbegin() + 1, rows.rend());

    // Writes all 16 × 19 values back under the nudged unit's names.
    for (int s = 0; s < numSteps; ++s)
    {
        const auto names = namesOf (unit, s);
        for (int i = 0; i < names.size(); ++i)
            live.setProperty (juce::Identifier (names[i]), rows[(size_t) s][(size_t) i], nullptr);
    }
}

} // namespace StepPatternSet
