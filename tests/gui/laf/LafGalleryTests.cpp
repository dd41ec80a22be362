/*
 * Paints every look-and-feel of the GUI in four widget states (off, on, hover, disabled) into one
 * large image and checks that image against a stored reference picture. galleryRows turns a Lafs
 * object into Rows of Items; each Item has a caption, a per-state size and a draw callback. The
 * callback builds a fresh JUCE widget, sets it up for the requested state, attaches the
 * look-and-feel, calls that look-and-feel's paint hooks directly and detaches it again. The test
 * lays the Items out in wrapped cells, paints each state into its own clipped region, checks the
 * shared VxLafPool size against Lafs::count, matches the reference and saves slices. Items hold
 * their look-and-feels by reference, so the Lafs object must outlive the rows built from it.
 */
#include "LafTestKit.h"
#include "support/Artefacts.h"
#include "support/ReferenceImage.h"

#include "gui/laf/VxCLAF_BrowserLafs.h"
#include "gui/laf/VxCLAF_DirButtons.h"
#include "gui/laf/VxCLAF_FlatButtons.h"
#include "gui/laf/VxCLAF_Knobs.h"
#include "gui/laf/VxCLAF_Labels.h"
#include "gui/laf/VxCLAF_MasterControls.h"
#include "gui/laf/VxCLAF_Menus.h"
#include "gui/laf/VxCLAF_RsButtons.h"
#include "gui/laf/VxCLAF_ShapeLafs.h"
#include "gui/laf/VxCLAF_Sliders.h"
#include "gui/laf/VxCLAF_StepButtons.h"
#include "gui/laf/VxCLAF_TabButtons.h"
#include "gui/laf/VxCLAF_ToolbarButtons.h"
#include "gui/laf/VxCLAF_TopBarButtons.h"
#include "gui/laf/VxCLAF_TrackButtons.h"
#include "gui/laf/VxCLAF_ValueBoxes.h"
#include "gui/laf/VxCLAF_WaveButtons.h"
#include "gui/laf/VxLafPool.h"

#include <gtest/gtest.h>

using namespace laftest;

namespace
{
// The four states every widget is shown in.
enum class State { off, on, hover, disabled };
// The order here sets the left-to-right order of the four state columns in every cell, and it
// matches the "(off, on, hover, disabled)" suffix the test draws after each family title.
constexpr State allStates[] = { State::off, State::on, State::hover, State::disabled };
using Props = std::vector<std::pair<const char*, juce::var>>;

// Four ARGB colours handed to setButtonColours in the order on face, off face, on text, off text,
// so a palette literal must list its values in that order.
struct Palette
{
    juce::uint32 onFace, offFace, onText, offText;
};
// Palettes the panels give their buttons.
constexpr Palette selector1 { 0xffbbbbbb, 0xff212223, 0xff101112, 0xff707070 };
constexpr Palette selector2 { 0xffbbbbbb, 0xff303132, 0xff101112, 0xff999999 };
constexpr Palette stepCells { 0xffadadad, 0xff2d2e2f, 0xff2d2e2f, 0xff606060 };
constexpr Palette browser { 0xff505050, 0xff303030, 0xff505050, 0xffeeeeee };
constexpr Palette iconButtons { 0xff3a3b3c, 0xff2d2e2f, 0xff59c4eb, 0xffa0a0a0 };
// The alpha byte of both face colours is zero, so the faces paint transparent and only the two
// text colours change between the on and off states.
constexpr Palette clearFace { 0x00000000, 0x00000000, 0xffeeeeee, 0xff909090 };

// One widget in the gallery: its caption, the width and height of a single state's cell, and a
// callback that paints one state.
struct Item
{
    juce::String name;
    int w, h;
    // The test calls this with the origin already moved to the cell's top-left corner and the clip
    // reduced to w by h, so the callback paints in local coordinates starting at 0, 0.
    std::function<void (juce::Graphics&, State)> draw;
};

// A heading plus the widgets shown under it; the layout starts each Row on a new line below its
// heading and wraps its items at the image width.
struct Row
{
    juce::String family;
    std::vector<Item> items;
};

// A button in a state, painted by its look-and-feel's two hooks.
Item button (const juce::String& name, juce::LookAndFeel& laf, int w, int h, const juce::String& text, Palette p, Props props = {},
             int edges = 0)
{
    // The look-and-feel is captured by reference and everything else by value. The look-and-feel
    // must therefore outlive the Item, while the text, palette and props are copied. A new
    // TextButton is built on every call, so no toggle, enabled or property state carries from one
    // state column to the next.
    return { name, w, h, [&laf, w, h, text, p, props, edges] (juce::Graphics& g, State s) {
                juce::TextButton b (text);
                b.setSize (w, h);
                setButtonColours (b, p.onFace, p.offFace, p.onText, p.offText);
                b.setConnectedEdges (edges);
                // Caller props go in before the state-driven property below, so in the hover state
                // "fade" is always 1.0 even if a caller passed its own "fade".
                for (auto& [k, v] : props)
                    b.getProperties().set (k, v);
                // Only the on column has the toggle set. Off, hover and disabled all draw an
                // un-toggled button, and disabled differs only through setEnabled below.
                b.setToggleState (s == State::on, juce::dontSendNotification);
                b.setEnabled (s != State::disabled);
                // Hover is signalled twice: as this "fade" property and as the highlighted flag
                // passed to both hooks below. A look-and-feel that reads either one therefore gets
                // the hover look.
                if (s == State::hover)
                    b.getProperties().set ("fade", 1.0);
                // The button is pointed at the same look-and-feel whose hooks are called. Any
                // lookups the hooks make through the button's own look-and-feel resolve to the
                // same object.
                b.setLookAndFeel (&laf);
                // The background colour argument is an empty Colour and the "button down" flag is
                // always false, so no column shows the pressed look. The look-and-feel is expected
                // to take its colours from the button's colour IDs.
                laf.drawButtonBackground (g, b, {}, s == State::hover, false);
                laf.drawButtonText (g, b, s == State::hover, false);
                // Detaching before the button leaves scope mirrors the attach above, so the
                // look-and-feel is not left set on a widget that is about to be destroyed.
                b.setLookAndFeel (nullptr);
            } };
}

// The hover-translucent thumb of the value boxes, as the theme gives it.
constexpr juce::uint32 boxThumb = 0x5a59c4eb;

// Gives a slider the fixed gallery palette, then applies the item's props, the enabled flag and
// the hover "fade" property. Both rotary and linear use it, so their shared colours stay in one
// place.
void styleSlider (juce::Slider& sl, State s, Props props)
{
    // These colour IDs are set before the props loop, but props only write component properties. A
    // caller therefore cannot override a colour through props; the rotary helper overrides the
    // thumb colour afterwards instead.
    sl.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffc0c0c0));
    sl.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff656565));
    sl.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff303030));
    sl.setColour (juce::Slider::thumbColourId, juce::Colour (0xff59c4eb));
    sl.setColour (juce::Slider::trackColourId, juce::Colour (0xff3ea8fb));
    sl.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff707070));
    sl.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff161616));
    for (auto& [k, v] : props)
        sl.getProperties().set (k, v);
    // Disabled is the only state that turns the slider off. On and hover differ through the value
    // and through properties set by the callers.
    sl.setEnabled (s != State::disabled);
    if (s == State::hover)
        sl.getProperties().set ("fade", 1.0);
}

// A rotary slider in a state, painted by calling drawRotarySlider with the slider's own value
// proportion. The optional text function replaces the slider's value-to-text conversion for
// look-and-feels that draw the value as text.
Item rotary (const juce::String& name, juce::LookAndFeel& laf, int w, int h, double lo, double hi, double value, Props props = {},
             std::function<juce::String (double)> text = {})
{
    return { name, w, h, [&laf, w, h, lo, hi, value, props, text, name] (juce::Graphics& g, State s) {
                juce::Slider sl (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
                // The slider name is the first word of the item name, for example "Master Vol"
                // becomes "Master" and "numbox bi" becomes "numbox". A name with no space is used
                // whole.
                sl.setName (name.upToFirstOccurrenceOf (" ", false, false));
                sl.setSize (w, h);
                sl.setRange (lo, hi);
                // The start and end angles are passed in the same pair to drawRotarySlider below.
                // The slider's stored rotary parameters and the geometry being drawn therefore
                // agree, and stop-at-end is turned on.
                sl.setRotaryParameters (3.9269909f, 8.6393804f, true);
                if (text)
                    sl.textFromValueFunction = text;
                // True only for the two value-box look-and-feels. They get the translucent
                // boxThumb colour instead of the solid thumb colour that styleSlider sets.
                const bool box = dynamic_cast<VxCLAF_Numbox*> (&laf) != nullptr || dynamic_cast<VxCLAF_MasterVolBox*> (&laf) != nullptr;
                // Two decimals apply whenever no text function was passed and the look-and-feel
                // asks the slider for its value text.
                sl.setNumDecimalPlacesToDisplay (2);
                // The on column moves the value to 80% of the range so it differs visibly from the
                // others. For 0 to 1 that is 1 - 0.2 = 0.8, and for -1 to 1 it is 1 - 0.4 = 0.6.
                // Off, hover and disabled all use the given value.
                sl.setValue (s == State::on ? hi - 0.2 * (hi - lo) : value, juce::dontSendNotification);
                styleSlider (sl, s, props);
                // This has to come after styleSlider, which sets the ordinary thumb colour; called
                // in the other order, the value boxes would lose their translucent thumb.
                if (box)
                    sl.setColour (juce::Slider::thumbColourId, juce::Colour (boxThumb));
                sl.setLookAndFeel (&laf);
                // The proportion is taken from the slider itself. For range 0 to 1 with value 0.35
                // it is 0.35. For range -1 to 1 with value -0.5 it is 0.25. For the on column of a
                // -1 to 1 slider it is 0.8.
                laf.drawRotarySlider (g, 0, 0, w, h, (float) sl.valueToProportionOfLength (sl.getValue()), 3.9269909f, 8.6393804f, sl);
                sl.setLookAndFeel (nullptr);
            } };
}

// A linear slider in a state, painted by calling drawLinearSlider with a thumb position in pixels
// that the code works out from the value proportion.
Item linear (const juce::String& name, juce::LookAndFeel& laf, int w, int h, juce::Slider::SliderStyle style, double lo, double hi,
             double value, Props props = {})
{
    return { name, w, h, [&laf, w, h, style, lo, hi, value, props] (juce::Graphics& g, State s) {
                juce::Slider sl (style, juce::Slider::NoTextBox);
                sl.setSize (w, h);
                sl.setRange (lo, hi);
                sl.setNumDecimalPlacesToDisplay (1);
                // The on column uses 85% of the range. For -24 to 24 that is 24 - 0.15 × 48 =
                // 16.8, and for 0 to 1 it is 0.85.
                sl.setValue (s == State::on ? hi - 0.15 * (hi - lo) : value, juce::dontSendNotification);
                styleSlider (sl, s, props);
                if (s == State::hover)
                {
                    // Only linear sliders get these two properties in the hover state, on top of
                    // the "fade" property that styleSlider sets, so a look-and-feel reading either
                    // flag shows its hover or drag look.
                    sl.getProperties().set ("mouseover", 1);
                    sl.getProperties().set ("mousedown", 1);
                }
                // The proportion comes from the slider's own range mapping, so a bipolar range
                // maps its centre to 0.5. For example, -12 in -24 to 24 gives 0.25.
                const float p = (float) sl.valueToProportionOfLength (sl.getValue());
                // Vertical styles count pixels from the top, so larger values sit higher. A
                // 110-pixel fader at 0.7 puts its thumb at 110 × 0.3 = 33. A 100-pixel horizontal
                // pan at 0.5 puts it at 50. isVertical is also true for the bar-vertical style, so
                // step bars take the vertical branch.
                const float pos = sl.isVertical() ? (float) h * (1.0f - p) : (float) w * p;
                sl.setLookAndFeel (&laf);
                // The minimum and maximum slider positions are passed as 0, so only single-value
                // styles are painted through this helper.
                laf.drawLinearSlider (g, 0, 0, w, h, pos, 0.0f, 0.0f, style, sl);
                sl.setLookAndFeel (nullptr);
            } };
}

// A combo box in a state, drawn as its box and arrow followed by a label placed where the
// look-and-feel puts the combo text. This mirrors how a real combo box lays out its text label.
Item combo (const juce::String& name, juce::LookAndFeel& laf, int w, int h, const juce::String& text, Props props = {})
{
    return { name, w, h, [&laf, w, h, text, props] (juce::Graphics& g, State s) {
                juce::ComboBox box;
                box.setSize (w, h);
                for (auto& [k, v] : props)
                    box.getProperties().set (k, v);
                // Hover is shown only by this lighter background colour. Unlike buttons and
                // sliders, no "fade" property is set on the box.
                box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (s == State::hover ? 0xff3a3b3c : 0xff2d2e2f));
                box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff505050));
                box.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffc0c0c0));
                box.setEnabled (s != State::disabled);
                juce::Label label;
                // The on column changes the text so it differs visibly. One exact text is swapped
                // for another, and any other text gets "+" appended, so "Bank A" becomes "Bank A+"
                // and "1/16" becomes "1/16+".
                label.setText (s == State::on ? (text == "?1" ? "><2" : text + "+") : text, juce::dontSendNotification);
                label.setColour (juce::Label::textColourId, juce::Colour (0xffc0c0c0));
                label.setEnabled (s != State::disabled);
                box.setLookAndFeel (&laf);
                label.setLookAndFeel (&laf);
                // The box is drawn as not pressed, with its button area covering the whole box.
                laf.drawComboBox (g, w, h, false, 0, 0, w, h, box);
                // The look-and-feel decides the label bounds inside the box, and drawLabel below
                // paints at those bounds, so the gallery shows the look-and-feel's own text
                // placement.
                laf.positionComboBoxText (box, label);
                // The saved state restores the graphics origin when the lambda returns. The
                // label's origin shift therefore does not reach the next state column, whose
                // origin the test sets itself.
                juce::Graphics::ScopedSaveState state (g);
                // drawLabel paints in the label's local coordinates, so the origin is moved to the
                // label's position inside the box before drawing.
                g.setOrigin (label.getPosition());
                laf.drawLabel (g, label);
                // Both widgets are detached in the reverse order they were attached, before they
                // go out of scope.
                label.setLookAndFeel (nullptr);
                box.setLookAndFeel (nullptr);
            } };
}

// A centred label in a state. Only the on column changes anything: it uses a brighter text colour.
// Nothing here reads State::hover, so the hover column draws the same as off, and disabled differs
// only through setEnabled.
Item labelItem (const juce::String& name, juce::LookAndFeel& laf, int w, int h, const juce::String& text, Props props = {})
{
    return { name, w, h, [&laf, w, h, text, props] (juce::Graphics& g, State s) {
                juce::Label label ({}, text);
                label.setSize (w, h);
                label.setJustificationType (juce::Justification::centred);
                label.setColour (juce::Label::textColourId, juce::Colour (s == State::on ? 0xffeeeeee : 0xffc0c0c0));
                label.setColour (juce::Label::backgroundColourId, juce::Colour (0xff707070));
                for (auto& [k, v] : props)
                    label.getProperties().set (k, v);
                label.setEnabled (s != State::disabled);
                label.setLookAndFeel (&laf);
                laf.drawLabel (g, label);
                label.setLookAndFeel (nullptr);
            } };
}

// Every look-and-feel's shared instance, as the panels hold them.
struct Lafs
{
    // Each member is one look-and-feel class held for the whole test. Items capture the object
    // behind each member by reference, so every Row built from a Lafs is only valid while that
    // Lafs lives.
    VxSharedLaf<VxCLAF_FlatButton> flat;
    VxSharedLaf<VxCLAF_FlatButton2> flat2;
    VxSharedLaf<VxCLAF_FlatButton3> flat3;
    VxSharedLaf<VxCLAF_FlatButton4> flat4;
    VxSharedLaf<VxCLAF_FlatButton5> flat5;
    VxSharedLaf<VxCLAF_PresetButton> preset;
    VxSharedLaf<VxCLAF_PopButton> pop;
    VxSharedLaf<VxCLAF_BankButton> bank;
    VxSharedLaf<VxCLAF_BrowserButton> browserButton;
    VxSharedLaf<VxCLAF_RootButton> root;
    VxSharedLaf<VxCLAF_FileBrowserComp> fileRows;
    VxSharedLaf<VxCLAF_VolKnob> volKnob;
    VxSharedLaf<VxCLAF_MasterVolBox> masterVol;
    VxSharedLaf<VxCLAF_SendFxPwrButton> sendPwr;
    VxSharedLaf<VxCLAF_ConnectButton> connect;
    VxSharedLaf<VxCLAF_ToggleButton> toggle;
    VxSharedLaf<VxCLAF_TabButton> tab;
    VxSharedLaf<VxCLAF_TabSelButton> tabSel;
    VxSharedLaf<VxCLAF_CloseButton> close;
    VxSharedLaf<VxCLAF_CloseButton2> close2;
    VxSharedLaf<VxCLAF_StepButton> step;
    VxSharedLaf<VxCLAF_StepButton2> step2;
    VxSharedLaf<VxCLAF_StpButton> stp;
    VxSharedLaf<VxCLAF_StepPrmButton> stepPrm;
    VxSharedLaf<VxCLAF_RvrsButton> rvrs;
    VxSharedLaf<VxCLAF_MixerTrkButton> mixerTrk;
    VxSharedLaf<VxCLAF_MonoPolyButton> monoPoly;
    VxSharedLaf<VxCLAF_TrkEditButton> trkEdit;
    VxSharedLaf<VxCLAF_TrkEditButton2> trkEdit2;
    VxSharedLaf<VxCLAF_SlicerUnitSelButton> slot;
    VxSharedLaf<VxCLAF_DirButton> dir;
    VxSharedLaf<VxCLAF_DirButton2> dir2;
    VxSharedLaf<VxCLAF_DotMenuButton> dots;
    VxSharedLaf<VxCLAF_PrevButton> prev;
    VxSharedLaf<VxCLAF_AddButton> add;
    VxSharedLaf<VxCLAF_EditButton> edit;
    VxSharedLaf<VxCLAF_WaveformButton> wave;
    VxSharedLaf<VxCLAF_LfoButton> lfo;
    VxSharedLaf<VxCLAF_RsButton> rs;
    VxSharedLaf<VxCLAF_ConnectButton2> connect2;
    VxSharedLaf<VxCLAF_DriveButton> drive;
    VxSharedLaf<VxCLAF_ToolbarButton> toolbar;
    VxSharedLaf<VxCLAF_ToolbarButton2> toolbar2;
    VxSharedLaf<VxCLAF_FlatKnob> knob;
    VxSharedLaf<VxCLAF_FlatKnob2> knob2;
    VxSharedLaf<VxCLAF_FlatKnob3> knob3;
    VxSharedLaf<VxCLAF_ModKnob> modKnob;
    VxSharedLaf<VxCLAF_SizeBox> sizeBox;
    VxSharedLaf<VxCLAF_Numbox> numbox;
    VxSharedLaf<VxCLAF_ModKnob2> modKnob2;
    VxSharedLaf<VxCLAF_MixerSlider> mixerSlider;
    VxSharedLaf<VxCLAF_PanSlider> pan;
    VxSharedLaf<VxCLAF_VerSlider> ver;
    VxSharedLaf<VxCLAF_MSlider> mslider;
    VxSharedLaf<VxCLAF_MSlider2> mslider2;
    VxSharedLaf<VxCLAF_SmallMenu> smallMenu;
    VxSharedLaf<VxCLAF_FlatMenu> flatMenu;
    VxSharedLaf<VxCLAF_FlatMenu2> flatMenu2;
    VxSharedLaf<VxCLAF_FlatMenu3> flatMenu3;
    VxSharedLaf<VxCLAF_StepMenu> stepMenu;
    VxSharedLaf<VxCLAF_FxMenu> fxMenu;
    VxSharedLaf<VxCLAF_BoxLabel> boxLabel;
    VxSharedLaf<VxCLAF_VerticalLabel> vLabel;
    VxSharedLaf<VxCLAF_VerticalLabel2> vLabel2;
    VxSharedLaf<VxCLAF_VerticalLabel3> vLabel3;
    VxSharedLaf<VxCLAF_InfoSvgLabel> info;
    VxSharedLaf<VxCLAF_TooltipLabel> tooltip;
    VxSharedLaf<VxCLAF_Scrollbar> scroll;
#if VX_HAS_SHAPE_TABLES
    VxSharedLaf<VxCLAF_TdWaveformButton> figure;
    VxSharedLaf<VxCLAF_PlyFxButton> plyFx;
    VxSharedLaf<VxCLAF_PlyFxMenu> plyFxMenu;
    // This counts the VxSharedLaf members in this branch: 68 listed above plus the 3 shape-table
    // ones. The test compares the pool size against it, so adding or removing a member means
    // updating both values.
    static constexpr size_t count = 71;
#else
    static constexpr size_t count = 68;
#endif
};

// Builds every gallery row from the given look-and-feels. Row order is display order top to
// bottom, and the shape-table row is only built when those tables are compiled in.
std::vector<Row> galleryRows (Lafs& l)
{
    std::vector<Row> rows;
    // Icon buttons carry no text; the "svgname" property names the icon. The last item has text
    // and no "svgname", so the row also shows this look-and-feel's text path.
    rows.push_back ({ "Flat button (svgname icons, text)",
                      { button ("pwr", *l.flat, 28, 28, "", iconButtons, { { "svgname", "pwr" } }),
                        button ("dice", *l.flat, 28, 28, "", iconButtons, { { "svgname", "dice" } }),
                        button ("<", *l.flat, 28, 28, "", iconButtons, { { "svgname", "<" } }),
                        button (">", *l.flat, 28, 28, "", iconButtons, { { "svgname", ">" } }),
                        button ("erase", *l.flat, 28, 28, "", iconButtons, { { "svgname", "erase" } }),
                        button ("stepedit", *l.flat, 28, 28, "", iconButtons, { { "svgname", "stepedit" } }),
                        button ("phi", *l.flat, 28, 28, "", iconButtons, { { "svgname", "phi" } }),
                        button ("rev", *l.flat, 28, 28, "", iconButtons, { { "svgname", "rev" } }),
                        button ("add", *l.flat, 28, 28, "", iconButtons, { { "svgname", "add" } }),
                        button ("menu", *l.flat, 28, 28, "", iconButtons, { { "svgname", "menu" } }),
                        button ("menu2", *l.flat, 28, 28, "", iconButtons, { { "svgname", "menu2" } }),
                        button ("menu3", *l.flat, 28, 28, "", iconButtons, { { "svgname", "menu3" } }),
                        button ("menu4", *l.flat, 28, 28, "", iconButtons, { { "svgname", "menu4" } }),
                        button ("step", *l.flat, 28, 28, "", iconButtons, { { "svgname", "step" } }),
                        button ("stp", *l.flat, 28, 28, "", iconButtons, { { "svgname", "stp" } }),
                        button ("E", *l.flat, 28, 28, "", iconButtons, { { "svgname", "E" } }),
                        button ("text", *l.flat, 70, 24, "Sync", selector1) } });
    // The digit at the start of each caption names the FlatButton variant. Options such as corner,
    // font size, font face and text position reach the look-and-feel only as component properties.
    rows.push_back ({ "Flat button variants 2 to 5",
                      { button ("2 Randomize", *l.flat2, 90, 22, "Randomize", selector2, { { "corner", 2 }, { "fontsize", 0.78 }, { "fontface", "Medium" } }),
                        button ("2 <", *l.flat2, 30, 22, "<", selector2, { { "corner", 2 } }),
                        button ("2 >", *l.flat2, 30, 22, ">", selector2, { { "corner", 2 } }),
                        button ("2 close", *l.flat2, 30, 22, "close", selector2),
                        button ("3 menu", *l.flat3, 30, 22, "menu", selector2),
                        button ("3 pwr", *l.flat3, 30, 22, "pwr", selector2),
                        button ("3 text", *l.flat3, 60, 22, "Unit", selector2, { { "textpos", 1 } }),
                        button ("4 Volume", *l.flat4, 90, 22, "Volume", selector2, { { "textpos", 1 }, { "corner", 1 }, { "fontsize", 0.83 }, { "fontface", "Medium" } }),
                        button ("5 Sync", *l.flat5, 60, 22, "Sync", selector2, { { "fontsize", 0.82 }, { "fontface", "Medium" } }) } });
    // The last argument is JUCE's connected-edges mask (left 1, right 2, top 4, bottom 8). So 2
    // marks the leftmost button of a joined group, 3 a middle one joined on both sides, and 1 the
    // rightmost. This row shows one group from Menu to Redo and another of STEP and GRID.
    rows.push_back ({ "Top bar: preset, pop-up, bank",
                      { button ("Menu", *l.preset, 40, 28, "Menu", { 0xff3a3b3c, 0xff1d1d1d, 0xffeeeeee, 0xffc0c0c0 }, {}, 2),
                        button ("<", *l.preset, 28, 28, "<", { 0xff3a3b3c, 0xff1d1d1d, 0xffeeeeee, 0xffc0c0c0 }, {}, 3),
                        button ("name", *l.preset, 140, 28, "Init Preset", { 0xff3a3b3c, 0xff1d1d1d, 0xffeeeeee, 0xffc0c0c0 }, {}, 3),
                        button (">", *l.preset, 28, 28, ">", { 0xff3a3b3c, 0xff1d1d1d, 0xffeeeeee, 0xffc0c0c0 }, {}, 3),
                        button ("Undo", *l.preset, 36, 28, "Undo", { 0xff3a3b3c, 0xff1d1d1d, 0xffeeeeee, 0xffc0c0c0 }, {}, 3),
                        button ("Redo", *l.preset, 36, 28, "Redo", { 0xff3a3b3c, 0xff1d1d1d, 0xffeeeeee, 0xffc0c0c0 }, {}, 1),
                        button ("pop", *l.pop, 100, 24, "Master FX", selector2),
                        button ("STEP", *l.bank, 60, 24, "STEP", selector1, {}, 2),
                        button ("GRID", *l.bank, 60, 24, "GRID", selector1, {}, 1) } });
    // The "auto" palette has zero face colours, so its faces are fully transparent. The other
    // browser buttons use the shared browser palette.
    rows.push_back ({ "Sample browser: icon buttons, root",
                      { button ("auto", *l.browserButton, 30, 30, "auto", { 0, 0, 0xffeeeeee, 0xff757575 }),
                        button ("play", *l.browserButton, 30, 30, "play", browser),
                        button ("stop", *l.browserButton, 30, 30, "stop", browser),
                        button ("read", *l.browserButton, 30, 30, "read", browser),
                        button ("menu", *l.browserButton, 30, 30, "menu", browser),
                        button ("up", *l.browserButton, 30, 30, "up", browser),
                        button ("folder", *l.browserButton, 30, 30, "folder", browser),
                        button ("refresh", *l.browserButton, 30, 30, "refresh", browser),
                        button ("info", *l.browserButton, 30, 30, "info", browser),
                        button ("pwr", *l.browserButton, 30, 30, "pwr", browser),
                        button ("root", *l.root, 140, 24, "Samples/Drums", { 0, 0, 0xffc0c0c0, 0xffc0c0c0 }, { { "fontsize", 0.55 } }),
                        rotary ("Preview Vol", *l.volKnob, 40, 40, 0.0, 1.0, 0.6, {}) } });
    // The text function shows gain as decibels with one decimal. 0.5 gives 20 × log10(0.5) ≈ -6.0
    // dB, and the on column's 0.8 gives -1.9 dB. The jmax clamp turns 0 into 1e-5, so a zero value
    // reads -100.0 dB instead of taking the logarithm of zero.
    rows.push_back ({ "Master volume, send power, connect",
                      { rotary ("Master Vol", *l.masterVol, 120, 26, 0.0, 1.0, 0.5, { { "fontsize", 0.71 } },
                                [] (double v) { return juce::String (20.0 * std::log10 (juce::jmax (v, 1.0e-5)), 1) + " dB"; }),
                        button ("power", *l.sendPwr, 30, 24, "", selector2, { { "cornerfactor", 3 } }),
                        button ("Sync", *l.connect, 50, 22, "Sync", selector2, { { "cornerfactor", 2 } }, 2),
                        button ("Ppng svg", *l.connect, 40, 22, "Ppng", selector2, { { "svg", 1 } }, 3),
                        button ("Rev svg", *l.connect, 40, 22, "Rev", selector2, { { "svg", 1 } }, 1) } });
    // The tab masks are 2|8 = 10, 1|2|8 = 11 and 1|8 = 9. These give the first, a middle and the
    // last tab of a strip, all joined along their bottom edge.
    rows.push_back ({ "Toggle, tabs, close",
                      { button ("switch", *l.toggle, 40, 20, "", { 0, 0xff1d1d1d, 0xff59c4eb, 0xff707070 }),
                        button ("tab", *l.tab, 80, 22, "ENVELOPE", { 0, 0xff121212, 0xffeeeeee, 0xff707070 }),
                        button ("tab 0", *l.tabSel, 40, 24, "0", selector1, {}, juce::Button::ConnectedOnRight | juce::Button::ConnectedOnBottom),
                        button ("tab 1", *l.tabSel, 40, 24, "1", selector1, {}, 1 | 2 | 8),
                        button ("tab 5", *l.tabSel, 40, 24, "5", selector1, {}, 1 | 8),
                        button ("close", *l.close, 24, 24, "x", clearFace),
                        button ("close 2", *l.close2, 40, 24, "Close", clearFace, { { "corner", 2 } }) } });
    // Step cells use the "svgname" icon property like the flat buttons; "plain" omits it to show
    // the cell without an icon. Outline colours are passed as hex strings in the "outlinecolor"
    // property.
    rows.push_back ({ "Step cells",
                      { button ("onoff", *l.step, 30, 40, "", stepCells, { { "svgname", "onoff" } }),
                        button ("lock", *l.step, 30, 40, "", stepCells, { { "svgname", "lock" } }),
                        button ("connect", *l.step, 30, 40, "", stepCells, { { "svgname", "connect" } }),
                        button ("rev", *l.step, 30, 40, "", stepCells, { { "svgname", "rev" } }),
                        button ("plain", *l.step, 30, 40, "", stepCells),
                        button ("ON/OFF", *l.step2, 44, 20, "x", selector1, { { "fontsize", 1.05 } }),
                        button ("stp", *l.stp, 26, 26, "stp", { 0xffbbbbbb, 0xff434445, 0xff101112, 0xff777777 }),
                        button ("Velocity", *l.stepPrm, 70, 22, "Velocity", selector1, { { "outlinecolor", "ff404040" } }, 4 | 8),
                        button ("Sync svg", *l.stepPrm, 40, 22, "Sync", selector1, { { "svg", 1 }, { "outlinecolor", "ff404040" } }, 4 | 8),
                        button ("rvrs", *l.rvrs, 22, 22, "rvrs", selector2) } });
    // The slot buttons differ only in their on-face colour and have zero text colours. The "empty"
    // slot is the one whose text is "0".
    rows.push_back ({ "Track, mixer, slot buttons",
                      { button ("focus", *l.mixerTrk, 70, 22, "Unit A", selector2, { { "fontsize", 0.8 } }),
                        button ("M", *l.mixerTrk, 24, 22, "M", selector2),
                        button ("S", *l.mixerTrk, 24, 22, "S", selector2),
                        button ("mono/poly", *l.monoPoly, 96, 22, "", { 0xffbbbbbb, 0xff434445, 0, 0 }),
                        button ("track edit", *l.trkEdit, 40, 30, "A", selector1),
                        button ("track edit 2", *l.trkEdit2, 30, 30, "", selector1),
                        button ("slot 1", *l.slot, 30, 22, "1", { 0xff6dd8ff, 0xff28292a, 0, 0 }),
                        button ("slot 2", *l.slot, 30, 22, "1", { 0xfffff064, 0xff28292a, 0, 0 }),
                        button ("slot 3 empty", *l.slot, 30, 22, "0", { 0xffff7f79, 0xff28292a, 0, 0 }) } });
    // N, T and D form one joined group through the 2, 3, 1 edge masks. The dir2 buttons differ
    // only by their text and the "curvefactor", "fontsize" and "svgflag" properties.
    rows.push_back ({ "Direction, menu, add, edit",
                      { button ("N", *l.dir, 26, 22, "N", selector2, {}, 2),
                        button ("T", *l.dir, 26, 22, "T", selector2, {}, 3),
                        button ("D", *l.dir, 26, 22, "D", selector2, {}, 1),
                        button (">", *l.dir2, 30, 24, ">", selector1, { { "curvefactor", 2 } }),
                        button ("<", *l.dir2, 30, 24, "<", selector1, { { "curvefactor", 2 } }),
                        button ("><1", *l.dir2, 30, 24, "><1", selector1, { { "curvefactor", 2 } }),
                        button ("><2", *l.dir2, 30, 24, "><2", selector1, { { "curvefactor", 2 } }),
                        button ("?", *l.dir2, 30, 24, "?", selector1, { { "curvefactor", 2 }, { "fontsize", 0.8 } }),
                        button ("Menu svgflag", *l.dir2, 30, 24, "Menu", selector1, { { "svgflag", 1 } }),
                        button ("dots", *l.dots, 30, 20, "", selector2),
                        button ("prev", *l.prev, 30, 22, "prev", selector1),
                        button ("add", *l.add, 28, 28, "+", selector2),
                        button ("edit", *l.edit, 28, 28, "", selector2) } });
    // The waveform buttons form one joined group, from Sin with mask 2 through Rnd with mask 1.
    // The LFO option buttons stand alone with an outline colour property.
    rows.push_back ({ "Waveform and option buttons",
                      { button ("Sin", *l.wave, 36, 24, "Sin", selector1, {}, 2), button ("Tri", *l.wave, 36, 24, "Tri", selector1, {}, 3),
                        button ("ExpLog", *l.wave, 36, 24, "ExpLog", selector1, {}, 3), button ("Up", *l.wave, 36, 24, "Up", selector1, {}, 3),
                        button ("UpC1", *l.wave, 36, 24, "UpC1", selector1, {}, 3), button ("UpDown", *l.wave, 36, 24, "UpDown", selector1, {}, 3),
                        button ("RectUp", *l.wave, 36, 24, "RectUp", selector1, {}, 3), button ("Rnd", *l.wave, 36, 24, "Rnd", selector1, {}, 1),
                        button ("Sync", *l.lfo, 30, 24, "Sync", selector2, { { "outlinecolor", "ff404040" } }),
                        button ("Phi", *l.lfo, 30, 24, "Phi", selector2, { { "outlinecolor", "ff404040" } }),
                        button ("Exp", *l.lfo, 30, 24, "Exp", selector2, { { "outlinecolor", "ff404040" } }),
                        button ("Sat", *l.lfo, 30, 24, "Sat", selector2, { { "outlinecolor", "ff404040" } }),
                        button ("Lin", *l.lfo, 30, 24, "Lin", selector2, { { "outlinecolor", "ff404040" } }),
                        button ("Bi", *l.lfo, 30, 24, "Bi", selector2, { { "outlinecolor", "ff404040" } }) } });
#if VX_HAS_SHAPE_TABLES
    // Compiled only when shape tables are available, which matches the three extra Lafs members
    // and the larger count. The "wave" property chooses the shape index each button draws.
    rows.push_back ({ "2D figures, step-wave shapes, shape menu",
                      { button ("2d1", *l.figure, 36, 28, "2d1", selector1, { { "outlinecolor", "ff404040" } }, 2),
                        button ("2d2", *l.figure, 36, 28, "2d2", selector1, { { "outlinecolor", "ff404040" } }, 3),
                        button ("2d3", *l.figure, 36, 28, "2d3", selector1, { { "outlinecolor", "ff404040" } }, 3),
                        button ("2d4", *l.figure, 36, 28, "2d4", selector1, { { "outlinecolor", "ff404040" } }, 3),
                        button ("2d5", *l.figure, 36, 28, "2d5", selector1, { { "outlinecolor", "ff404040" } }, 3),
                        button ("2d6", *l.figure, 36, 28, "2d6", selector1, { { "outlinecolor", "ff404040" } }, 1),
                        button ("wave 0", *l.plyFx, 40, 30, "", selector1, { { "wave", 0 } }),
                        button ("wave 9", *l.plyFx, 40, 30, "", selector1, { { "wave", 9 } }),
                        button ("wave 13", *l.plyFx, 40, 30, "", selector1, { { "wave", 13 } }),
                        button ("wave 26", *l.plyFx, 40, 30, "", selector1, { { "wave", 26 } }),
                        button ("wave 38", *l.plyFx, 40, 30, "", selector1, { { "wave", 38 } }),
                        combo ("shape menu", *l.plyFxMenu, 60, 22, "12", { { "arrowsize", 0.15 }, { "fontsize", 0.5 } }) } });
#endif
    // The two toolbar entries are written out directly because they paint through
    // paintToolbarButtonLabel on a test toolbar item rather than through the button hooks.
    rows.push_back ({ "Reset, connect, drive, toolbar",
                      { button ("dice", *l.rs, 26, 26, "dice", { 0xffeeeeee, 0xff909090, 0, 0 }),
                        button ("reset", *l.rs, 26, 26, "reset", { 0xffeeeeee, 0xff909090, 0, 0 }),
                        button ("connect", *l.connect2, 30, 22, "", { 0xffbbbbbb, 0xff212223, 0xff101112, 0xff707070 }),
                        button ("drive", *l.drive, 24, 24, "", { 0xffbbbbbb, 0, 0xff59c4eb, 0xff909090 }),
                        { "toolbar TILT", 60, 34, [&l] (juce::Graphics& g, State s) {
                             TestToolbarItem item ("TILT");
                             // Only the disabled column changes anything here, a dimmer text
                             // colour, so off, on and hover draw the same toolbar label.
                             item.setColour (juce::TextButton::textColourOffId, juce::Colour (s == State::disabled ? 0xff606060 : 0xffc0c0c0));
                             l.toolbar->paintToolbarButtonLabel (g, 0, 0, 60, 34, "TILT", item);
                         } },
                        { "toolbar 2 COMP", 24, 90, [&l] (juce::Graphics& g, State) {
                             TestToolbarItem item ("COMP");
                             // The callback ignores the state, so all four columns of this item
                             // are drawn identically.
                             l.toolbar2->paintToolbarButtonLabel (g, 0, 0, 24, 90, "COMP", item);
                         } } } });
    // The centred knob pairs a -1 to 1 range with the "center" property. The two mod knobs differ
    // only in value and in whether a "modsrc" property is present.
    rows.push_back ({ "Knobs",
                      { rotary ("Time knob", *l.knob, 60, 76, 0.0, 1.0, 0.35),
                        rotary ("Offset centred", *l.knob, 60, 76, -1.0, 1.0, -0.5, { { "center", 1 } }),
                        rotary ("Send knob2", *l.knob2, 60, 76, 0.0, 1.0, 0.4),
                        rotary ("Rate knob3", *l.knob3, 60, 76, 0.0, 1.0, 0.6),
                        rotary ("mod knob (none)", *l.modKnob, 36, 36, -1.0, 1.0, 0.0),
                        rotary ("mod knob LFO", *l.modKnob, 36, 36, -1.0, 1.0, 0.5, { { "modsrc", "L1" } }) } });
    // The size-box text functions switch text above 0.7. Only the on column crosses that, since it
    // moves the value to 0.8, while the other columns stay at 0.5 and show "16" or ">".
    rows.push_back ({ "Value boxes",
                      { rotary ("size 16", *l.sizeBox, 44, 22, 0.0, 1.0, 0.5, {}, [] (double v) { return v > 0.7 ? juce::String ("?2") : juce::String ("16"); }),
                        rotary ("size >", *l.sizeBox, 44, 22, 0.0, 1.0, 0.5, {}, [] (double v) { return v > 0.7 ? juce::String ("><1") : juce::String (">"); }),
                        rotary ("numbox", *l.numbox, 70, 20, 0.0, 1.0, 0.4, { { "Mod1", 0.3 }, { "mod1trkcolor", "ff3ea8fb" }, { "Mod2", -0.2 }, { "mod2trkcolor", "fff58133" } }),
                        rotary ("numbox bi", *l.numbox, 70, 20, -1.0, 1.0, -0.4, { { "biflag", 1 } }),
                        rotary ("depth", *l.modKnob2, 40, 20, -1.0, 1.0, 0.6, { { "modsrc", "LFO1" } }),
                        rotary ("depth bi", *l.modKnob2, 40, 20, -1.0, 1.0, -0.5, { { "modsrc", "ENV1" }, { "polindex", 1 } }) } });
    // The step bars use the bar-vertical style, so they go through the vertical branch of the
    // position calculation. The bipolar bar maps -12 in -24 to 24 to a proportion of 0.25.
    rows.push_back ({ "Sliders",
                      { linear ("mixer fader", *l.mixerSlider, 30, 110, juce::Slider::LinearVertical, 0.0, 1.0, 0.7),
                        linear ("pan", *l.pan, 100, 20, juce::Slider::LinearHorizontal, 0.0, 1.0, 0.5),
                        linear ("ver", *l.ver, 24, 110, juce::Slider::LinearVertical, 0.0, 1.0, 0.4),
                        linear ("step bar", *l.mslider, 52, 110, juce::Slider::LinearBarVertical, 0.0, 1.0, 0.45, { { "bgc", "ff2d2e2f" } }),
                        linear ("step bar bi", *l.mslider, 52, 110, juce::Slider::LinearBarVertical, -24.0, 24.0, -12.0,
                                { { "bgc", "ff2d2e2f" }, { "biflag", 1 }, { "bitype", 1 } }),
                        linear ("step bar 2", *l.mslider2, 52, 110, juce::Slider::LinearBarVertical, 0.0, 1.0, 0.8, { { "bgc", "ff2d2e2f" } }) } });
    // The small menu's text is the one string the combo helper swaps in the on column; the others
    // have "+" appended.
    rows.push_back ({ "Combo boxes",
                      { combo ("small", *l.smallMenu, 30, 24, "?1"),
                        combo ("flat", *l.flatMenu, 80, 22, "Bank A"),
                        combo ("flat 2", *l.flatMenu2, 30, 26, "<"),
                        combo ("flat 3", *l.flatMenu3, 30, 26, "12"),
                        combo ("step", *l.stepMenu, 50, 22, "Up", { { "arrowsize", 0.25 } }),
                        combo ("step text", *l.stepMenu, 50, 22, "1/16", { { "arrowsize", 0.25 } }),
                        combo ("fx", *l.fxMenu, 90, 22, "Delay", { { "arrowsize", 0.12 } }) } });
    // Label items go through labelItem. The scroll bar and file rows are written out directly
    // because they call drawScrollbar and drawFileBrowserRow instead of drawLabel.
    rows.push_back ({ "Labels and scroll bar",
                      { labelItem ("box", *l.boxLabel, 90, 20, "Cutoff", { { "fontsize", 0.7 } }),
                        labelItem ("vertical", *l.vLabel, 18, 70, "LEVEL"),
                        labelItem ("vertical 2", *l.vLabel2, 18, 70, "SEND"),
                        labelItem ("vertical 3", *l.vLabel3, 18, 70, "TUNE"),
                        labelItem ("info", *l.info, 20, 20, ""),
                        labelItem ("tooltip", *l.tooltip, 200, 20, "Selects the waveform"),
                        { "scroll bar", 160, 14, [&l] (juce::Graphics& g, State s) {
                             // The argument false makes the scroll bar horizontal, matching the
                             // false vertical flag passed to drawScrollbar.
                             juce::ScrollBar bar (false);
                             // Hover is shown only by a lighter thumb colour; drawScrollbar is
                             // always told the mouse is neither over nor down.
                             bar.setColour (juce::ScrollBar::thumbColourId, juce::Colour (s == State::hover ? 0xffcccccc : 0xffaaaaaa));
                             // The thumb is 60 pixels long and starts at 20, or at 90 in the on
                             // column, so it spans 20 to 80 or 90 to 150 of the 160-pixel track.
                             l.scroll->drawScrollbar (g, bar, 0, 0, 160, 14, false, s == State::on ? 90 : 20, 60, false, false);
                         } },
                        { "file rows", 180, 40, [&l] (juce::Graphics& g, State s) {
                             // The thread and an empty contents list with no file filter exist
                             // only so a TestList can be constructed; this code never starts the
                             // thread.
                             juce::TimeSliceThread thread ("gallery");
                             juce::DirectoryContentsList contents (nullptr, thread);
                             TestList list (contents);
                             list.setSize (180, 20);
                             // These colours are set on the shared look-and-feel object, not on
                             // the list, so they stay on it after this callback returns.
                             l.fileRows->setColour (juce::DirectoryContentsDisplayComponent::textColourId, juce::Colour (0xffc0c0c0));
                             l.fileRows->setColour (juce::DirectoryContentsDisplayComponent::highlightedTextColourId, juce::Colour (0xff101112));
                             l.fileRows->setColour (juce::DirectoryContentsDisplayComponent::highlightColourId, juce::Colours::white.withAlpha (0.7f));
                             list.setLookAndFeel (l.fileRows.get());
                             // Selection shows only in the on column, and both rows get the same
                             // flag.
                             const bool selected = s == State::on;
                             {
                                 // The first row, a directory named "Drums" at index 0, is clipped
                                 // to the top 20 pixels. Its saved state ends at the closing brace
                                 // so the next row's origin shift starts from the cell origin.
                                 juce::Graphics::ScopedSaveState st (g);
                                 g.reduceClipRegion (0, 0, 180, 20);
                                 l.fileRows->drawFileBrowserRow (g, 180, 20, {}, "Drums", nullptr, {}, {}, true, selected, 0, list);
                             }
                             juce::Graphics::ScopedSaveState st (g);
                             // The second row, a file at index 1, is moved 20 pixels down and
                             // clipped to its own 20-pixel band. This stacks the two rows inside
                             // the 40-pixel cell.
                             g.setOrigin ({ 0, 20 });
                             g.reduceClipRegion (0, 0, 180, 20);
                             l.fileRows->drawFileBrowserRow (g, 180, 20, {}, "kick_01.wav", nullptr, {}, {}, false, selected, 1, list);
                             // The list is detached before it, the contents list and the thread go
                             // out of scope.
                             list.setLookAndFeel (nullptr);
                         } } } });
    return rows;
}
} // namespace

// A fixture that adds nothing to LafTest, so this test runs with whatever setup and teardown
// LafTest provides.
class LafGallery : public LafTest
{
};

// Lays out the gallery rows, paints every item in all four states, and then checks the pool size,
// the painted count and the reference image.
TEST_F (LafGallery, EveryLookAndFeelInItsMainStates)
{
    // lafs is declared before rows, so it is destroyed after them, which keeps every look-and-feel
    // referenced by an Item alive for the whole test.
    Lafs lafs;
    const auto rows = galleryRows (lafs);

    // Layout constants in pixels. width is the full image width, and the image height comes out of
    // the layout pass below.
    constexpr int margin = 12, caption = 14, familyHeight = 18, stateGap = 6, itemGap = 14, width = 1400;
    // Every item shows its four states side by side in one cell; cells wrap at the width.
    auto cellWidth = [] (const Item& i) { return juce::jmax (4 * i.w + 3 * stateGap, 60); };
    // One Item with the top-left of its caption. The four state columns start one caption-height
    // lower.
    struct Placed
    {
        const Item* item;
        int x, y;
    };
    // These are pointers into rows' item vectors. rows is const and never changes after this, so
    // the pointers stay valid while painting.
    std::vector<Placed> placed;
    std::vector<std::pair<juce::String, int>> titles;
    // y runs down the image through the layout pass and ends as the image height.
    int y = margin;
    for (auto& row : rows)
    {
        // Each family title is recorded at the current y, and its items start familyHeight lower.
        titles.push_back ({ row.family, y });
        y += familyHeight;
        int x = margin, lineHeight = 0;
        for (auto& item : row.items)
        {
            // A cell wraps only when it would cross the right margin and is not the first on its
            // line, so an over-wide cell is still placed alone and never loops. A wrapped line
            // moves down by caption plus the tallest item so far plus 6.
            if (x + cellWidth (item) > width - margin && x > margin)
            {
                y += caption + lineHeight + 6;
                x = margin;
                lineHeight = 0;
            }
            placed.push_back ({ &item, x, y });
            // Cell width comes from cellWidth: a 28-pixel button takes 4 × 28 + 3 × 6 = 130
            // pixels, and the next cell starts 14 pixels after it.
            x += cellWidth (item) + itemGap;
            lineHeight = juce::jmax (lineHeight, item.h);
        }
        // After a row, y moves past the last line's caption and tallest item, plus a margin before
        // the next family title.
        y += caption + lineHeight + margin;
    }

    // The image is exactly as tall as the layout needed and starts cleared, then the next call
    // fills it with the backdrop colour.
    juce::Image gallery (juce::Image::ARGB, width, y, true);
    juce::Graphics g (gallery);
    g.fillAll (juce::Colour (0xff252525));
    g.setFont (juce::Font ("Regular", 12.0f, juce::Font::plain));
    for (auto& [title, ty] : titles)
    {
        g.setColour (juce::Colour (0xffe0e0e0));
        g.drawText (title + "   (off, on, hover, disabled)", margin, ty, width - 2 * margin, familyHeight, juce::Justification::centredLeft);
    }
    // Counts painted state cells, four for each placed item.
    int drawn = 0;
    for (auto& p : placed)
    {
        g.setColour (juce::Colour (0xff909090));
        // The caption spans the whole cell, four states wide, above the state columns.
        g.drawText (p.item->name, p.x, p.y, cellWidth (*p.item), caption, juce::Justification::centredLeft);
        int sx = p.x;
        for (auto state : allStates)
        {
            // Each state gets its own saved graphics state. The origin move and clip below are
            // undone before the next column, whatever the draw callback changes.
            juce::Graphics::ScopedSaveState st (g);
            g.setOrigin ({ sx, p.y + caption });
            // The clip keeps a look-and-feel that paints past its bounds inside its own w by h
            // cell, so it cannot spill into the next state column or caption.
            g.reduceClipRegion (0, 0, p.item->w, p.item->h);
            // The dark fill gives every state cell the same backdrop, so look-and-feels with
            // transparent faces still show a defined background.
            g.fillAll (juce::Colour (0xff121212));
            p.item->draw (g, state);
            sx += p.item->w + stateGap;
            ++drawn;
        }
    }

    // Every look-and-feel class is in the pool once, however many widgets it painted.
    juce::SharedResourcePointer<VxLafPool> pool;
    // Compares against the count of members in Lafs for the current build, so this only passes
    // while count and the member list stay in step.
    EXPECT_EQ (pool->size(), Lafs::count);
    // More than 400 painted cells means more than 100 items were placed, each drawn in four
    // states.
    EXPECT_GT (drawn, 4 * 100);
    // Every look in every state, held to the picture a person checked.
    EXPECT_TRUE (vxtest::matchesReference (gallery, "laf-gallery.png"));
    // The same in slices of a screen's height, for looking at at full size.
    for (int top = 0, part = 1; top < gallery.getHeight(); top += 700, ++part)
        EXPECT_TRUE (vxtest::savePng (gallery.getClippedImage ({ 0, top, width, juce::jmin (700, gallery.getHeight() - top) }),
                                      "laf-gallery-" + juce::String (part) + ".png"));
}
