/*
 * Pins the default theme colours to their design ARGB values through a table of pointers to
 * members, so a single loop checks every field and reports failures by name. Separate tests cover
 * the per-slot colour arrays, the opacity rule with its one translucent exception, the 40 Hz fade
 * rate, and the sharing of a single theme instance through juce::SharedResourcePointer.
 */
#include "gui/base/GuiBase.h"

#include <gtest/gtest.h>

namespace
{
// One row of the table: the field name for failure output, a pointer to the colour member, and the
// expected ARGB.
struct ThemeCase
{
    const char* field;
    // A pointer to member lets one theme object be read at every row through theme.*member.
    juce::Colour Tromblet2_ColorTheme::*member;
    juce::uint32 argb;
};

// Every stored value, derived ones included: the design gives them as ARGB.
const ThemeCase themeCases[] = {
    { "bgColor", &Tromblet2_ColorTheme::bgColor, 0xff121212 },
    { "editorBgColor", &Tromblet2_ColorTheme::editorBgColor, 0xff3c3e40 },
    { "slicerBgColor", &Tromblet2_ColorTheme::slicerBgColor, 0xff303030 },
    { "cellBgColor", &Tromblet2_ColorTheme::cellBgColor, 0xff1d1d1d },
    { "sectionBgColor", &Tromblet2_ColorTheme::sectionBgColor, 0xff252525 },
    { "gridBlockColor", &Tromblet2_ColorTheme::gridBlockColor, 0xff999999 },
    { "knobTextColor", &Tromblet2_ColorTheme::knobTextColor, 0xffc0c0c0 },
    { "knobThumbColor", &Tromblet2_ColorTheme::knobThumbColor, 0x26c0c0c0 },
    { "knobOutlineColor", &Tromblet2_ColorTheme::knobOutlineColor, 0xff3f3f3f },
    { "knobLabelColor", &Tromblet2_ColorTheme::knobLabelColor, 0xffc0c0c0 },
    { "modSlotOutlineColor", &Tromblet2_ColorTheme::modSlotOutlineColor, 0xff404040 },
    { "modDispBgColor", &Tromblet2_ColorTheme::modDispBgColor, 0xff18191a },
    { "modDispLineColor", &Tromblet2_ColorTheme::modDispLineColor, 0xff606060 },
    { "modTrkSrcColor", &Tromblet2_ColorTheme::modTrkSrcColor, 0xff0fd795 },
    { "modLfoColor", &Tromblet2_ColorTheme::modLfoColor, 0xff3ea8fb },
    { "modTwoDLfoColor", &Tromblet2_ColorTheme::modTwoDLfoColor, 0xff8a75fe },
    { "modSahColor", &Tromblet2_ColorTheme::modSahColor, 0xfff58133 },
    { "modEnvColor", &Tromblet2_ColorTheme::modEnvColor, 0xffe85377 },
    { "selOnBgColor", &Tromblet2_ColorTheme::selOnBgColor, 0xffbbbbbb },
    { "selOffBgColor", &Tromblet2_ColorTheme::selOffBgColor, 0xff212223 },
    { "selOnTextColor", &Tromblet2_ColorTheme::selOnTextColor, 0xff101112 },
    { "selOffTextColor", &Tromblet2_ColorTheme::selOffTextColor, 0xff707070 },
    { "sel2OnBgColor", &Tromblet2_ColorTheme::sel2OnBgColor, 0xffbbbbbb },
    { "sel2OffBgColor", &Tromblet2_ColorTheme::sel2OffBgColor, 0xff303132 },
    { "sel2OnTextColor", &Tromblet2_ColorTheme::sel2OnTextColor, 0xff101112 },
    { "sel2OffTextColor", &Tromblet2_ColorTheme::sel2OffTextColor, 0xff999999 },
    { "stepCellColor", &Tromblet2_ColorTheme::stepCellColor, 0xff2d2e2f },
    { "stepTextColor", &Tromblet2_ColorTheme::stepTextColor, 0xffc0c0c0 },
    { "msgWndButtonColor", &Tromblet2_ColorTheme::msgWndButtonColor, 0xff141414 },
};
} // namespace

TEST (ColorTheme, StoresTheDesignValues)
{
    const Tromblet2_ColorTheme theme;
    for (const auto& c : themeCases)
        EXPECT_EQ ((theme.*(c.member)).getARGB(), c.argb) << c.field;
}

TEST (ColorTheme, SlotAndStepEffectColours)
{
    const Tromblet2_ColorTheme theme;
    const juce::uint32 slots[] = { 0xff59c4eb, 0xfff3cd53, 0xffe96b65, 0xffdfb33c,
                                   0xff78a6a5, 0xff7441a5, 0xfff58666, 0xffe12341 };
    // Eight sample-slot colours, indexed from 0 but reported as slots 1 to 8.
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ (theme.sampleSlotColors[i].getARGB(), slots[i]) << "slot " << i + 1;

    const juce::uint32 stepFx[] = { 0xff89a7a0, 0xffc3b388, 0xff9ca5b3, 0xffb99eaa };
    // Four step-effect colours, reported the same way.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (theme.stepFxColors[i].getARGB(), stepFx[i]) << "step-effect slot " << i + 1;
}

TEST (ColorTheme, OnlyTheKnobThumbIsTranslucentAndTheFadeRunsAtFortyHertz)
{
    const Tromblet2_ColorTheme theme;
    for (const auto& c : themeCases)
        if (c.member != &Tromblet2_ColorTheme::knobThumbColor)
        {
            EXPECT_TRUE ((theme.*(c.member)).isOpaque()) << c.field;
        }
    // The thumb's alpha is 0x26 out of 0xff.
    EXPECT_EQ (theme.knobThumbColor.getAlpha(), 0x26);
    // 40 Hz is the rate behind the 25 ms interval that the animated widgets use.
    EXPECT_EQ ((int) theme.aniTimerHz, 40);
}

TEST (ColorTheme, PanelsShareOneInstanceWhichOutlivesAnyOneOfThem)
{
    auto first = std::make_unique<juce::SharedResourcePointer<Tromblet2_ColorTheme>>();
    juce::SharedResourcePointer<Tromblet2_ColorTheme> second;
    // Two SharedResourcePointers resolve to the same object.
    EXPECT_EQ (&first->get(), &second.get());
    // Dropping the first pointer leaves the instance alive for the second, which still reads the
    // stored values.
    first.reset();
    EXPECT_EQ (second->editorBgColor.getARGB(), 0xff3c3e40u);
}
