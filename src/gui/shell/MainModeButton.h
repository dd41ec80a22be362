/*
 * Declares the mode selector as a Value listener on its slider's value and as an AsyncUpdater that
 * applies those changes later on the message thread. The buttons, modeSlider and index are public,
 * and index holds the last button index set by a click or an update.
 */
#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxGuiBase.h"
#include "gui/base/VxParamAttacher.h"
#include "gui/laf/VxCLAF_TopBarButtons.h"
#include "gui/laf/VxLafPool.h"

/** "GRID" and "STEP": the main mode, bound to "Z_m" of "slicertree". */
class MainModeButton : public VxGuiBase, public juce::Value::Listener, public juce::AsyncUpdater
{
public:
    MainModeButton();
    ~MainModeButton() override;

    void prepareParams (juce::ValueTree tree, const juce::Identifier& property);
    void buttonClicked (juce::Button*);
    void valueChanged (juce::Value&) override;
    void handleAsyncUpdate() override;
    int getCurActiveButtonIndex() const noexcept { return index; }
    void resized() override;

private:
    VxSharedLaf<VxCLAF_BankButton> laf;

public:
    std::array<AniButton, 2> buttons;
    juce::Slider modeSlider;
    int index = 0;

private:
    VxParamAttacher attacher;
};
