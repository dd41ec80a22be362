#pragma once

#include "gui/base/ConfirmWindow.h"
#include "gui/base/VxGuiBase.h"

#include <memory>

class MyAudioThumbnail;

/** The waveform box of a grid track: shows the assigned slice (or "Empty"), auditions the track
    on a click and takes a "slice" dropped from the slicer view, asking first when the track
    already has one. The slice lives in "gridtree" / "gridtrksettingtree" / "trktree" + (n + 1). */
class GridTrkUnitSamplePanel : public VxGuiBase,
                               public juce::DragAndDropTarget
{
public:
    static constexpr int numSlots = 8;

    /** A slice as the drag source carried it when it was dropped. */
    struct DroppedSlice
    {
        int slot = 0;
        float start = 0.0f, end = 1.0f;
    };

    GridTrkUnitSamplePanel (int track, juce::OwnedArray<MyAudioThumbnail>& thumbnails);
    ~GridTrkUnitSamplePanel() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

    void setValueTree (juce::ValueTree tree);
    /** Reads the slice from a live drag source; false when the source is gone or carries a slot
        outside 0..7. Start and end are kept inside 0..1. */
    static bool readSlice (const SourceDetails&, DroppedSlice& slice);
    void assignNewSlice (const DroppedSlice& slice);

    void paintIfNoFileLoaded (juce::Graphics&, juce::Rectangle<int> area);
    void paintIfFileLoaded (juce::Graphics&, juce::Rectangle<int> area);

    // Read access for the strip and the tests.
    int getShownSlot() const noexcept { return shownSlot; }
    juce::Range<float> getShownSlice() const noexcept { return { sliceStart, sliceEnd }; }
    juce::Colour getFrameFill() const;
    bool isIconShown() const noexcept { return iconPath.isVisible(); }
    ConfirmWindow* getPendingConfirm() const noexcept { return confirmWindow.get(); }

private:
    juce::ValueTree trackSettings() const;
    void setFrameFill (juce::Colour c);

    const int trk;
    const juce::String letter;
    int shownSlot = 0;
    juce::DrawablePath framePath, iconPath;
    juce::Rectangle<float> dispArea;
    float sliceStart = -1.0f, sliceEnd = -1.0f;
    juce::OwnedArray<MyAudioThumbnail>& thumbs;
    juce::ValueTree valueTree;
    const juce::String slicePrefix, rangePrefix;
    std::unique_ptr<ConfirmWindow> confirmWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridTrkUnitSamplePanel)
};
