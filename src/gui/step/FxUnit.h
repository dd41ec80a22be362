#pragma once

#include "engine/shared/FxSharedData.h"
#include "gui/base/AniWidgets.h"
#include "gui/base/VxGuiBase.h"
#include "gui/base/VxParamAttacher.h"
#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxCLAF_FlatButtons.h"
#include "gui/laf/VxCLAF_Knobs.h"
#include "gui/laf/VxCLAF_Menus.h"
#include "gui/laf/VxCLAF_Sliders.h"
#include "gui/laf/VxLafPool.h"
#include "model/MasterData.h"

#include <array>

/** The editor of one step-effect slot (M, N, O or P): its effect type, four knobs with an
    option toggle under each, and its mix. Choosing a type relabels the knobs and toggles, gives
    them that type's defaults and switches off what the type does not use. Every edit is written
    straight into "stepmodetree". */
class FxUnit : public VxGuiBase
{
public:
    static constexpr int numSlots = 4, numControls = 4;
    static constexpr int numTypes = 14;   // the types the selector offers, 1..14

    FxUnit (int slot, juce::Colour colour, MasterData& model);
    ~FxUnit() override;

    /** "B_C_M_" .. "B_C_P_" for slot 0..3. */
    static juce::String slotHead (int slot);
    /** The data model's letters after the head: knobs "g".."j", toggles "c".."f". */
    static juce::Identifier typeId (int slot);
    static juce::Identifier knobId (int slot, int knob);
    static juce::Identifier toggleId (int slot, int toggle);
    static juce::Identifier mixId (int slot);

    void setValueTree (juce::ValueTree root);
    /** Binds every widget to its property and shows the stored type. */
    void prepareParams();
    /** Shows the selected type and gives its knobs, toggles and mix that type's defaults. */
    void fxTypeChanged();
    void updateTextFromValFunc();
    /** Enables what the selected type uses. */
    void pwrButtonClicked();
    void resized() override;

    /** The type whose captions and enabled states are shown: the selected id, or 1 (Bypass,
        nothing enabled) while the stored type is none of the offered ones. */
    int shownType() const noexcept;

    const int slot;
    juce::ValueTree rootTree;

private:
    VxSharedLaf<VxCLAF_FlatButton5> toggleLaf;
    VxSharedLaf<VxCLAF_FxMenu> typeMenuLaf;
    VxSharedLaf<VxCLAF_FlatKnob3> knobLaf;
    VxSharedLaf<VxCLAF_VerSlider> mixLaf;
    VxSharedLaf<VxCLAF_Base> labelLaf;
    juce::SharedResourcePointer<FxSharedData> fxTable;
    juce::SharedResourcePointer<VxParamAttacher> paramAttacher;
    /** True while prepareParams binds: the selector's change then is the stored type, not a choice. */
    bool binding = false;
    /** The selector id the widgets are set up for; an echo of it is no choice. */
    int configuredId = 0;

public:
    AniCombo typeSelector;
    std::array<AniSlider, numControls> knobs;
    std::array<AniButton, numControls> toggles;
    AniSlider mixSlider;
    juce::Label mixLabel;
    juce::DrawablePath frame, badge, slotNumber, slotNumberGlow;

private:
    MasterData& masterData;
    const juce::Colour colour;

    void typeSelectionChanged();
    int shownRow() const noexcept { return shownType() - 1; }
    void showTypeLook (int row);
    void refreshKnobText (int knob);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxUnit)
};
