/*
 * Checks the hover-fade widgets by calling their timer callbacks by hand instead of waiting for
 * real timer events. Each tick moves a fade level by 0.1 and publishes it as the VxProps fade
 * property, which the tests read back, and the widget colours are derived from that level. Mouse
 * enter and exit start the fade in either direction, a tick after the end stops the timer, and
 * disabled widgets never start it. The step widgets add a trigger state that lights them at once
 * and overrides the hover fade.
 */
#include "gui/base/GuiWidget.h"
#include "gui/laf/VxComponentProps.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
// Builds a mouse event at the component's origin, with c as both event and originating component,
// so the handlers can be called directly without a real pointer.
juce::MouseEvent mouseAt (juce::Component& c, juce::ModifierKeys mods = {})
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), {}, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &c, &c, now, {}, now, 1, false };
}

// -1 marks a widget that has not published a fade property.
float fadeOf (const juce::Component& c) { return VxProps::getFloat (c, VxProps::fade, -1.0f); }

/** Runs the widget's timer by hand: the published level after each tick. */
template <class Widget>
std::vector<float> tickAll (Widget& w, int ticks)
{
    std::vector<float> levels;
    for (int i = 0; i < ticks; ++i)
    {
        w.timerCallback();
        levels.push_back (fadeOf (w));
    }
    return levels;
}

// Expected level after each of ten rising ticks; the tenth stays a hair below 1.
const std::vector<float> fadeIn { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 0.9999999f };

void expectLevels (const std::vector<float>& got, const std::vector<float>& want)
{
    // The 2e-7 tolerance absorbs float rounding in the accumulated steps.
    ASSERT_EQ (got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR (got[i], want[i], 2e-7f) << "tick " << i + 1;
}
} // namespace

TEST (AniButton, FadesInAndOutOnTenTicksThenStopsItsTimer)
{
    AniButton b;
    b.onBaseColor = juce::Colour (0xffbbbbbb);
    b.offBaseColor = juce::Colour (0xff212223);
    b.onAmount = 0.2f;
    b.offAmount = 0.09f;
    EXPECT_EQ (fadeOf (b), 0.0f);

    b.mouseEnter (mouseAt (b));
    EXPECT_TRUE (b.isTimerRunning());
    // A 25 ms interval is the 40 Hz animation rate.
    EXPECT_EQ (b.getTimerInterval(), 25) << "40 Hz";
    expectLevels (tickAll (b, 10), fadeIn);
    // The off colour is the off base brightened by offAmount times the level: 0.09 × 0.9999999.
    EXPECT_EQ (b.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff212223).brighter (0.09f * 0.9999999f));

    b.timerCallback();
    EXPECT_FALSE (b.isTimerRunning()) << "the eleventh tick ends the fade";
    EXPECT_NEAR (fadeOf (b), 0.9999999f, 1e-7f);

    b.mouseExit (mouseAt (b));
    // Fading out walks the same levels back from 0.9 down to 0.1, then ends at 1 − 0.9999999
    // rather than zero.
    std::vector<float> out (fadeIn.rbegin() + 1, fadeIn.rend());
    out.push_back (1.0f - 0.9999999f);
    expectLevels (tickAll (b, 10), out);
    // The state is forced to over so that the next tick shows the finished fade resetting it.
    b.setState (juce::Button::buttonOver);
    b.timerCallback();
    EXPECT_EQ (b.getState(), juce::Button::buttonNormal) << "a finished fade-out leaves the button normal";
    // The on colour is brightened by onAmount times the residual level.
    EXPECT_EQ (b.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xffbbbbbb).brighter (0.2f * (1.0f - 0.9999999f)));
}

TEST (AniButton, LeavingHalfwayRestartsFromTheTopAndDisabledButtonsShowTheirBase)
{
    AniButton b;
    b.onBaseColor = juce::Colour (0xff808080);
    b.offBaseColor = juce::Colour (0xff202020);
    b.offAmount = 0.0f;
    b.mouseEnter (mouseAt (b));
    // Five ticks bring the level to 0.5.
    tickAll (b, 5);
    b.mouseExit (mouseAt (b));
    // One tick after leaving halfway gives 0.9, not 0.4, because the fade-out starts from the top.
    b.timerCallback();
    EXPECT_NEAR (fadeOf (b), 0.9f, 1e-6f);
    EXPECT_EQ (b.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff202020)) << "amount 0 keeps the colour";

    // While disabled, enter starts no fade and the on colour stays the plain base.
    b.setEnabled (false);
    b.mouseEnter (mouseAt (b));
    EXPECT_FALSE (b.isTimerRunning());
    EXPECT_EQ (fadeOf (b), 0.0f);
    EXPECT_EQ (b.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xff808080));
}

TEST (AniWidgets, SliderAndComboFadeOnlyWhileEnabled)
{
    AniSlider s;
    s.mouseEnter (mouseAt (s));
    expectLevels (tickAll (s, 10), fadeIn);

    AniCombo c;
    c.baseColor = juce::Colour (0xff303030);
    c.amount = 0.5f;
    c.mouseEnter (mouseAt (c));
    c.timerCallback();
    // The combo colour is amount 0.5 times the first-tick level 0.1, which gives brighter (0.05).
    EXPECT_EQ (c.findColour (juce::ComboBox::backgroundColourId), juce::Colour (0xff303030).brighter (0.05f));
    EXPECT_FALSE (c.getProperties().contains (VxProps::fade)) << "the combo publishes no level";

    AniSlider disabled;
    disabled.setEnabled (false);
    disabled.mouseEnter (mouseAt (disabled));
    EXPECT_FALSE (disabled.isTimerRunning());
}

TEST (AniStepButton, PlayingStepLightsAtOnceAndFadesOutWhenItStops)
{
    AniStepButton cell;
    const juce::Colour base (0xff27282c);
    // bgc holds the cell colour as ARGB text before any interaction.
    EXPECT_EQ (VxProps::getText (cell, VxProps::bgc, {}), "ff27282c");

    cell.setTrigState (true);
    EXPECT_EQ (fadeOf (cell), 1.0f);
    // A trigger lights the cell at once: level 1 with no timer, and the background brightened by
    // 0.133.
    EXPECT_EQ (VxProps::getColour (cell, VxProps::bgc, {}), base.brighter (0.133f));

    cell.mouseEnter (mouseAt (cell));
    EXPECT_TRUE (cell.isHovered);
    EXPECT_FALSE (cell.isTimerRunning()) << "a playing cell does not fade";
    cell.mouseEnter (mouseAt (cell));
    EXPECT_FALSE (cell.isTimerRunning()) << "a second enter does nothing";

    // Trigger off while hovered keeps level 1 and drops the background to the hover brightness of
    // 0.048.
    cell.setTrigState (false);
    EXPECT_EQ (fadeOf (cell), 1.0f) << "still hovered: stays lit";
    EXPECT_EQ (VxProps::getColour (cell, VxProps::bgc, {}), base.brighter (0.048f));

    cell.mouseExit (mouseAt (cell));
    // Once unhovered, a trigger on-off pair starts the fade-out, and its first tick scales 0.048
    // by 0.9.
    cell.setTrigState (true);
    cell.setTrigState (false);
    EXPECT_TRUE (cell.isTimerRunning()) << "not hovered: fades out";
    cell.timerCallback();
    EXPECT_EQ (VxProps::getColour (cell, VxProps::bgc, {}), base.brighter (0.048f * 0.9f));
    // Ten more ticks end the fade; the residual level leaves a sliver of brightening in the final
    // bgc text.
    tickAll (cell, 10);
    EXPECT_FALSE (cell.isTimerRunning());
    EXPECT_EQ (VxProps::getText (cell, VxProps::bgc, {}), base.brighter (0.048f * (1.0f - 0.9999999f)).toString());
}

TEST (AniStepSlider, HasNoFadeUntilItsFirstTickAndItsBarFollowsTheLevel)
{
    AniStepSlider bar;
    bar.barColor = juce::Colour (0xff59c4eb);
    // The slider's fade property appears only with its first tick.
    EXPECT_FALSE (bar.getProperties().contains (VxProps::fade));
    EXPECT_EQ (VxProps::getText (bar, VxProps::bgc, {}), "ff2d2e2f");

    bar.mouseEnter (mouseAt (bar));
    bar.timerCallback();
    EXPECT_NEAR (fadeOf (bar), 0.1f, 1e-6f);
    // Thumb alpha runs from 0.7 at level 0 to 1 at level 1, so level 0.1 gives 0.73.
    EXPECT_EQ (bar.findColour (juce::Slider::thumbColourId), juce::Colour (0xff59c4eb).withAlpha (0.7f + 0.3f * 0.1f));

    // Triggering shows the bar colour at full alpha and stops any running fade.
    bar.setTrigState (true);
    EXPECT_EQ (bar.findColour (juce::Slider::thumbColourId), juce::Colour (0xff59c4eb));
    EXPECT_FALSE (bar.isTimerRunning());
}

TEST (RndButton, RemembersTheRightButtonBeforeListenersHear)
{
    RndButton b;
    std::vector<int> seen;
    b.onClick = [&] { seen.push_back (b.isRightClick); };

    for (auto button : { juce::ModifierKeys::rightButtonModifier, juce::ModifierKeys::leftButtonModifier })
    {
        // The modifiers are set before each click so that the button can record which mouse button
        // was held; the click arrives through the message loop, which runMessages drains before
        // the modifiers change again.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (button);
        b.triggerClick();
        vxtest::runMessages (30);
    }
    // The modifiers are cleared so later tests start with no buttons held.
    juce::ModifierKeys::currentModifiers = {};
    EXPECT_EQ (seen, (std::vector<int> { 1, 0 }));
}
