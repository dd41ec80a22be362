#pragma once

#include "gui/base/GUI_Cursors.h"
#include "gui/grid/SampleEditHosts.h"
#include "gui/grid/SamplerSampleEditPanel.h"
#include "gui/laf/VxCLAF_Labels.h"
#include "gui/laf/VxLafPool.h"

/** The frame's zoom bar: its thumb shows the part of the waveform in view; a drag zooms
    (vertical travel, 1 to 64 times) and chooses the part in view (horizontal position). The
    framework's own thumb dragging, paging and wheel scrolling are switched off. */
class MyScrollBar2 : public juce::ScrollBar
{
public:
    static constexpr float maxZoomSpan = 63.0f;

    MyScrollBar2();
    ~MyScrollBar2() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override {}
    /** The wheel would move the thumb away from what the view shows. */
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void setSliderValWithoutNotif (float v) { zoomSlider.setValue (v, juce::sendNotificationAsync); }

    juce::Rectangle<float> frameBounds;
    juce::Slider zoomSlider;
    float lastDragX = 0.0f;

private:
    VxSharedLaf<VxCLAF_Scrollbar> laf;
    GUI_Cursors cursors;
};

/** The frame of the slice start/end editor: the editor panel in a viewport, made up to 64 times
    wider than the view to zoom, with the zoom bar along the bottom. It tells its owner 1001
    after every stored play range (step mode) and 1000 when it closes; a range still waiting for
    its write is stored before the frame goes. */
class SampleEditMainPanel : public juce::Component, public juce::Timer, public SampleEditFrameHost
{
public:
    enum Commands { cmdClosed = 1000, cmdStartEndChanged = 1001 };
    static constexpr int zoomDelayMs = 5, zoomBarHeight = 14;
    static constexpr float maxZoom = 64.0f;

    SampleEditMainPanel (juce::Component& owner, int unitOrTrack, juce::ValueTree root, juce::OwnedArray<MyAudioThumbnail>& thumbnails,
                         bool stepMode, int step);
    ~SampleEditMainPanel() override;

    void resized() override;
    void zoomDisp();
    void timerCallback() override;
    void handleZoom (float zoom, juce::Point<float> anchor);

    float getFrameWidth() const override { return frameWidth; }
    void setZoomAndView (float zoom, float view) override;
    int panelWidthFor (float zoom) const override;
    void strtEndChanged() override;

    juce::Viewport viewport;
    SamplerSampleEditPanel editPanel;
    float zoomFactor = 1.0f, viewPosition = 0.0f, frameWidth = 0.0f;
    juce::Rectangle<int> storedBounds;
    MyScrollBar2 zoomBar;
    /** The opener may go first (its lane closed): then nothing is told. */
    juce::Component::SafePointer<juce::Component> owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleEditMainPanel)
};

/** A frame with a margin of a tenth of its width on either side. */
class SampleEditMainPanel2 : public juce::Component
{
public:
    static constexpr float marginShare = 0.1f;

    SampleEditMainPanel2 (juce::Component& owner, int track, juce::ValueTree root, juce::OwnedArray<MyAudioThumbnail>& thumbnails);

    void resized() override;

    SampleEditMainPanel frame;
};
