/*
 * Builds the default contents of the "mastertree" state tree. buildSchema appends, in order, a
 * slicer tree with eight slot children, a grid tree, and three empty trees for steps, triggers and
 * step mode. For each of the sixteen grid tracks, the grid tree holds a parameter tree of
 * modulation slots, a modulator tree of defaults, a settings tree and a steps child. Property
 * names are put together from a prefix letter, the track letter and attribute letters, so the
 * tables at the top decide which names exist. Every edit passes a null undo manager, so building a
 * root records nothing for undo.
 */
#include "params/VxStateTreeSchema.h"

namespace vx::stateTree
{
namespace
{
    // Grid-track sampler parameters that carry modulation slots ("A_" L "_" p digit).
    const char* const samplerModLetters = "efghiklmnopqr";

    struct ModulatedEffect
    {
        const char* effectLetter;
        const char* paramLetters;
    };

    // Grid-track sampler effects with modulation slots ("X_" L "_" effect "_" p digit).
    const ModulatedEffect modulatedEffects[] =
    {
        { "C", "efgh" },   // lo-fi
        { "D", "cde" },    // ring modulator
        { "E", "ab" },     // send
    };

    // Slot digits 1 and 3 hold a source number, 2 and 4 a depth.
    struct ModSlotField
    {
        int digit;
        bool isSource;
    };

    // addModSlots uses the flag to pick the stored type: source digits get an integer 0 and depth
    // digits a double 0.0.
    const ModSlotField modSlotFields[] = { { 1, true }, { 2, false }, { 3, true }, { 4, false } };

    struct LetterDefault
    {
        char letter;
        double value;
    };

    // Sized for the longest list, the LFO's four defaults. Shorter lists leave trailing entries
    // zero-initialised, and their letter 0 never matches an attribute in addModulator.
    constexpr int maxDefaultsPerKind = 4;

    struct ModulatorKind
    {
        // Both modulator letters of a kind get the same attribute range and the same defaults.
        char firstModulator;
        char secondModulator;
        char lastLetter;
        LetterDefault defaults[maxDefaultsPerKind];   // every other letter 0.0; unused entries have letter 0
    };

    // 0.3 is stored as the single-precision value nearest to it.
    constexpr double rateDefault = (double) 0.3f;

    const ModulatorKind modulatorKinds[] =
    {
        { 'B', 'C', 'n', { { 'i', rateDefault }, { 'j', 8.0 }, { 'l', 0.5 }, { 'n', 1.0 } } },   // LFO
        { 'D', 'E', 'h', { { 'e', rateDefault }, { 'f', 8.0 }, { 'h', 1.0 } } },                 // 2-D LFO
        { 'F', 'G', 'i', { { 'f', rateDefault }, { 'g', 8.0 }, { 'i', 1.0 } } },                 // sample and hold
        { 'H', 'I', 'd', { { 'd', 0.5 } } },                                                     // envelope
    };

    const char* const trackNamePrefix = "TRK ";
    const char* const slotTreePrefix = "unit";
    const char* const slotTreeSuffix = "tree";

    juce::String charText (char c) { return juce::String::charToString ((juce::juce_wchar) c); }

    // For example, baseName "A_A_e" gives the properties "A_A_e1" to "A_A_e4".
    void addModSlots (juce::ValueTree& tree, const juce::String& baseName)
    {
        for (const auto& field : modSlotFields)
        {
            const juce::var value = field.isSource ? juce::var (0) : juce::var (0.0);
            tree.setProperty (baseName + juce::String (field.digit), value, nullptr);
        }
    }

    // For track 1 (letter "A"), the 13 sampler letters give 52 properties such as "A_A_e1". The
    // lo-fi, ring and send letters (4 + 3 + 2) give 36 more, such as "X_A_C_e1", for 88 in all.
    juce::ValueTree makeParamTree (int trackNumber)
    {
        juce::ValueTree tree (paramTreeType (trackNumber));
        const auto letter = trackLetter (trackNumber);

        for (const char* p = samplerModLetters; *p != 0; ++p)
            addModSlots (tree, "A_" + letter + "_" + charText (*p));

        for (const auto& effect : modulatedEffects)
            for (const char* p = effect.paramLetters; *p != 0; ++p)
                addModSlots (tree, "X_" + letter + "_" + effect.effectLetter + "_" + charText (*p));

        return tree;
    }

    void addModulator (juce::ValueTree& tree, const juce::String& trackLetterText, char modulator, const ModulatorKind& kind)
    {
        // The range runs from 'a' to lastLetter inclusive, so the LFO kind, ending at 'n', writes
        // 14 attributes.
        for (char attr = 'a'; attr <= kind.lastLetter; ++attr)
        {
            double value = 0.0;
            // A linear scan over the defaults; a letter that is not listed keeps 0.0. For example,
            // LFO attribute 'j' on track 1 becomes "G_A_B_j" = 8.0.
            for (const auto& d : kind.defaults)
                if (d.letter == attr)
                    value = d.value;

            tree.setProperty ("G_" + trackLetterText + "_" + charText (modulator) + "_" + charText (attr), value, nullptr);
        }
    }

    juce::ValueTree makeModTree (int trackNumber)
    {
        juce::ValueTree tree (modTreeType (trackNumber));
        const auto letter = trackLetter (trackNumber);

        // All first modulators (B, D, F, H) are added before any second ones (C, E, G, I), which
        // sets the property order.
        for (const auto& kind : modulatorKinds)
            addModulator (tree, letter, kind.firstModulator, kind);

        for (const auto& kind : modulatorKinds)
            addModulator (tree, letter, kind.secondModulator, kind);

        return tree;
    }

    juce::ValueTree makeSlicerTree()
    {
        juce::ValueTree slicer (slicerTreeType);

        // Slot n becomes "unit" n "tree", with an empty file name and an empty slice-point child.
        for (int n = 1; n <= numSlots; ++n)
        {
            juce::ValueTree slot (slotTreeType (n));
            slot.setProperty (slotFileNameProp, juce::String(), nullptr);
            slot.appendChild (juce::ValueTree (slicePointTreeType), nullptr);
            slicer.appendChild (slot, nullptr);
        }

        slicer.setProperty (mainModeProp, 0, nullptr);
        return slicer;
    }

    juce::ValueTree makeGridTree()
    {
        juce::ValueTree grid (gridTreeType);
        grid.appendChild (juce::ValueTree (gridPatternMainTreeType), nullptr);

        juce::ValueTree settings (gridTrackSettingTreeType);
        settings.setProperty (focusTrackProp, 0, nullptr);
        juce::ValueTree steps (gridStepTreeType);

        // Each track adds three children to settings (parameter tree, modulator tree, track
        // settings) and one to steps. The settings child and the steps child share the name
        // trackTreeType (t).
        for (int t = 1; t <= numGridTracks; ++t)
        {
            juce::ValueTree trackSettings (trackTreeType (t));
            trackSettings.setProperty (fxOrderProp, defaultFxOrder, nullptr);
            // For example, track 3 is named "TRK 3".
            trackSettings.setProperty (trackNameProp, trackNamePrefix + juce::String (t), nullptr);
            trackSettings.setProperty (modTabProp, 0, nullptr);

            settings.appendChild (makeParamTree (t), nullptr);
            settings.appendChild (makeModTree (t), nullptr);
            settings.appendChild (trackSettings, nullptr);

            juce::ValueTree trackSteps (trackTreeType (t));
            trackSteps.setProperty (paramSelectProp, 0, nullptr);
            steps.appendChild (trackSteps, nullptr);
        }

        // The final child order of the grid is pattern main, steps, settings.
        grid.appendChild (steps, nullptr);
        grid.appendChild (settings, nullptr);
        return grid;
    }
}

juce::Identifier slotTreeType (int slotNumber)   { return slotTreePrefix + juce::String (slotNumber) + slotTreeSuffix; }
juce::Identifier trackTreeType (int trackNumber) { return "trktree" + juce::String (trackNumber); }
juce::Identifier paramTreeType (int trackNumber) { return "prmtree" + juce::String (trackNumber); }
juce::Identifier modTreeType (int trackNumber)   { return "modtree" + juce::String (trackNumber); }

juce::String trackLetter (int trackNumber)
{
    // Track 1 gives 'A' and track 16 gives 'P'. There is no range check, so any other number
    // yields whatever character 'A' + n - 1 is.
    return juce::String::charToString ((juce::juce_wchar) ('A' + trackNumber - 1));
}

void buildSchema (juce::ValueTree& root)
{
    // Children are appended after any existing ones, in the order slicer, grid, step, trig, step
    // mode.
    root.appendChild (makeSlicerTree(), nullptr);
    root.appendChild (makeGridTree(), nullptr);
    root.appendChild (juce::ValueTree (stepTreeType), nullptr);
    root.appendChild (juce::ValueTree (trigTreeType), nullptr);
    root.appendChild (juce::ValueTree (stepModeTreeType), nullptr);
}
}
