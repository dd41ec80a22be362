#pragma once

#include "gui/base/MyConstrainer.h"
#include "gui/base/VxGuiBase.h"

class MyAudioThumbnail;
class SamplerSampleEditPanel;

/** One marker of the slice editor: a line with a lettered head ("S" start, "E" end); the head
    drags it between the panel's edge and the other marker's head. */
class SampleStrtEndPointComp : public VxGuiBase
{
public:
    static constexpr juce::uint32 normalColour = 0xffcccccc, pressedColour = 0xffffffff;

    SampleStrtEndPointComp (int index, float value, SamplerSampleEditPanel& owner);

    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    const int index;
    float value;
    juce::Path shape, letter;
    juce::Rectangle<float> handleArea;
    bool pressed = false;
    MyConstrainer constrainer;

private:
    SamplerSampleEditPanel& owner;
};

/** The waveform of one slice with the start and end markers of its play range. In step mode it
    edits a slice-lane step ("B_B_" + U + NNN + "_a"/"_b" of "stepmodetree"), in grid mode a
    grid track ("F_" + L + "_a"/"_b" of the track's "trktree"). The slice is read once; the
    play range is written 30 ms after the last marker movement. */
class SamplerSampleEditPanel : public VxGuiBase, public juce::MultiTimer
{
public:
    enum Timers { writeTimer = 1 };
    static constexpr int writeDelayMs = 30, numSlots = 8, numUnits = 5, numTracks = 16;
    static constexpr float maxWheelZoomSpan = 29.0f;

    SamplerSampleEditPanel (int unitOrTrack, juce::ValueTree root, juce::OwnedArray<MyAudioThumbnail>& thumbnails, bool stepMode,
                            int step);
    ~SamplerSampleEditPanel() override;

    void updateTreeState();
    void updatePointDispLimit (int index);
    void sliceDropped();
    /** Writes now a play range still waiting for its timer; false when none was waiting. */
    bool flushPendingWrite();

    void paint (juce::Graphics&) override;
    void paintIfNoFileLoaded (juce::Graphics&, juce::Rectangle<float> area);
    void paintIfFileLoaded (juce::Graphics&, juce::Rectangle<float> area);
    void timerCallback (int timerID) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void resized() override;

    /** The tree holding the slice and play range, invalid when the root lacks it. */
    juce::ValueTree holdingTree() const;
    juce::ValueTree gridTrackTree() const;

    const int unitOrTrack, step;
    int slot = 0;
    float inverseWidth = 1.0f;
    const bool stepMode;
    float sliceStart = -1.0f, sliceEnd = -1.0f;
    juce::ValueTree stateTree;
    juce::Identifier slicePrefix, rangePrefix;
    juce::ComponentDragger dragger;
    std::array<std::unique_ptr<SampleStrtEndPointComp>, 2> markers;
    SampleStrtEndPointComp* draggedMarker = nullptr;
    juce::Slider zoomSlider;
    float wheelAnchor = 0.0f, wheelAnchorInParent = 0.0f;

private:
    juce::String key (const juce::Identifier& prefix, const char* name) const { return prefix.toString() + name; }
    void readSlice (const juce::ValueTree& holder, bool clampRange);

    juce::OwnedArray<MyAudioThumbnail>& thumbnails;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerSampleEditPanel)
};
