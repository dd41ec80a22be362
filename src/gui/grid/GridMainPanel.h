#pragma once

#include "gui/base/VxGuiBase.h"
#include "gui/base/VxWidgetHosts.h"
#include "gui/grid/GridBgPanel.h"
#include "gui/grid/GridHosts.h"
#include "gui/grid/GridModeModMainPanel.h"
#include "gui/grid/GridPanel.h"
#include "gui/grid/GridStepEditPanel.h"
#include "gui/grid/GridStepHosts.h"
#include "gui/grid/GridTrkSettingPanel.h"
#include "gui/grid/MasterPanel.h"
#include "gui/grid/SamplerHosts.h"
#include "gui/master/GridPatternPanel.h"
#include "gui/master/MasterHosts.h"

class SamplerPanel;

/** The grid-mode page: owns every grid panel, lays them out, hands them the state tree and
    relays what one panel reports to the others. The children reach it only through the host
    interfaces it implements. */
class GridMainPanel : public VxGuiBase,
                      public GridPatternHost,
                      public GridFocusHost,
                      public GridTrackHost,
                      public GridStepEditHost,
                      public SamplerGridHost,
                      public VxModPanelHost,
                      public VxGridPatternHost,
                      public VxGridTrackFocusHost
{
public:
    static constexpr int numTracks = 16, numSteps = 32;
    /** The commands posted to the sampler pages. */
    enum SamplerCommands { cmdTrackName = 1000, cmdModOpened = 1001, cmdStepPrmState = 2000, cmdShowPage = 3000 };
    static constexpr int stepEditMaxWidth = 1020, stepEditRightGap = 4, stepEditGapBelow = 2, stepEditHeight = 222;

    GridMainPanel (juce::AudioProcessorValueTreeState& state, juce::OwnedArray<MyAudioThumbnail>& thumbnails, MasterData& data);
    ~GridMainPanel() override;

    void resized() override;

    void setValueTree (juce::ValueTree tree);
    void gridPatternChanged() override;
    void gridModeCopyPasteSnapDone();
    void stepPrmStateChanged (int track) override;
    void trkFocusChanged (int track) override;
    void setTrkForus (int track) override;
    void trkPanelChanged (int track, int page) override;
    void modPanelButtonClicked (bool show, int track, int modIndex) override;
    void trkLabelChanged (const juce::String& name, int track) override;
    void stepEditButtonCLicked (int track, juce::Rectangle<int> stripArea) override;
    void closeStepEditPanel() override;
    void newSampleFileLoaded();
    void sliceDropped (int) override {}
    void trigRndRst (int mode, int lastStep, int track) override { grid.trigRndRst (mode, lastStep, track); }
    int getCurActivePatternIndex() const override { return patternPanel.getCurActivePatternIndex(); }

    /** The sampler page of tab `track`, or nullptr outside 0..15. */
    SamplerPanel* samplerPage (int track) const;
    const std::array<juce::RectangleList<float>, numTracks>& getGridRects() const noexcept { return gridRects; }
    juce::Rectangle<float> getGridArea() const noexcept { return gridArea; }

    std::array<juce::RectangleList<float>, numTracks> gridRects;
    GridBgPanel gridBg;
    GridPanel grid;
    GridLedPanel gridLeds;
    MyTabbedComp samplerTabs;
    MasterPanel masterPanel;
    GridModeModMainPanel modPanel;
    GridPatternPanel patternPanel;
    GridTrkSettingPanel trkPanel;
    std::unique_ptr<GridStepEditPanel> stepEditPanel;
    std::unique_ptr<juce::DropShadower> stepEditShadow;
    juce::ValueTree valueTree;

protected:
    /** Posts a command to the sampler page of tab `track`; nothing without a page. */
    virtual void postToTab (int track, int command) const;

private:
    /** Focus for the strips, the tabs, the mixer track buttons and the modulation page. */
    void applyFocus (int track);
    juce::Rectangle<float> gridArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridMainPanel)
};
