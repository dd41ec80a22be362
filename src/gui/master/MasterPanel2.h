#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxGuiBase.h"
#include "gui/laf/VxCLAF_TopBarButtons.h"
#include "gui/laf/VxLafPool.h"
#include "gui/master/MixerPanel.h"
#include "gui/master/SendFxPanel.h"

#include <set>

class MasterData;

/** A page holder that draws nothing itself. */
class MyTabbedComp : public juce::TabbedComponent
{
public:
    MyTabbedComp() : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop) {}
    void paint (juce::Graphics&) override {}
};

/** The three pop-up toggles of the step-mode master panel: "MFX", "DELAY", "REVERB". */
class MasterPanelSelButton3 : public VxGuiBase
{
public:
    static constexpr int numToggles = 3;

    MasterPanelSelButton3();
    ~MasterPanelSelButton3() override;

    void popButtonClicked (int index);
    void resized() override;

private:
    VxSharedLaf<VxCLAF_PopButton> laf;

public:
    std::array<AniButton, numToggles> toggles;
};

/** The step-mode master panel: the mixer strip and three toggles that open the master
    effects, send delay and send reverb editors in call-out boxes. */
class MasterPanel2 : public VxGuiBase, public juce::MultiTimer
{
public:
    enum Commands { cmdMasterFxClosed = 6000, cmdDelayClosed = 6001, cmdReverbClosed = 6002 };
    static constexpr int closeDelayMs = 200;

    explicit MasterPanel2 (MasterData* model);
    ~MasterPanel2() override;

    /** Also hands a new tree to an open send editor, so its levels stay bound after a load. */
    void setValueTree (const juce::ValueTree& tree);
    /** Builds the "MIXER" tab on the host parameters; once, after construction. */
    void setAttachment (juce::AudioProcessorValueTreeState& parameters);
    void openPopupPanel (int index);
    void handleCommandMessage (int commandId) override;
    void timerCallback (int timerID) override;
    void popupPanelClosed (int index);
    void panelSelButtonClicked() {}
    void resized() override;

    MasterPanelSelButton3 selector;
    MyTabbedComp pages;
    std::unique_ptr<MixerPanel2> mixer;
    /** Every pop-up that closed since the timer last ran: each of their toggles goes off. */
    std::set<int> closedPopups;
    std::array<juce::Rectangle<int>, 3> anchors;
    juce::Component anchor;
    juce::ValueTree stateTree;
    MasterData* masterData;
    /** The open pop-up and its box. Held here, not by the box, so that they go with this panel
        at once: a box left to die later would outlive the parameters its editor is bound to. */
    std::unique_ptr<juce::Component> popupContent;
    std::unique_ptr<juce::CallOutBox> popupBox;
    juce::Component::SafePointer<SendFxDelayPanel> openDelay;
    juce::Component::SafePointer<SendFxReverbPanel> openReverb;
    /** Deletes the open pop-up, whose destructor tells this panel with its close command. */
    void closePopup();
};
