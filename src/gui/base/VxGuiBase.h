#pragma once

#include "gui/base/Tromblet2_ColorTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Base of every editor panel: a component holding the shared colour theme. */
class VxGuiBase : public juce::Component
{
public:
    VxGuiBase() = default;
    ~VxGuiBase() override = default;

    /** A panel that shows a call-out box with buttons hears which one was pressed. */
    virtual void calloutBoxButtonIsClicked (int /*buttonIndex*/) {}
    virtual void localPresetIsChanged() {}

protected:
    juce::SharedResourcePointer<Tromblet2_ColorTheme> colorTheme;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxGuiBase)
};
