/*
 * Builds the editor's single palette, mostly from fixed colour values; a few entries are made by
 * brightening or darkening another colour. slicerBgColor, cellBgColor and sectionBgColor are
 * brightened from bgColor, which is only safe because bgColor is declared, and so initialised,
 * before them. The step-effect colours are not in the initialiser list; the constructor body fills
 * them from the pastel table.
 */
#include "gui/base/Tromblet2_ColorTheme.h"

namespace
{
// Pastels of the four step-effect slots; the theme shows them darkened.
constexpr juce::uint32 stepFxPastels[] = { 0xffa5c9c1, 0xffead7a4, 0xffbcc7d7, 0xffdebecc };
// Every pastel is darkened by this same amount, so changing it shifts all four step-effect colours
// together.
constexpr float stepFxDarkening = 0.2f;
} // namespace

// Members are initialised in declaration order, not the order of this list. Any entry that reads
// another colour must stay below it in the struct.
Tromblet2_ColorTheme::Tromblet2_ColorTheme()
    : bgColor (0xff121212),
      editorBgColor (juce::Colour (0xff434547).darker (0.1f)),
      slicerBgColor (bgColor.brighter (0.15f)),
      cellBgColor (bgColor.brighter (0.05f)),
      sectionBgColor (bgColor.brighter (0.09f)),
      gridBlockColor (0xff999999),
      knobTextColor (0xffc0c0c0),
      knobThumbColor (juce::Colour (0xffc0c0c0).withAlpha (0.15f)),
      knobOutlineColor (0xff3f3f3f),
      knobLabelColor (0xffc0c0c0),
      modSlotOutlineColor (0xff404040),
      modDispBgColor (0xff18191a),
      modDispLineColor (0xff606060),
      modTrkSrcColor (0xff0fd795),
      modLfoColor (0xff3ea8fb),
      modTwoDLfoColor (0xff8a75fe),
      modSahColor (0xfff58133),
      modEnvColor (0xffe85377),
      selOnBgColor (0xffbbbbbb),
      selOffBgColor (0xff212223),
      selOnTextColor (0xff101112),
      selOffTextColor (0xff707070),
      sel2OnBgColor (0xffbbbbbb),
      sel2OffBgColor (0xff303132),
      sel2OnTextColor (0xff101112),
      sel2OffTextColor (0xff999999),
      stepCellColor (0xff2d2e2f),
      stepTextColor (0xffc0c0c0),
      sampleSlotColors { juce::Colour (0xff59c4eb),
                         juce::Colour (0xfff3cd53),
                         juce::Colour (0xffec6d67).darker (0.01f),
                         juce::Colour (0xfff6c543).darker (0.1f),
                         juce::Colour (0xff78a6a5),
                         juce::Colour (0xff672f9c).brighter (0.1f),
                         juce::Colour (0xfff58666),
                         juce::Colour (0xffe42442).darker (0.01f) },
      msgWndButtonColor (0xff141414)
{
    // The loop bound comes from stepFxColors, so the pastel table must have at least that many
    // entries (four).
    for (size_t i = 0; i < stepFxColors.size(); ++i)
        stepFxColors[i] = juce::Colour (stepFxPastels[i]).darker (stepFxDarkening);
}
