#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Schema of the non-parameter state tree "mastertree": tree types, structural property
// names and the builder that gives a fresh root its children and defaults.
namespace vx::stateTree
{
    constexpr int numSlots = 8;
    constexpr int numGridTracks = 16;

    inline const juce::Identifier masterTreeType ("mastertree");
    inline const juce::Identifier slicerTreeType ("slicertree");
    inline const juce::Identifier slicePointTreeType ("sliceptree");
    inline const juce::Identifier gridTreeType ("gridtree");
    inline const juce::Identifier gridPatternMainTreeType ("gridptrnmaintree");
    inline const juce::Identifier gridStepTreeType ("gridsteptree");
    inline const juce::Identifier gridTrackSettingTreeType ("gridtrksettingtree");
    inline const juce::Identifier stepTreeType ("steptree");
    inline const juce::Identifier trigTreeType ("trigtree");
    inline const juce::Identifier stepModeTreeType ("stepmodetree");

    inline const juce::Identifier mainModeProp ("Z_m");
    inline const juce::Identifier slotFileNameProp ("E_0_fname");
    inline const juce::Identifier focusTrackProp ("focustrk");
    inline const juce::Identifier fxOrderProp ("fxorder");
    inline const juce::Identifier trackNameProp ("trkname");
    inline const juce::Identifier modTabProp ("modtab");
    inline const juce::Identifier paramSelectProp ("prmsel");

    inline const char* const defaultFxOrder = "TB:1 2 3 4";

    // "unit" N "tree" for slot N = 1 to 8.
    juce::Identifier slotTreeType (int slotNumber);
    // "trktree" / "prmtree" / "modtree" t for grid track t = 1 to 16.
    juce::Identifier trackTreeType (int trackNumber);
    juce::Identifier paramTreeType (int trackNumber);
    juce::Identifier modTreeType (int trackNumber);
    // "A" for track 1 to "P" for track 16.
    juce::String trackLetter (int trackNumber);

    // Appends the whole schema to an empty root, without undo.
    void buildSchema (juce::ValueTree& root);
}
