/*
 * Checks how VxProps reads and writes named properties of a juce::Component. Numbers are read from
 * the stored value's text: a boolean true reads as 1, and non-numeric text reads as zero. Only an
 * absent name falls back to the default. Colours round-trip as eight hex digits with no prefix.
 * Indexed property names are built by putting the number inside the name.
 */
#include "gui/laf/VxComponentProps.h"

#include <gtest/gtest.h>

TEST (ComponentProps, NumbersAreReadThroughTheirTextForm)
{
    juce::Component c;
    c.getProperties().set ("fade", 0.25);
    c.getProperties().set ("svg", true);
    c.getProperties().set ("scale", "not a number");
    c.getProperties().set ("index", 1.0);

    EXPECT_FLOAT_EQ (VxProps::getFloat (c, VxProps::fade, 0.0f), 0.25f);
    EXPECT_EQ (VxProps::getInt (c, VxProps::svg, 0), 1);
    // The name is present, so the 1.0 default is not used: its text "not a number" reads as 0.
    EXPECT_FLOAT_EQ (VxProps::getFloat (c, VxProps::scale, 1.0f), 0.0f);
    EXPECT_EQ (VxProps::getInt (c, VxProps::index, 0), 1);
    EXPECT_FLOAT_EQ (VxProps::getFloat (c, VxProps::fontsize, 0.9f), 0.9f) << "missing name gives the default";
}

TEST (ComponentProps, ColoursSkipEverythingThatIsNoHexDigit)
{
    juce::Component c;
    EXPECT_EQ (VxProps::getColour (c, VxProps::svgoncolor, "0xff616263").getARGB(), 0xff616263u);
    VxProps::setColour (c, VxProps::bgc, juce::Colour (0xff27282c));
    EXPECT_EQ (VxProps::getText (c, VxProps::bgc, {}), "ff27282c");
    EXPECT_EQ (VxProps::getColour (c, VxProps::bgc, "00000000").getARGB(), 0xff27282cu);
    EXPECT_EQ (VxProps::modTrackColour (2).toString(), "mod2trkcolor");
    EXPECT_EQ (VxProps::modPolarity (1).toString(), "polindex1");
}
