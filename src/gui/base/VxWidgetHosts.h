#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Tromblet2AudioProcessor;
class Tromblet2AudioProcessorEditor;

/** What the widgets ask of the panels above them. A widget walks up its parent chain to the
    first ancestor that offers the service and calls it; with no such ancestor the step does
    nothing. The panels that own these services derive from the matching interface. */
struct VxTrackEditHost
{
    virtual ~VxTrackEditHost() = default;
    /** The step-mode view: track -1 closes the track edit view, 0..4 opens that track's. */
    virtual void trkEditButtonClicked (int track, bool open) = 0;
};

struct VxModPanelHost
{
    virtual ~VxModPanelHost() = default;
    /** The grid-mode hub: shows or hides the modulation page of a track and source group. */
    virtual void modPanelButtonClicked (bool show, int track, int group) = 0;
};

struct VxPatternBankHost
{
    virtual ~VxPatternBankHost() = default;
    /** The pattern panel: the selected pattern bank, 0..3. */
    virtual int getCurActivePatternBank() const = 0;
};

/** The editor and what it reaches of the processor, as the widgets use them. */
namespace VxEditorLink
{
Tromblet2AudioProcessorEditor* findEditor (const juce::Component& c);

/** The source index (0..13, 14 for an unknown name, or "-1" as text) of the modulator badge
    under the mouse. One value per open editor: the processor has no slot for it yet. */
juce::Value hoveredModSrc (Tromblet2AudioProcessorEditor& editor);
/** Flipped by the processor whenever a source's polarity may have changed. */
juce::Value modPolarityChanged (Tromblet2AudioProcessorEditor& editor);
/** 1 when the 0-based source is bipolar for the track, else 0. */
int modSrcPolarity (Tromblet2AudioProcessorEditor& editor, int sourceIndex, int track);
Tromblet2AudioProcessor& processorOf (Tromblet2AudioProcessorEditor& editor);
int editorWidth (const Tromblet2AudioProcessorEditor& editor);
int editorHeight (const Tromblet2AudioProcessorEditor& editor);

/** Flag i: the state tree's slicer slot i + 1 holds a sample file ("E_0_fname" not empty). */
std::array<bool, 8> sliceSlotStates (const juce::ValueTree& masterTree);
} // namespace VxEditorLink
