#pragma once

#include "engine/shared/VxSharedData.h"
#include "gui/base/DdItem.h"
#include "gui/base/OptionSelectors.h"
#include "gui/base/VxParamAttacher.h"
#include "gui/grid/GridModHosts.h"
#include "gui/grid/GridModKit.h"
#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxCLAF_FlatButtons.h"
#include "gui/laf/VxCLAF_Knobs.h"
#include "gui/laf/VxCLAF_MasterControls.h"
#include "gui/laf/VxLafPool.h"

#include <vector>

/** What the editors of one LFO, 2D LFO or sample-and-hold unit of a grid track share: the
    title with its power switch, the free or synced rate with its note value, the power and
    sync logic and the binding of those controls to the track's modulator tree. */
class ModUnitPanelBase : public VxGuiBase, public GridModDisplayHost
{
public:
    ~ModUnitPanelBase() override;

    /** Greys the title, enables the unit's controls and shows its badges by the power state. */
    void pwrClicked();
    /** Shows the free rate knob, or the synced one with its note value. */
    void syncBtnClicked();
    /** 1000: the note value changed, so the synced rate caption follows. */
    void handleCommandMessage (int id) override;

    /** "G_" + track letter + "_" + section + "_" for this unit. */
    juce::String head() const { return GridModKit::modHead (track, sections[(size_t) unit]); }
    juce::Identifier propertyId (char suffix) const { return head() + juce::String::charToString ((juce::juce_wchar) suffix); }
    /** root / "gridtree" / "gridtrksettingtree" / "modtree" + (track + 1); invalid when any of
        them is missing, and then nothing is bound. */
    juce::ValueTree modTree() const;

    // Look-and-feels before the widgets that use them, so they outlive them.
    VxSharedLaf<VxCLAF_Base> baseLaf;
    VxSharedLaf<VxCLAF_ConnectButton> connectLaf;
    VxSharedLaf<VxCLAF_FlatButton> flatButtonLaf;
    VxSharedLaf<VxCLAF_FlatKnob> flatKnobLaf;
    juce::SharedResourcePointer<VxParamAttacher> paramAttacher;
    juce::SharedResourcePointer<SharedTable> sharedTable;

    const int track, unit;
    juce::Label title;
    AniButton powerButton, syncButton;
    ClockTypeButton clockTypeButton { false };
    AniSlider freeRateKnob, syncRateKnob;
    juce::ValueTree root;

protected:
    /** `sections` are the two units' section letters ('B', 'C' for the LFOs). */
    ModUnitPanelBase (int track, int unit, std::array<char, 2> sections, const juce::String& titleText,
                      juce::Colour Tromblet2_ColorTheme::* colour);

    /** Styles the shared controls; the subclass calls it where its build order puts them. */
    void setupTitleAndPower();
    void setupRateKnobs();
    void setupSync (const GridModKit::ToggleDesign& design);
    /** Runs the power and sync logic once, `ms` later, if the panel is still there. */
    void scheduleRefresh (int ms);

    void bindButton (juce::ValueTree tree, char suffix, juce::TextButton& b);
    void bindKnob (juce::ValueTree tree, char suffix, float defaultValue, juce::NormalisableRange<double> range, juce::Slider& knob);
    void bindRates (juce::ValueTree tree, char freeSuffix, char syncedSuffix);

    /** The controls the power switch enables, in order, and the badges it shows. */
    virtual std::vector<juce::Component*> powerControls() = 0;
    virtual std::vector<juce::Component*> badgeItems() = 0;
    /** The display re-evaluates its animation after the power change. */
    virtual void displayPowerChanged() = 0;

private:
    std::array<char, 2> sections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModUnitPanelBase)
};

/** A column of toggle buttons choosing one shape, over a hidden slider that carries the chosen
    index to the state tree. A change of the stored index, from a click or from elsewhere,
    relights the buttons and asks the enclosing unit panel to redraw its display. */
class ModShapeSelector : public VxGuiBase,
                         public juce::Slider::Listener,
                         public juce::Button::Listener,
                         public juce::Value::Listener,
                         public juce::AsyncUpdater
{
public:
    struct Design
    {
        std::vector<const char*> texts;
        std::vector<int> connectedEdges;
        float rowFactor;
        float hoverOffAmount;
    };

    ~ModShapeSelector() override;

    void prepareParams (juce::ValueTree tree, const juce::String& id);
    /** Stores an index through the hidden slider (asynchronously). */
    void setWaveform (int index) { indexSlider.setValue ((double) index, juce::sendNotificationAsync); }
    int getCurWaveformIndex() const noexcept { return curIndex; }
    int numShapes() const noexcept { return (int) buttons.size(); }
    AniButton& button (int k) { return *buttons[(size_t) k]; }

    void resized() override;
    void sliderValueChanged (juce::Slider*) override { followStoredIndex(); }
    void buttonClicked (juce::Button*) override;
    void valueChanged (juce::Value&) override { followStoredIndex(); }
    void handleAsyncUpdate() override;

    juce::Slider indexSlider;

protected:
    explicit ModShapeSelector (const Design& design);
    /** The subclass owns the look-and-feel: it sets it once built and clears it before it goes. */
    void setButtonLookAndFeel (juce::LookAndFeel* laf);

private:
    void followStoredIndex()
    {
        cancelPendingUpdate();
        triggerAsyncUpdate();
    }
    int clampIndex (int v) const noexcept { return juce::jlimit (0, numShapes() - 1, v); }

    juce::SharedResourcePointer<VxParamAttacher> paramAttacher;
    std::vector<std::unique_ptr<AniButton>> buttons;
    const Design& design;
    int curIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModShapeSelector)
};
