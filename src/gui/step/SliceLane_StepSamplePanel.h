#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxGuiBase.h"
#include "gui/base/VxParamAttacher.h"
#include "gui/laf/VxCLAF_DirButtons.h"
#include "gui/laf/VxCLAF_StepButtons.h"
#include "gui/laf/VxLafPool.h"
#include "gui/step/AniStepLed2.h"
#include "gui/step/SliceLaneHosts.h"

class MyAudioThumbnail;

/** One step of a slice lane: the slot's waveform over the step's play range (or "Empty"), the
    step's on/off switch, a preview button and the playhead LED. Slices are dropped on it from
    the slicer view ("slice") or from another cell ("slice2": a plain drag moves, ALT copies);
    its menu cuts, copies, pastes, clears and opens the start/end editor.

    The record lives in "stepmodetree" under "B_A_" + U + NNN + "_slu", "_slp1", "_slp2" and
    "B_B_" + U + NNN + "_a", "_b"; the copy in memory either holds a slice of a slot 0..7 or is
    empty (slot -1). */
class SliceLane_StepSamplePanel : public VxGuiBase,
                                  public juce::DragAndDropTarget,
                                  public juce::MultiTimer,
                                  public juce::SettableTooltipClient
{
public:
    enum Timers { reloadTimer = 0, clearTimer = 1 };
    enum Commands { cmdEditorClosed = 1000, cmdReload = 1001, cmdClearSource = 2000 };
    enum MenuIds { menuCut = 100000000, menuCopy, menuPaste, menuClear, menuEditStartEnd };
    static constexpr int reloadMs = 10, clearMs = 100;
    static constexpr int numSlots = 8;
    static constexpr int controlRowHeight = 15;
    static constexpr int descriptionSize = 7;
    static inline const juce::String sliceTag { "slice" }, cellTag { "slice2" };

    SliceLane_StepSamplePanel (int unit, int step, juce::OwnedArray<MyAudioThumbnail>& thumbnails);
    ~SliceLane_StepSamplePanel() override;

    void setValueTree (const juce::ValueTree& tree);
    void loadStateFromVt();
    void clearAssignedSlice (bool reload);
    void copyAssignedStates();
    void setCopiedStates (SliceRecord record);
    /** Takes a dropped slice over; true when the step's record was written. */
    bool assignNewSlice (const SourceDetails& details, bool fromCell);
    void openMenu();
    void handleMenu (int itemId);
    void strtEndEditButtonClicked();
    void previewButtonClicked();

    /** The record of the step as it stands in the tree (defaults for missing keys). */
    SliceRecord treeRecord() const;
    /** What a drag out of this cell carries: "slice2", the identity, then the record's texts. */
    juce::var dragDescription() const;
    bool hasSlice() const noexcept { return slot >= 0 && slot < numSlots && sliceStart >= 0.0f; }
    bool isEmpty() const noexcept { return ! hasSlice(); }
    /** The play region in fractions of the slot's sample. */
    juce::Range<float> playRegion() const noexcept;

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void handleCommandMessage (int commandId) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

    void timerCallback (int timerID) override;

    const int unit, step;
    const juce::String identity;
    int slot = 0;
    float sliceStart = 0.0f, sliceEnd = 0.0f, playStart = 0.0f, playEnd = 1.0f;
    juce::Rectangle<float> waveArea;
    juce::ValueTree stateTree;
    juce::String slicePrefix, rangePrefix;

    AniButton onOffButton;
    juce::TextButton previewButton;
    AniStepLed2 led;
    juce::DrawablePath frame;
    /** The open start/end editor's box; dismissed with the cell. */
    juce::Component::SafePointer<juce::CallOutBox> editorBox;

private:
    juce::ValueTree stepsTree() const { return stateTree.getChildWithName ("stepmodetree"); }
    /** Puts a record into memory: a valid slice of a slot 0..7, or empty. */
    void takeRecord (int newSlot, float start, float end, float a, float b);
    void writeRecord (juce::ValueTree& steps, int newSlot, double start, double end, double a, double b);
    void readBackPlayRange (const juce::ValueTree& steps);
    void refreshPreviewButton();
    void afterAssignment();
    void setFrameColour (juce::Colour c) { frame.setFill (c); }
    juce::Colour frameColour() const;
    MyAudioThumbnail* thumbnailOf (int slotIndex) const;

    juce::OwnedArray<MyAudioThumbnail>& thumbnails;
    VxSharedLaf<VxCLAF_StepButton2> stepButtonLaf;
    VxSharedLaf<VxCLAF_PrevButton> previewLaf;
    juce::SharedResourcePointer<VxParamAttacher> paramAttacher;
    bool alive = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliceLane_StepSamplePanel)
};
