/*
 * Checks the tooltip strip. TooltipPanel lays out an info icon and a tooltip line from its own
 * height and gives each fixed colours and alphas. TooltipComponent chooses which component's
 * tooltip to show, and it polls only while visible. The panel tests set bounds on a default panel
 * and read back the children's bounds and colours. The component tests call getTipFor directly on
 * small component trees instead of hovering over them.
 */
#include "gui/base/TooltipPanel.h"

#include <gtest/gtest.h>

TEST (TooltipPanel, LaysOutIconAndLineFromItsHeight)
{
    TooltipPanel panel;
    panel.setBounds (0, 0, 1024, 31);
    // At height 31 the icon is a 24 px square inset 3 px from the left and 4 px from the top, and
    // the line starts at x 45 with a width of 696.
    EXPECT_EQ (panel.infoIcon.getBounds(), juce::Rectangle<int> (3, 4, 24, 24));
    EXPECT_EQ (panel.tooltipLine.getBounds(), juce::Rectangle<int> (45, 4, 696, 24));

    // At height 20 the icon shrinks to 15 px. The line starts 11 px past the icon's right edge, so
    // 2 + 15 + 11 = 28.
    panel.setBounds (0, 0, 1024, 20); // as the main panel places it
    EXPECT_EQ (panel.infoIcon.getBounds(), juce::Rectangle<int> (2, 3, 15, 15));
    EXPECT_EQ (panel.tooltipLine.getX(), 2 + 15 + 11);

    // A 1 px height leaves no room, so the icon's bounds are empty and the line's height is 0
    // rather than negative.
    panel.setBounds (0, 0, 1024, 1);
    EXPECT_TRUE (panel.infoIcon.getBounds().isEmpty());
    EXPECT_EQ (panel.tooltipLine.getHeight(), 0);
}

TEST (TooltipPanel, ColoursOfTheTwoLabels)
{
    TooltipPanel panel;
    // getARGB returns an unsigned 32-bit value, so the expected colours carry the u suffix to
    // compare without sign warnings.
    EXPECT_EQ (panel.infoIcon.findColour (juce::Label::backgroundColourId).getARGB(), 0xff121212u);
    EXPECT_EQ (panel.infoIcon.findColour (juce::Label::textColourId).getARGB(), 0xffafafafu);
    EXPECT_EQ (panel.tooltipLine.findColour (juce::Label::textColourId).getARGB(), 0xffd5d5d5u);
    EXPECT_EQ (panel.tooltipLine.getName(), "tooltip");
    EXPECT_EQ (panel.tooltipLine.getJustificationType(), juce::Justification::centredLeft);
    EXPECT_FALSE (panel.infoIcon.isEditable());
}

TEST (TooltipComponent, ShowsOnlyTheComponentsOwnTooltip)
{
    TooltipComponent line;
    juce::Component plain;
    juce::TextButton parent ("p"), child ("c");
    parent.setTooltip ("sets the master volume");
    parent.addChildComponent (child);

    // A null pointer and a component that is not a tooltip client both give empty text instead of
    // failing.
    EXPECT_EQ (line.getTipFor (nullptr), "");
    EXPECT_EQ (line.getTipFor (&plain), "") << "not a tooltip client";
    EXPECT_EQ (line.getTipFor (&parent), "sets the master volume");
    // The child shows nothing even though its parent has a tip, so the lookup does not climb to
    // ancestors.
    EXPECT_EQ (line.getTipFor (&child), "") << "a parent's tooltip is not shown for its child";
}

TEST (TooltipComponent, NothingOutsideAModalComponent)
{
    TooltipComponent line;
    juce::Component root;
    juce::TextButton outside ("o"), dialogButton ("d");
    juce::Component dialog;
    outside.setTooltip ("outside");
    dialogButton.setTooltip ("inside");
    root.addAndMakeVisible (outside);
    root.addAndMakeVisible (dialog);
    dialog.addAndMakeVisible (dialogButton);

    // Passing false enters the modal state without taking keyboard focus. Only the tip lookup is
    // under test.
    dialog.enterModalState (false);
    EXPECT_EQ (line.getTipFor (&outside), "");
    EXPECT_EQ (line.getTipFor (&dialogButton), "inside");
    dialog.exitModalState (0);
    EXPECT_EQ (line.getTipFor (&outside), "outside");
}

TEST (TooltipComponent, PollsOnlyWhileVisible)
{
    TooltipComponent line;
    // When the main mouse source cannot hover, the line never starts its timer, so the remaining
    // checks would not hold.
    if (! juce::Desktop::getInstance().getMainMouseSource().canHover())
        GTEST_SKIP() << "no hovering pointer: the line never polls";
    EXPECT_TRUE (line.isTimerRunning()) << "from construction";
    EXPECT_EQ (line.getTimerInterval(), 123);
    // Showing and then hiding stops the timer, and showing again restarts it.
    line.setVisible (true);
    line.setVisible (false);
    EXPECT_FALSE (line.isTimerRunning());
    line.setVisible (true);
    EXPECT_TRUE (line.isTimerRunning());
}

TEST (TooltipPanel, IconAndLineDrawInTheirOwnLooks)
{
    TooltipPanel panel;
    panel.setBounds (0, 0, 1024, 20);
    // A long run of wide capitals gives solid glyph strokes, so some pixel reaches the full alpha
    // the text is painted with.
    panel.tooltipLine.setText ("MMMMMMMMMMMM", juce::dontSendNotification);
    // Returns the highest alpha of any pixel in a snapshot, which measures the opacity a component
    // paints with. The tolerance of 3 allows for rounding of 0.7 × 255 = 178.5.
    const auto maxAlpha = [] (juce::Component& c)
    {
        const auto image = c.createComponentSnapshot (c.getLocalBounds());
        int a = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                a = juce::jmax (a, (int) image.getPixelAt (x, y).getAlpha());
        return a;
    };
    EXPECT_NEAR (maxAlpha (panel.tooltipLine), 0.7 * 255, 3) << "the text at alpha 0.7";
    EXPECT_NEAR (maxAlpha (panel.infoIcon), 0.9 * 255, 3) << "the info icon at alpha 0.9";
}
