#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/DdItem.h"
#include "gui/base/VxGuiBase.h"
#include "gui/grid/GridModHosts.h"
#include "gui/laf/VxCLAF_TabButtons.h"
#include "gui/laf/VxLafPool.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

class MasterData;
class TrkModSrcPanel;
class LfoPanel;
class TwoDLfoPanel;
class SahPanel;
class EnvelopePanel;

/** The header and frame of a track's modulation page: five page buttons in cells drawn like
    tabs, the selected cell opened into the frame of the content below. */
class ModBgPanel : public VxGuiBase, public juce::MultiTimer
{
public:
    static constexpr int numPages = 5, clickTimer = 0, clickDelayMs = 3;
    static constexpr float headerFraction = 0.165f;

    ModBgPanel();
    ~ModBgPanel() override;

    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;
    void timerCallback (int timerID) override;

    /** Turns a page's button on without telling anyone and redraws the header. */
    void showSelected (int page);
    void updatePath();

    int selected = 0;
    std::array<AniButton, numPages> pageButtons;
    juce::OwnedArray<DdItem> badges;
    juce::DrawableComposite frameComposite;
    std::array<juce::DrawablePath, numPages> framePaths; // frame, selected outline, unselected cells, two spare
    juce::Array<juce::Rectangle<float>> cells;
    float contentLeft = 0.0f, contentTop = 0.0f, contentWidth = 0.0f, contentHeight = 0.0f;

private:
    VxSharedLaf<VxCLAF_TabButton> tabLaf;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModBgPanel)
};

/** The modulation page of one grid track: the header and the five sub-pages TRACK, LFO,
    2D LFO, S&H and ENVELOPE. The shown sub-page is kept in the track's "modtab". */
class GridTrkModPanel : public VxGuiBase, public GridModTabHost
{
public:
    enum Page { trackPage = 0, lfoPage, twoDLfoPage, sahPage, envelopePage };
    static constexpr int pageCommandBase = 1000;

    GridTrkModPanel (juce::AudioProcessorValueTreeState& state, MasterData& data, int track);
    ~GridTrkModPanel() override;

    void setValueTree (juce::ValueTree root);
    /** 1000 + page: shows that sub-page (clamped to 0..4) and stores it. */
    void handleCommandMessage (int id) override;
    void tabIndexChanged() override;
    void resized() override;

    int getCurrentPage() const { return tabs.getCurrentTabIndex(); }

    const int track;
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };
    ModBgPanel bgPanel;
    juce::ValueTree root;

    // Owned by the tabs, which live as long as this page.
    TrkModSrcPanel* trackSources = nullptr;
    LfoPanel* lfoPanel = nullptr;
    TwoDLfoPanel* twoDLfoPanel = nullptr;
    SahPanel* sahPanel = nullptr;
    EnvelopePanel* envelopePanel = nullptr;

private:
    void showPage (int page);
    void storeModTab (int page);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridTrkModPanel)
};

/** The modulation pages of the sixteen grid tracks, one shown at a time. */
class GridModeModMainPanel : public VxGuiBase
{
public:
    GridModeModMainPanel (juce::AudioProcessorValueTreeState& state, MasterData& data);

    void setTrkIndex (int track);
    /** Asks the shown track page for a sub-page; it changes once the message is handled. */
    void setModIndex (int page);
    void setValueTree (juce::ValueTree root);
    void resized() override;

    GridTrkModPanel* trackPage (int track) const;

    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridModeModMainPanel)
};

/** A placeholder unit of the modulation page that keeps only its number. */
class GridModUnitPanel : public VxGuiBase
{
public:
    GridModUnitPanel (juce::AudioProcessorValueTreeState&, juce::ValueTree, MasterData&, int index) : unitIndex (index) {}
    void resized() override {}

    const int unitIndex;
};
