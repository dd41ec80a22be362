#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxParamAttacher.h"
#include "gui/base/VxStepCells.h"
#include "gui/laf/VxCLAF_StepButtons.h"
#include "gui/laf/VxLafPool.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** One row of sixteen on/off step cells, each bound to a property of the state tree (or to a
    host parameter), so that every change of a cell is a change of the stored pattern. The row
    takes the mouse: a press toggles the cell under the pointer and a drag paints that new state
    into every enabled cell it crosses. It also fills, resets and rotates its active steps,
    shows the playing step and merges connected steps into wider cells. */
class Mbutton : public juce::Component, public juce::SettableTooltipClient
{
public:
    using Locks = std::array<bool, VxStepCells::numSteps>;

    Mbutton();
    ~Mbutton() override;

    /** Binds cell j to head + (10 + j) of the tree, created with defaultState when missing.
        Lane index 2 gives the cells the reverse icon. */
    void setAttachment (juce::ValueTree tree, const juce::String& head, int laneIndex, bool defaultState);
    /** Binds cell j to the host parameter head + (10 + j); a step without a parameter stays
        unbound. Lane index 3 marks the cells as gate cells. */
    void setAttachment (juce::AudioProcessorValueTreeState& parameters, const juce::String& head, int laneIndex);

    void setBaseColor (juce::Colour base);
    /** The playing step, -1 for none. */
    void setStepPos (int step);
    /** Every cell off, active or not, locked or not. */
    void initialize();
    /** Mode 0 fills the active unlocked steps at random, any other mode switches them off. */
    void trigRndRst (int mode, float probability, const Locks& locks);
    /** Steps after lastStep are disabled; below 0 none is active. */
    void setStepSize (int lastStep);
    /** Rotates the active steps by one: 0 one step earlier, any other value one step later. */
    void shiftStepValues (int direction);
    AniStepButton* getButtonAtLocation (juce::Point<int> point);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;

    int getStepSize() const noexcept { return stepSize; }
    int getLaneIndex() const noexcept { return laneIndex; }

    bool firstStepFixed = false;
    bool fixedOdds = false;

private:
    VxSharedLaf<VxCLAF_StepButton> stepButtonLaf;
    juce::SharedResourcePointer<Tromblet2_ColorTheme> colorTheme;
    juce::SharedResourcePointer<VxParamAttacher> paramAttacher;
    int laneIndex = 0;
    const int numSteps = VxStepCells::numSteps;
    int stepSize = VxStepCells::numSteps - 1;
    int stepPos = -1;
    int lastReleasedIndex = 0;
    std::vector<juce::Rectangle<int>> baseBoundsList;

public:
    std::array<AniStepButton, VxStepCells::numSteps> stepButtons;
    VxStepCells::ConnectState connectState {};

private:
    AniStepButton* currentButton = nullptr;
    bool paintState = false;
    /** A drag paints only after a press that toggled a cell. */
    bool dragPaints = false;
    int dragY = 0;
    juce::Random random;
    // After the cells: destroyed before them.
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>, VxStepCells::numSteps> buttonAttachments;

    static bool rightButtonHeld (const juce::MouseEvent& e);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mbutton)
};
