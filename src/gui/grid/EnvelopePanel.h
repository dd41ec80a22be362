#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/DdItem.h"
#include "gui/base/VxGuiBase.h"
#include "gui/base/VxParamAttacher.h"
#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxCLAF_FlatButtons.h"
#include "gui/laf/VxCLAF_Knobs.h"
#include "gui/laf/VxLafPool.h"

#include <array>

class MasterData;
class EnvUnitPanel;
namespace juce { class AudioProcessorValueTreeState; }

/** The shape of one envelope (attack rise, hold, decay fall) in the envelope colour, and a
    marker where the playing envelope stands, read from the values the envelope engine
    publishes. Drawn only while showing and enabled. */
class EnvDispPanel : public VxGuiBase, public juce::MultiTimer
{
public:
    enum TimerIds { liveTimer = 0, redrawTimer = 1, activityTimer = 2, oneShotRedrawTimer = 3 };
    static constexpr int liveMs = 55, activityMs = 1000;

    struct EnvInfo
    {
        float attack = 0.0f, hold = 0.5f, decay = 0.5f, curve = 0.5f;
    };

    EnvDispPanel (EnvUnitPanel& owner, MasterData&, int track, int n);
    ~EnvDispPanel() override;

    void setEnvInfo (float attack, float hold, float decay, float curve);
    void updatePath();
    void handleDispTimer();
    /** One poll of the engine's published stage and level; redraws the marker when it moved. */
    void updateLiveMarker();

    void visibilityChanged() override   { handleDispTimer(); }
    void parentHierarchyChanged() override { handleDispTimer(); }
    void enablementChanged() override   { handleDispTimer(); }
    void resized() override;
    void timerCallback (int timerID) override;

    /** The curve for the stored info in the drawing area (what the fill and outline show). */
    juce::Path makeCurve() const;
    /** Where a published stage-and-progress and level sit in the drawing area. */
    juce::Point<float> markerPoint (float phase, float level) const;

    EnvInfo info;
    float areaLeft = 0.0f, areaTop = 0.0f, areaWidth = 0.0f, areaHeight = 0.0f, areaBottom = 0.0f;
    bool active = false;
    bool redrawPending = false;

    juce::DrawablePath background, curveFill, curveOutline, overlay;

private:
    EnvUnitPanel& owner;
    MasterData& data;
    int track, n;
    float shownPhase = -1.0f, shownLevel = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvDispPanel)
};

/** One envelope's editor: power switch, title, badge, shape display and the Attack, Hold and
    Decay knobs, bound to the track's modulator tree. */
class EnvUnitPanel : public VxGuiBase, public juce::MultiTimer
{
public:
    enum KnobIds { attackKnob = 0, holdKnob = 1, decayKnob = 2 };
    static constexpr int numKnobs = 3;
    static constexpr int knobChangeMs = 3, bindRefreshMs = 100, firstPowerMs = 300;
    static constexpr int holdTextCommand = 1000;

    struct KnobDef
    {
        const char* name;
        const char* suffix;
        float defaultValue;
    };
    static const std::array<KnobDef, numKnobs> knobDefs;

    EnvUnitPanel (juce::AudioProcessorValueTreeState&, MasterData&, int track, int n);
    ~EnvUnitPanel() override;

    void setValueTree (juce::ValueTree root);
    void pwrClicked();

    void resized() override;
    void handleCommandMessage (int id) override;
    void timerCallback (int timerID) override;

    /** "G_" + track letter + "_H_" (envelope 1) or "_I_" (envelope 2). */
    juce::String keyHead() const;

    const int track, n;
    juce::Label title;
    AniButton power;
    EnvDispPanel display;
    std::array<AniSlider, numKnobs> knobs;
    DdItem badge;
    juce::ValueTree root;

private:
    VxSharedLaf<VxCLAF_Base> baseLaf;
    VxSharedLaf<VxCLAF_FlatButton> flatButtonLaf;
    VxSharedLaf<VxCLAF_FlatKnob> knobLaf;
    juce::SharedResourcePointer<VxParamAttacher> attacher;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvUnitPanel)
};

/** The "ENVELOPE" sub-page of a grid track's modulation page: the track's two envelopes side
    by side with a dashed separator. */
class EnvelopePanel : public VxGuiBase
{
public:
    EnvelopePanel (juce::AudioProcessorValueTreeState&, MasterData&, int track);
    ~EnvelopePanel() override = default;

    void setValueTree (juce::ValueTree root);
    void resized() override;

    EnvUnitPanel unit1, unit2;
    juce::DrawablePath separator;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvelopePanel)
};
