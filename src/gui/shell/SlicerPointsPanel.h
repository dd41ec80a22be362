#pragma once

#include "gui/base/MyAudioThumbnail.h"
#include "gui/base/MyConstrainer.h"
#include "gui/base/VxGuiBase.h"

class SlicerPointsPanel;

/** One slice marker: a line with a flag at its top; the flag moves it, a right click deletes it. */
class SlicerPointComp : public VxGuiBase, public juce::SettableTooltipClient
{
public:
    SlicerPointComp (int index, float position, SlicerPointsPanel& owner);

    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    int index;
    float position;
    juce::Path shape;
    juce::Rectangle<float> flagRect;
    bool held = false;
    juce::Colour idleColour, heldColour { 0xffffffff };
    MyConstrainer constrainer;

private:
    SlicerPointsPanel& owner;
};

/** The slice markers over one slot's waveform. A click in the top band adds a marker, its flag
    moves it, a right click deletes it, a click into a slice auditions it and a drag takes the
    slice out ("slice", with "slu", "slp1" and "slp2" on this component). The points live in the
    slot's "sliceptree" as "E_slp1", "E_slp2", ...; edits are written 30 ms after the last one. */
class SlicerPointsPanel : public VxGuiBase, public juce::MultiTimer
{
public:
    enum Timers { hoverTimer = 0, writeTimer = 1 };
    static constexpr int writeDelayMs = 30, hoverPollMs = 1000;

    SlicerPointsPanel (juce::OwnedArray<MyAudioThumbnail>& thumbnails, int slot);
    ~SlicerPointsPanel() override;

    void setValueTree (const juce::ValueTree& tree);
    void loadSlicePointsFromTree();
    void addSlicePoint (const juce::MouseEvent&);
    void deleteSlicePoint (int index);
    void updatePointDispLimit (int index);
    void updateSliceRects();
    void updateHoverPath (const juce::MouseEvent&);
    void updateTreeState();
    void mouseIsOff();

    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void timerCallback (int timerID) override;

    /** The valid points of the slot's tree, in order: only numbers in [0, 1). */
    static std::vector<float> readPoints (const juce::ValueTree& slicePoints);
    juce::ValueTree slicePointsTree() const;
    float topBand() const noexcept { return topBandHeight; }
    float toPosition (float x) const noexcept { return x * inverseWidth; }

    const int slotIndex;
    juce::OwnedArray<SlicerPointComp> markers;
    /** One per marker (the part before the first marker is no slice); empty ones keep their place. */
    std::vector<juce::Rectangle<float>> sliceRects;
    juce::DrawablePath highlight, addGuide;
    SlicerPointComp* moving = nullptr;
    bool overFlag = false;
    juce::ValueTree stateTree;

private:
    friend class SlicerPointComp;
    void appendMarker (float position);
    void renumber();
    juce::Range<float> sliceAt (int k, bool forPreview) const;

    juce::OwnedArray<MyAudioThumbnail>& thumbnails;
    juce::Rectangle<float> boundsF;
    float topBandHeight = 0.0f, inverseWidth = 1.0f;
    juce::ComponentDragger dragger;
    juce::Colour slotColour;
};
