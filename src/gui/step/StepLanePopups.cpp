/*
 * Builds three step-mode pop-ups. The first is a row's menu panel, whose buttons pass their index
 * to the row as a randomise/reset/shift code. The second is a lane chooser, which lists the eleven
 * parameter lanes and dismisses its call-out box on a click. The third is a five-way unit
 * selector, whose toggles write a hidden slider bound to "Z_n". The first two hold their owner
 * through a SafePointer and report their own closing to it only if that owner still exists and is
 * alive. The unit selector coalesces slider and value changes into one asynchronous update, which
 * syncs the toggles and asks the nearest track-edit host to open that unit.
 */
#include "gui/step/StepLanePopups.h"

#include "gui/base/VxButtonSetup.h"
#include "gui/base/VxWidgetHosts.h"
#include "gui/laf/VxComponentProps.h"
#include "params/VxStateTreeSchema.h"

namespace
{
const juce::Colour menuFace (0xff5a5b5c), popupText (0xffc0c0c0);
constexpr float addFaceLift = 0.21f;

struct MenuItem
{
    const char* kind1Caption;
    const char* caption;
    // Bit mask of the menu kinds that show the item. 7 means kinds 1, 2 and 4; 6 means kinds 2 and
    // 4; 4 means kind 4 only. So kind 1 shows buttons 0–3, kind 2 shows 0–5, and kind 4 shows all
    // ten.
    int kinds; // bit 0 kind 1, bit 1 kind 2, bit 2 kind 4
};
const MenuItem menuItems[PrmLanePopupMenuPanel::numButtons] = {
    { "Randomize", "RND1", 7 }, { "Reset", "RST1", 7 }, { "<", "<", 7 }, { ">", ">", 7 }, { "-", "RND2", 6 },
    { "-", "RST2", 6 },         { "-", "RND3", 4 },     { "-", "RST3", 4 }, { "-", "RND4", 4 }, { "-", "RST4", 4 }
};

const char* const addCaptions[StepLaneTable::numParamLanes] = { "Volume", "Chance", "Reverse", "Play FX", "Roll", "Tune",
                                                                 "Pan", "Filter", "Attack", "Send Delay", "Send Reverb" };

// Any kind other than 1, 2 or 4 maps to 0, so isPresent is false for every button.
int kindBit (int kind) { return kind == 1 ? 1 : kind == 2 ? 2 : kind == 4 ? 4 : 0; }
} // namespace

PrmLanePopupMenuPanel::PrmLanePopupMenuPanel (PrmItem& row, int menuKind) : kind (menuKind), owner (&row)
{
    for (int i = 0; i < numButtons; ++i)
    {
        auto& b = buttons[(size_t) i];
        // Kind 1 uses the long captions, which mark buttons 4–9 as "-"; the other kinds use the
        // short codes.
        b.setButtonText (kind == 1 ? menuItems[i].kind1Caption : menuItems[i].caption);
        b.setLookAndFeel (flatButtonLaf);
        b.getProperties().set (VxProps::fontsize, 0.78);
        b.getProperties().set (VxProps::fontface, "Medium");
        b.getProperties().set (VxProps::corner, 2);
        VxButtonFaces { menuFace, menuFace, popupText, popupText, 0.0f, 0.15f }.applyTo (b);
        // The button index itself is the code sent to the row, 0 to 9.
        const int code = i;
        b.onClick = [this, code]
        {
            // The SafePointer reads null once the row is deleted, so a click after that does
            // nothing.
            if (owner != nullptr)
                owner->rndRstNudge (code);
        };
        // Any other kind still adds its first four buttons, but lays none out.
        if (isPresent (i) || (kindBit (kind) == 0 && i < 4))
            addAndMakeVisible (b);
    }
}

PrmLanePopupMenuPanel::~PrmLanePopupMenuPanel()
{
    // Tells the row its pop-up has closed, but only while the row both exists and still reports
    // itself alive.
    if (owner != nullptr && owner->isAlive)
        owner->popupClosed();
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

bool PrmLanePopupMenuPanel::isPresent (int i) const
{
    return (menuItems[i].kinds & kindBit (kind)) != 0;
}

void PrmLanePopupMenuPanel::resized()
{
    const auto inner = getLocalBounds().reduced (4);
    const int W = juce::jmax (0, inner.getWidth()), H = juce::jmax (0, inner.getHeight());
    // half is the floor of W/2. For odd W the two halves differ by one pixel, and split decides
    // which side gets the wider one.
    const int half = juce::jmin ((int) ((float) W * 0.5f), W);
    const int x = inner.getX();
    int y = inner.getY(), left = H;

    // Hands out rows from the top. A row's height is capped by the height still left, so late rows
    // shrink to zero instead of overflowing.
    auto rowOf = [&] (int r)
    {
        const int height = juce::jmin (r, left);
        const int top = y;
        y += height;
        left -= height;
        return std::pair<int, int> { top, height };
    };
    // Lays two buttons side by side with a 2-pixel gap, inset 2 pixels top and bottom. For W = 101
    // (half 50), a normal row gives widths 50 and 49, while the last row gives 49 and 50.
    auto split = [&] (AniButton& a, AniButton& b, std::pair<int, int> row, bool lastRow)
    {
        const int bh = juce::jmax (0, row.second - 4);
        const int leftW = lastRow ? juce::jmax (0, half - 1) : juce::jmax (0, W - half - 1);
        const int rightX = lastRow ? x + half + 1 : x + (W - half) + 1;
        const int rightW = lastRow ? juce::jmax (0, W - half - 1) : juce::jmax (0, half - 1);
        a.setBounds (x, row.first + 2, leftW, bh);
        b.setBounds (rightX, row.first + 2, rightW, bh);
    };

    if (kind == 1)
    {
        // Two full-width rows of a third each, then the "<" ">" pair fills what is left. For an
        // inner height of 90: rows of 29 and 29, and a last row of 32.
        const int r = juce::jmin ((int) ((float) H * 0.3333f), H);
        auto first = rowOf (r);
        buttons[0].setBounds (x, first.first + 2, W, juce::jmax (0, first.second - 4));
        auto second = rowOf (r);
        buttons[1].setBounds (x, second.first + 2, W, juce::jmax (0, second.second - 4));
        split (buttons[2], buttons[3], rowOf (left), true);
    }
    else if (kind == 2 || kind == 4)
    {
        // For kind 4 with an inner height of 100, r = 20. The four pair rows then use 80, and the
        // shift pair gets the last 20.
        const int r = juce::jmin ((int) ((float) H * (kind == 2 ? 0.3333f : 0.207f)), H);
        const std::vector<std::pair<int, int>> pairs = kind == 2 ? std::vector<std::pair<int, int>> { { 0, 1 }, { 4, 5 } }
                                                                 : std::vector<std::pair<int, int>> { { 0, 1 }, { 4, 5 }, { 6, 7 }, { 8, 9 } };
        for (auto [a, b] : pairs)
            split (buttons[(size_t) a], buttons[(size_t) b], rowOf (r), false);
        split (buttons[2], buttons[3], rowOf (left), true);
    }
}

//==============================================================================
PrmAddPopup::PrmAddPopup (const std::array<bool, StepLaneTable::numParamLanes>& active, StepPrmLane_LaneAddPanel& list)
    : owner (&list)
{
    // Every lane button shares one face, a lightened step-cell colour.
    const auto face = colorTheme->stepCellColor.brighter (addFaceLift);
    for (int i = 0; i < StepLaneTable::numParamLanes; ++i)
    {
        auto& b = laneButtons[(size_t) i];
        addAndMakeVisible (b);
        b.setButtonText (addCaptions[i]);
        b.setLookAndFeel (flatButtonLaf);
        auto& p = b.getProperties();
        p.set (VxProps::fontsize, 0.8);
        p.set (VxProps::fontface, "Medium");
        p.set (VxProps::corner, 2);
        // The lane index is stored on the button under "prmindex".
        p.set ("prmindex", i);
        VxButtonFaces { face, face, popupText, popupText, 0.0f, 0.12f }.applyTo (b);
        // Lanes already active are disabled, so only inactive ones can be chosen.
        b.setEnabled (! active[(size_t) i]);
        b.onClick = [this]
        {
            // A click only dismisses the enclosing call-out box, if there is one. The button's
            // lane is not used here.
            if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
                box->dismiss();
        };
    }
}

PrmAddPopup::~PrmAddPopup()
{
    if (owner != nullptr && owner->isAlive)
        owner->calloutClosed();
    for (auto& b : laneButtons)
        b.setLookAndFeel (nullptr);
}

void PrmAddPopup::resized()
{
    const int w = getWidth();
    int y = 4, remaining = juce::jmax (0, getHeight() - 8);
    for (auto& b : laneButtons)
    {
        // Slots are 20 pixels tall, taken from the height minus an 8-pixel margin. A height of 228
        // fits all eleven exactly, and any shortfall leaves the last buttons zero-height.
        const int slot = juce::jmin (remaining, 20);
        b.setBounds (2, y + 1, juce::jmax (0, w - 4), juce::jmax (0, slot - 2));
        y += slot;
        remaining -= slot;
    }
}

//==============================================================================
TrkButton::TrkButton()
{
    const auto& t = *colorTheme;
    for (int k = 0; k < numUnits; ++k)
    {
        auto& b = unitButtons[(size_t) k];
        addAndMakeVisible (b);
        b.setButtonText (juce::String (k + 1));
        // The shared radio group makes the five toggles mutually exclusive.
        b.setRadioGroupId (radioGroup);
        b.setClickingTogglesState (true);
        b.addListener (this);
        b.setLookAndFeel (bankLaf);
        b.setTooltip ("Selects the pattern bank");
        b.getProperties().set (VxProps::fontsize, 0.9);
        VxButtonFaces { t.selOnBgColor, t.selOffBgColor, t.selOnTextColor, t.selOffTextColor, 0.2f, 0.09f }.applyTo (b);
        b.setConnectedEdges (k == 0 ? juce::Button::ConnectedOnRight
                                    : k == numUnits - 1 ? juce::Button::ConnectedOnLeft
                                                        : juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    }
    indexSlider.setName ("Bank");
    indexSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    indexSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    indexSlider.addListener (this);
}

TrkButton::~TrkButton()
{
    // Cancels any queued update first, so it cannot run against a half-destroyed selector.
    cancelPendingUpdate();
    indexSlider.removeListener (this);
    indexSlider.getValueObject().removeListener (this);
    for (auto& b : unitButtons)
    {
        b.removeListener (this);
        b.setLookAndFeel (nullptr);
    }
}

void TrkButton::showIndex (int index)
{
    // Clamps to 0–4. Turning one radio button on clears the others, without notifying.
    curIndex = juce::jlimit (0, numUnits - 1, index);
    unitButtons[(size_t) curIndex].setToggleState (true, juce::dontSendNotification);
}

void TrkButton::setValueTree (juce::ValueTree tree)
{
    auto steps = tree.getChildWithName (vx::stateTree::stepModeTreeType);
    // The slider is never added as a child component. It only holds the bound "Z_n" value, 0 to 4,
    // and stays unbound if the tree has no step-mode child.
    if (steps.isValid())
        paramAttacher->attachToSlider (steps, "Z_n", 0.0f, juce::NormalisableRange<double> (0.0, 4.0), indexSlider);
    indexSlider.getValueObject().addListener (this);
    showIndex ((int) indexSlider.getValue());
}

void TrkButton::setValue (int value, bool notify)
{
    // With notify set, the slider change also queues the asynchronous update, which opens the
    // unit's track edit.
    indexSlider.setValue ((double) value, notify ? juce::sendNotification : juce::dontSendNotification);
    showIndex ((int) indexSlider.getValue());
}

void TrkButton::buttonClicked (juce::Button*)
{
    // Finds whichever toggle is now on and writes its index to the slider. The slider's listener
    // then queues the update that reaches the host.
    for (int k = 0; k < numUnits; ++k)
        if (unitButtons[(size_t) k].getToggleState())
        {
            indexSlider.setValue ((double) k, juce::sendNotification);
            curIndex = k;
            return;
        }
}

void TrkButton::handleAsyncUpdate()
{
    const int a = (int) indexSlider.getValue();
    // Returns early on -1, leaving the toggles and curIndex untouched.
    if (a == -1)
        return;
    for (int k = 0; k < numUnits; ++k)
        unitButtons[(size_t) k].setToggleState (k == a, juce::dontSendNotification);
    curIndex = a;
    // Walks up the parent chain to the first track-edit host. With none, only the toggles change.
    if (auto* view = findParentComponentOfClass<VxTrackEditHost>())
        view->trkEditButtonClicked (a, true);
}

void TrkButton::resized()
{
    const int W = juce::jmax (0, getWidth() - 2);
    // Each button is a fifth of the width less 2, and the row is centred. At width 105: W = 103, b
    // = 20 and x0 = 2.
    const int b = (int) ((float) W * 0.2f);
    const int bw = juce::jmax (0, b);
    const int x0 = 1 + (int) ((float) (W - 5 * b) * 0.5f);
    for (int k = 0; k < numUnits; ++k)
        unitButtons[(size_t) k].setBounds (x0 + k * bw, 1, bw, juce::jmax (0, getHeight() - 2));
}
