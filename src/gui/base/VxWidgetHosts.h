#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>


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

/** The editor window as the widgets use it: the component pop-ups open on, and the few
    things of the processor that widgets reach. The editor implements it. */
struct VxEditorHost
{
    virtual ~VxEditorHost() = default;
    /** The window that call-out boxes and menus open on and take their size from. */
    virtual juce::Component& getEditorComponent() = 0;
    /** Flipped by the processor whenever a source's polarity may have changed. */
    virtual juce::Value getModPolarityValue() = 0;
    /** True when the 0-based modulation source is bipolar for the track. */
    virtual bool isModSrcBipolar (int sourceIndex, int track) = 0;
    /** A pattern button's "Copy" (1), "Paste" (2) or "Clear" (3) on pattern slot `slot` of
        the step-mode (stepMode) or the grid-mode store. */
    virtual void patternSlotMenuAction (bool stepMode, int action, int slot) = 0;
    /** The processor's host parameters, for controls a pop-up binds after the editor opened. */
    virtual juce::AudioProcessorValueTreeState& getParameterState() = 0;
    /** Plays a grid track's sample, as a click on the track's slot does. */
    virtual void triggerGridTrack (int track) = 0;
};

/** The main panel as the slot selector uses it. */
struct VxSlotSelectHost
{
    virtual ~VxSlotSelectHost() = default;
    /** The state tree the panel was last bound to (invalid before that). */
    virtual juce::ValueTree getMasterTree() const = 0;
    /** The selector's current slot changed: the slicer view follows it. */
    virtual void slicerSelButtonChanged() = 0;
};

/** The editor and what it reaches of the processor, as the widgets use them. */
namespace VxEditorLink
{
VxEditorHost* findEditorHost (const juce::Component& c);
/** The editor window above c, or nullptr. */
juce::Component* findEditor (const juce::Component& c);

/** The source index (0..13, 14 for an unknown name, or "-1" as text) of the modulator badge
    under the mouse. One value per open editor, kept in the editor's properties. */
juce::Value hoveredModSrc (juce::Component& editor);
/** Flipped by the processor whenever a source's polarity may have changed; a window that is
    no editor gives a value of its own. */
juce::Value modPolarityChanged (juce::Component& editor);
/** 1 when the 0-based source is bipolar for the track, else 0. */
int modSrcPolarity (juce::Component& editor, int sourceIndex, int track);
int editorWidth (const juce::Component& editor);
int editorHeight (const juce::Component& editor);

/** The editor window's size in c's own units: the design size for any panel of the scaled
    editor, whatever the window's scale. Pop-ups sized from it are laid out in those units. */
juce::Point<float> editorSizeIn (const juce::Component& c, const juce::Component& editor);
/** Gives pop-up content the scale at which `anchor` is drawn in the editor, so content laid
    out in the anchor's units shows at the window's size. */
void drawAtEditorScale (juce::Component& content, const juce::Component& anchor, const juce::Component& editor);
/** Opens a call-out box on the editor that points at `area` of `anchor`. The content is laid
    out in the anchor's units and drawn at the editor's scale; the box fits inside the window. */
juce::CallOutBox& launchCallOut (std::unique_ptr<juce::Component> content, const juce::Component& anchor,
                                 juce::Rectangle<int> area, juce::Component& editor);

/** Flag i: the state tree's slicer slot i + 1 holds a sample file ("E_0_fname" not empty). */
std::array<bool, 8> sliceSlotStates (const juce::ValueTree& masterTree);
} // namespace VxEditorLink
