#pragma once

#include "gui/base/GUI_Cursors.h"
#include "gui/base/VxGuiBase.h"
#include "gui/laf/VxCLAF_Labels.h"
#include "gui/laf/VxLafPool.h"
#include "gui/shell/SlicerPointsPanel.h"

/** The waveform of one slot, under its slice markers. */
class WaveDispPanel : public VxGuiBase, public juce::DragAndDropTarget
{
public:
    static constexpr int headerHeight = 12;

    WaveDispPanel (juce::OwnedArray<MyAudioThumbnail>& thumbnails, int slot);

    void setValueTree (const juce::ValueTree& tree);
    void thumbnailChanged() { repaint(); }
    void paint (juce::Graphics&) override;
    void resized() override;
    void paintIfFileLoaded (juce::Graphics&, juce::Rectangle<int> area);
    void paintIfNoFileLoaded (juce::Graphics&, juce::Rectangle<int> area);
    bool isInterestedInDragSource (const SourceDetails&) override { return true; }
    void itemDropped (const SourceDetails&) override;

    SlicerPointsPanel pointsPanel;
    juce::Rectangle<int> waveArea;

private:
    const int slotIndex;
    juce::OwnedArray<MyAudioThumbnail>& thumbnails;
    juce::Colour textColour;
    juce::ValueTree stateTree;
};

/** The viewport of a page; its own bars are hidden and the wheel does nothing. */
class MyViewport : public juce::Viewport
{
public:
    MyViewport();
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void visibleAreaChanged (const juce::Rectangle<int>&) override {}

    juce::Rectangle<float> areaF;
};

/** The zoom-and-scroll strip: one drag zooms (vertical travel, 1 to 64 times) and scrolls
    (horizontal position across the strip). */
class MyScrollBar : public juce::ScrollBar
{
public:
    static constexpr float maxZoomSpan = 63.0f;

    MyScrollBar();
    ~MyScrollBar() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override {}

    juce::Slider zoomSlider;
    juce::Rectangle<float> areaF;
    juce::Point<float> lastDrag, lastDragInPage;

private:
    VxSharedLaf<VxCLAF_Scrollbar> laf;
    GUI_Cursors cursors;
};

/** One slicer page: the slot's waveform in a zoomable viewport, its markers, the strip and
    the file name. Zoom and scroll live in the slot's tree as "zoomf" and "dispxf". */
class SlicerDispPanel : public VxGuiBase, public juce::DragAndDropTarget
{
public:
    static constexpr float maxZoom = 64.0f;

    SlicerDispPanel (juce::OwnedArray<MyAudioThumbnail>& thumbnails, int slot);
    ~SlicerDispPanel() override;

    void setValueTree (const juce::ValueTree& tree);
    void thumbnailChanged();
    void setZoomFactor (float zoom, juce::Point<float> p);
    void zoomDisp();
    void resized() override;
    void paint (juce::Graphics&) override;
    bool isInterestedInDragSource (const SourceDetails&) override { return true; }
    void itemDropped (const SourceDetails&) override;

    juce::ValueTree slotTree() const;

    const int slotIndex;
    float zoomFactor = 1.0f, scrollPosition = 0.0f;
    float viewportWidth = 0.0f;
    juce::Rectangle<int> viewportArea, waveRect;
    juce::Colour slotColour, mainColour, stripColour;
    juce::Path mainPath, topPath;
    juce::DrawablePath bottomStrip;
    MyScrollBar strip { };
    std::unique_ptr<WaveDispPanel> wavePanel;
    MyViewport viewport;
    juce::Label fileName;
    juce::ValueTree stateTree;
};
