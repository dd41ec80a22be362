#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace vxtest
{
/** Whether the windowing layer reached a screen. Menus, call-out boxes and dialogs open windows
    of their own, and without a screen the framework crashes building them. */
inline bool hasDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}
} // namespace vxtest

/** Skips the rest of a test that opens windows of its own when there is no screen to put them on. */
#define VX_SKIP_WITHOUT_DISPLAY()                                                                                                   \
    if (vxtest::hasDisplay())                                                                                                       \
    {                                                                                                                               \
    }                                                                                                                               \
    else                                                                                                                            \
        GTEST_SKIP() << "needs a display for the windows it opens; none was found (run it under xvfb-run)"
