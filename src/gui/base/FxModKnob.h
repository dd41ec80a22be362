#pragma once

#include "engine/shared/ModSrcHandler.h"
#include "gui/base/AniWidgets.h"
#include "gui/base/VxGuiBase.h"
#include "gui/base/VxParamAttacher.h"
#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxCLAF_ValueBoxes.h"
#include "gui/laf/VxLafPool.h"

/** One modulation slot of a modulatable knob: a small depth box showing which source drives
    the knob's parameter (0 none, 1..14) and how deeply (-1..1). The depth is dragged, the
    source picked from a right-click menu or by dropping a modulator badge on the box. Both
    values live in the state tree; the slot reports its shaped depth, colour and polarity to
    the knob that owns it. */
class FxModKnob : public VxGuiBase,
                  public juce::DragAndDropTarget,
                  public juce::MultiTimer,
                  public juce::Value::Listener
{
public:
    /** The depth box: a right press opens the source menu, any other press drags the depth. */
    class PopupSlider : public AniSlider
    {
    public:
        void mouseDown (const juce::MouseEvent&) override;
        double snapValue (double attemptedValue, DragMode) override;
    };

    enum TimerIds { blinkTimer = 1, connectTimer = 2, firstDisplayTimer = 3, refreshTimer = 4, menuClosedTimer = 5 };
    static constexpr int openModPanelId = 1000;
    static const juce::Colour idleOutline, dropOutline;

    FxModKnob();
    ~FxModKnob() override;

    void setAttachment (juce::ValueTree tree, const juce::String& sourceProperty, const juce::String& depthProperty, int track);
    void updateModTargetDisp();
    void forceToCheckModTarDisp() { updateModTargetDisp(); }
    void setSrcVal (double v);
    void setValue (float v);
    void reset();
    double getModDepVal() const { return depthSlider.getValue(); }
    double getModSrcVal() const { return srcSlider.getValue(); }
    bool isModAssignActive() const { return srcSlider.getValue() > 0.0; }
    void setDispBgColor (juce::Colour c);
    void setOutlineColor (juce::Colour c);
    void setModPolAndIndctSrcValue (juce::Value& polarity, juce::Value& hoveredSource);
    void openPopupMenu (const juce::MouseEvent&);
    void setPopupDispState (bool) {}
    void updateTextFromValFunction() {}
    void setModTrkColorSet (int) {}
    void setListenerIfNotYet() {}

    /** The colour of source s (0 transparent, 1..14 its group's colour). */
    juce::Colour sourceColour (int source) const;
    /** The modulation page's group of source s: 0 track, 1 LFO, 2 2D LFO, 3 S&H, 4 envelope. */
    static int sourceGroup (int source);
    /** The 0-based index of a badge description, or -1 when it names no source. */
    int knownSource (const juce::var& description) const;

    void enablementChanged() override {}
    void resized() override;
    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override { return true; }
    void valueChanged (juce::Value&) override;
    void timerCallback (int timerID) override;

    bool isMenuOpen() const noexcept { return menuOpen; }
    /** What the source menu's result r does: 1000 opens the source's modulation page, any
        other non-zero r picks source r - 1, 0 (dismissed) changes nothing. */
    void menuResult (int r);

    VxSharedLaf<VxCLAF_ModKnob2> modKnobLaf;
    juce::SharedResourcePointer<ModSrcHandler> modSrcHandler;
    juce::SharedResourcePointer<VxParamAttacher> paramAttacher;
    int slotIndex = 0;
    int trackIndex = 0;
    bool isConnected = false;
    bool isAttached = false;
    bool isFirstDispDone = false;
    PopupSlider depthSlider;
    juce::Slider srcSlider;
    juce::Colour outlineColor { 0xff909090 };
    juce::Colour dispBgColor { 0xff303030 };
    juce::Value polarityValue;
    juce::Value indicatorValue;

private:
    void reportDepthToKnob();
    void connectTo (juce::Value& polarity, juce::Value& hoveredSource);
    bool menuOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxModKnob)
};

/** The main knob of a modulatable knob: an animated slider with an optional snap window. */
class FxKnob : public AniSlider, public juce::Value::Listener
{
public:
    FxKnob() = default;
    ~FxKnob() override { setLookAndFeel (nullptr); }

    void mouseDown (const juce::MouseEvent& e) override { juce::Slider::mouseDown (e); }
    double snapValue (double v, DragMode) override { return snapEnabled && v >= snapLow && v < snapHigh ? snapTarget : v; }
    void valueChanged (juce::Value&) override { repaint(); }
    using AniSlider::valueChanged;

    VxSharedLaf<VxCLAF_Base> baseLaf;
    bool snapEnabled = false;
    double snapTarget = 0.5;
    juce::String paramId;
    double snapLow = 0.49, snapHigh = 0.51;
    std::array<juce::Value, 3> slotDepthValues;
};
