// One step-effect slot editor on a bare model under a stand-in parent: its layout, what every
// type shows and stores, a type chosen right after binding, stored values out of range, the
// letters the data model reads, and the knob texts of each type.
#include "gui/step/FxUnit.h"

#include "gui/step/FxUnitTexts.h"
#include "plugin/PluginProcessor.h"
#include "support/MessagePump.h"
#include "support/ModelKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Rect = juce::Rectangle<int>;

namespace
{
// Builds a root holding an empty step child. Every test binds its unit to such a root and reads
// the unit's writes back through stepTree, so the child's name here must match the one stepTree
// looks up.
juce::ValueTree freshRoot()
{
    juce::ValueTree root ("mastertree");
    root.appendChild (juce::ValueTree ("stepmodetree"), nullptr);
    return root;
}

// Looks the step child up by name. On a root without it, the result is an invalid tree, and any
// property read from it gives a void var.
juce::ValueTree stepTree (const juce::ValueTree& root) { return root.getChildWithName ("stepmodetree"); }

/** A unit of slot `slot` under a stand-in parent, at the size the lane gives it. */
struct UnitKit
{
    // Members are built in declaration order, so bare exists before unit takes bare.model.
    // Constructing only creates and sizes the unit; nothing is bound to root until a test calls
    // setValueTree. 229 x 188 is the first size the layout test checks.
    explicit UnitKit (int slot = 1, juce::ValueTree r = freshRoot()) : root (r), unit (slot, juce::Colour (0xffead7a4), bare.model)
    {
        // The parent is larger than the unit, so the unit's bounds lie wholly inside it.
        parent.setSize (260, 220);
        parent.addAndMakeVisible (unit);
        unit.setBounds (0, 0, 229, 188);
    }

    /** Lets every message already posted (the selector's echo of a binding included) run. */
    static void flushMessages()
    {
        // Posts a marker behind everything already queued and pumps until it runs. Messages run in
        // order, so every earlier post has run by then. An ASSERT failure here returns only from
        // this helper, not from the calling test.
        bool done = false;
        juce::MessageManager::callAsync ([&done] { done = true; });
        ASSERT_TRUE (vxtest::runMessagesUntil ([&done] { return done; }, 5000));
    }

    // Synchronous notification makes the unit reconfigure before choose returns, so the tests can
    // check captions right away.
    void choose (int type) { unit.typeSelector.setSelectedId (type, juce::sendNotificationSync); }

    // A missing property is a void var, which converts to 0 here; a missing write reads the same
    // as a stored 0.
    double stored (const juce::Identifier& id) const { return (double) stepTree (root).getProperty (id); }

    vxtest::BareModel bare;
    juce::ValueTree root;
    juce::Component parent;
    // Declared last, so it is destroyed first and leaves parent before parent itself goes.
    FxUnit unit;
};

/** A type as the selector offers it: knob caption, default, drawn from the centre; toggle
    caption and its state after a change (-1 none); mix default (negative: none). */
struct TypeCase
{
    int type;
    const char* knob[4];
    float knobDefault[4];
    // 1 means the knob's "center" property reads 1; expectShowsType reads a missing property as 0.
    int centre[4];
    const char* toggle[4];
    // Any negative state means the toggle is disabled. Both 0 and -1 mean it is stored off.
    int toggleState[4];
    float mix;
};

// Marks a control with no default. expectShowsType treats any negative value as disabled and
// expects 0 stored, through jmax with 0.
constexpr float no = -1.0f;
// Row i holds type i + 1, so the tests pick a type by index: typeCases[0] is type 1 and
// typeCases[4] is type 5.
const TypeCase typeCases[] = {
    { 1, { "--", "--", "--", "--" }, { no, no, no, no }, { 0, 0, 0, 0 }, { "--", "--", "--", "--" }, { -1, -1, -1, -1 }, no },
    { 2, { "Time", "Offset", "FDBK", "Tone" }, { 0.6f, 0.5f, 0.3f, 0.5f }, { 0, 1, 0, 1 }, { "Sync", "PPong", "--", "--" }, { 1, 0, -1, -1 }, 0.3f },
    { 3, { "Rate", "Depth", "Stereo", "Tone" }, { 0.3f, 0.4f, 0.5f, 0.5f }, { 0, 0, 0, 1 }, { "--", "--", "--", "--" }, { -1, -1, -1, -1 }, 1.0f },
    { 4, { "Rate", "Depth", "Stereo", "FDBK" }, { 0.3f, 0.8f, 0.0f, 0.5f }, { 0, 0, 0, 0 }, { "--", "--", "--", "--" }, { -1, -1, -1, -1 }, 1.0f },
    { 5, { "Delay1", "Delay2", "FDBK", "Tone" }, { 0.3f, 0.3f, 0.5f, 0.5f }, { 0, 0, 0, 1 }, { "Long", "Long", "XFB", "--" }, { 0, 0, 0, -1 }, 0.5f },
    { 6, { "Rate", "Depath", "Stereo", "Gain" }, { 0.5f, 1.0f, 0.0f, 0.5f }, { 0, 0, 0, 1 }, { "Sync", "--", "--", "--" }, { 1, -1, -1, -1 }, no },
    { 7, { "CF", "Reso", "Morph", "Drive" }, { 1.0f, 0.0f, 0.0f, 0.0f }, { 0, 0, 0, 0 }, { "--", "--", "--", "--" }, { -1, -1, -1, -1 }, no },
    { 8, { "Vowel", "Char", "Smooth", "Gain" }, { 0.0f, 0.0f, 0.5f, 0.5f }, { 0, 0, 0, 1 }, { "--", "--", "--", "--" }, { -1, -1, -1, -1 }, 1.0f },
    { 9, { "Bit", "SR", "Mode", "Tone" }, { 1.0f, 1.0f, 0.0f, 0.5f }, { 0, 0, 0, 1 }, { "--", "--", "--", "--" }, { -1, -1, -1, -1 }, 1.0f },
    { 10, { "Drive", "Gain", "--", "Tone" }, { 0.0f, 0.5f, no, 0.5f }, { 0, 1, 0, 1 }, { "--", "--", "--", "--" }, { -1, -1, -1, -1 }, 1.0f },
    { 11, { "PW", "Train", "Amp", "Gain" }, { 0.5f, 0.5f, 0.8f, 0.5f }, { 0, 0, 0, 1 }, { "--", "--", "--", "--" }, { -1, -1, -1, -1 }, 1.0f },
    { 12, { "Freq", "Fine", "Gain", "--" }, { 0.5f, 0.5f, 0.5f, no }, { 0, 1, 1, 0 }, { "--", "--", "--", "--" }, { -1, -1, -1, -1 }, 1.0f },
    { 13, { "Freq", "Fine", "LR Offset", "--" }, { 0.5f, 0.5f, 0.5f, no }, { 1, 1, 1, 0 }, { "--", "--", "--", "--" }, { -1, -1, -1, -1 }, 1.0f },
    { 14, { "Pre", "Decay", "Dump", "Gain" }, { 0.0f, 0.5f, 0.5f, 0.5f }, { 0, 0, 0, 1 }, { "--", "--", "--", "--" }, { -1, -1, -1, -1 }, 0.3f },
};

/** Every caption, enabled state and stored default of the shown type. */
void expectShowsType (UnitKit& k, const TypeCase& c, bool defaultsStored)
{
    // Property names are built from the unit's own slot, so one check serves a unit of any slot.
    const int slot = k.unit.slot;
    EXPECT_EQ (k.unit.shownType(), c.type);
    for (int j = 0; j < 4; ++j)
    {
        SCOPED_TRACE ("type " + juce::String (c.type) + " control " + juce::String (j + 1));
        const auto& knob = k.unit.knobs[(size_t) j];
        const auto& toggle = k.unit.toggles[(size_t) j];
        EXPECT_EQ (knob.getName(), juce::String (c.knob[j]));
        // A knob is expected enabled exactly when its default is non-negative. For example, knob 3
        // of type 10 and knob 4 of types 12 and 13 must be disabled.
        EXPECT_EQ (knob.isEnabled(), c.knobDefault[j] >= 0.0f);
        EXPECT_EQ ((int) knob.getProperties()["center"], c.centre[j]);
        EXPECT_EQ (toggle.getButtonText(), juce::String (c.toggle[j]));
        EXPECT_EQ (toggle.isEnabled(), c.toggleState[j] >= 0);
        // Binding tests pass false: there the tree keeps its own values, or holds values other
        // than the listed defaults.
        if (defaultsStored)
        {
            // A control with no default is expected to store and show 0. For knob 3 of type 10,
            // jmax(0, -1) gives 0.
            EXPECT_NEAR (k.stored (FxUnit::knobId (slot, j)), juce::jmax (0.0f, c.knobDefault[j]), 1e-6);
            EXPECT_NEAR (knob.getValue(), juce::jmax (0.0f, c.knobDefault[j]), 1e-6);
            // Only state 1 expects a stored non-zero value and a ticked toggle; 0 and -1 both
            // expect off.
            EXPECT_EQ ((int) k.stored (FxUnit::toggleId (slot, j)) != 0, c.toggleState[j] == 1);
            EXPECT_EQ (toggle.getToggleState(), c.toggleState[j] == 1);
        }
    }
    EXPECT_EQ (k.unit.mixSlider.isEnabled(), c.mix >= 0.0f);
    EXPECT_EQ (k.unit.mixLabel.isEnabled(), c.mix >= 0.0f);
    EXPECT_EQ (k.unit.mixLabel.getText(), c.mix >= 0.0f ? "Mix" : "-");
    if (defaultsStored)
    {
        // The mix of a type with no mix default is expected stored as 0.
        EXPECT_NEAR (k.stored (FxUnit::mixId (slot)), juce::jmax (0.0f, c.mix), 1e-6);
    }
}

// Pairs a control with a caption and its expected bounds, so a failing comparison names the
// control.
struct Placement
{
    const char* what;
    juce::Component* c;
    Rect expected;
};
} // namespace

//==============================================================================
TEST (FxUnitLayout, DesignSizeAndASmallerUnit)
{
    UnitKit k;
    auto& u = k.unit;
    // Maps the 12 rectangles, in a fixed order, onto the controls. The frame comes last and is
    // read through its drawn bounds.
    const auto rows = [&u] (std::array<Rect, 12> r) {
        return std::vector<Placement> { { "type", &u.typeSelector, r[0] }, { "knob 1", &u.knobs[0], r[1] },
                                        { "knob 2", &u.knobs[1], r[2] },   { "knob 3", &u.knobs[2], r[3] },
                                        { "knob 4", &u.knobs[3], r[4] },   { "toggle 1", &u.toggles[0], r[5] },
                                        { "toggle 2", &u.toggles[1], r[6] }, { "toggle 3", &u.toggles[2], r[7] },
                                        { "toggle 4", &u.toggles[3], r[8] }, { "mix", &u.mixSlider, r[9] },
                                        { "mix label", &u.mixLabel, r[10] }, { "frame", &u.frame, r[11] } };
    };
    // At 150 x 120 the knob columns squeeze: knob 3 keeps 3 px and knob 4 none. The mix column
    // moves to x 109. The frame stays inset by 1 on each side: 227 = 229 - 2 and 148 = 150 - 2.
    const std::vector<std::pair<juce::Point<int>, std::array<Rect, 12>>> cases {
        { { 229, 188 },
          { Rect (44, 7, 164, 18), Rect (12, 33, 44, 131), Rect (58, 33, 44, 131), Rect (104, 33, 44, 131), Rect (150, 33, 36, 131),
            Rect (12, 165, 44, 16), Rect (58, 165, 44, 16), Rect (104, 165, 44, 16), Rect (150, 165, 36, 16),
            Rect (188, 33, 30, 135), Rect (188, 169, 30, 12), Rect (1, 1, 227, 186) } },
        { { 150, 120 },
          { Rect (44, 7, 85, 18), Rect (12, 33, 44, 63), Rect (58, 33, 44, 63), Rect (104, 33, 3, 63), Rect (109, 33, 0, 63),
            Rect (12, 97, 44, 16), Rect (58, 97, 44, 16), Rect (104, 97, 3, 16), Rect (109, 97, 0, 16),
            Rect (109, 33, 30, 67), Rect (109, 101, 30, 12), Rect (1, 1, 148, 118) } },
    };
    for (const auto& [size, expected] : cases)
    {
        u.setSize (size.x, size.y);
        for (const auto& p : rows (expected))
        {
            // The frame is a drawable, so its float drawn bounds are rounded and compared, rather
            // than its component bounds.
            const auto actual = p.c == &u.frame ? u.frame.getDrawableBounds().toNearestInt() : p.c->getBounds();
            EXPECT_EQ (actual, p.expected) << size.x << "x" << size.y << ": " << p.what;
        }
        // The slot number sits inside its badge, left of the type selector.
        const auto number = u.slotNumber.getDrawableBounds();
        EXPECT_FALSE (number.isEmpty());
        // The badge rectangle grows by half a pixel on each side, to (10.5, 6.5, 24, 19), so that
        // fractional text edges still count as inside.
        EXPECT_TRUE (Rect (11, 7, 23, 18).toFloat().expanded (0.5f).contains (number)) << number.toString();
    }
}

//==============================================================================
TEST (FxUnitTypes, AFreshTreeGetsTheStoredDefaultsOnTheDataModelsLetters)
{
    // The names checked are those the slot 2 unit writes. Type 1 lists no knob defaults, yet
    // binding a fresh tree stores 0.5 on each knob, so the shared check runs with defaultsStored
    // false.
    UnitKit k (2);
    k.unit.setValueTree (k.root);
    const auto s = stepTree (k.root);
    EXPECT_EQ ((int) s["B_C_O_b"], 1);
    for (const char* knob : { "B_C_O_g", "B_C_O_h", "B_C_O_i", "B_C_O_j" })
        EXPECT_DOUBLE_EQ ((double) s[knob], 0.5) << knob;
    for (const char* toggle : { "B_C_O_c", "B_C_O_d", "B_C_O_e", "B_C_O_f" })
    {
        // Asserting presence first keeps a missing toggle from passing as false, since a void var
        // reads false.
        ASSERT_TRUE (s.hasProperty (toggle)) << toggle;
        EXPECT_FALSE ((bool) s[toggle]) << toggle;
    }
    EXPECT_DOUBLE_EQ ((double) s["B_C_O_k"], 0.0);
    EXPECT_EQ (k.unit.typeSelector.getText(), "Bypass");
    expectShowsType (k, typeCases[0], false);
}

TEST (FxUnitTypes, EveryOfferedTypeSetsItsCaptionsDefaultsAndEnabledStates)
{
    for (const auto& c : typeCases)
    {
        // The slot is type % 4, so the types spread over slots 0 to 3: type 14 gives slot 2 and
        // type 4 gives slot 0.
        UnitKit k (c.type % 4);
        k.unit.setValueTree (k.root);
        // Start from another type, so that every choice is a change.
        k.choose (c.type == 2 ? 3 : 2);
        k.choose (c.type);
        expectShowsType (k, c, true);
    }
}

TEST (FxUnitTypes, ATypeChosenRightAfterBindingReconfiguresTheUnit)
{
    // Here the choice follows setValueTree with no message pumped, so the selector's echo of the
    // binding is still queued.
    UnitKit k (0);
    k.unit.setValueTree (k.root);
    // No wait at all between binding and the choice.
    k.choose (2);
    expectShowsType (k, typeCases[1], true);

    // The same through the selector's own asynchronous report.
    UnitKit late (3);
    late.unit.setValueTree (late.root);
    // An asynchronous notification lets the selector report later on the message thread. The test
    // pumps until knob 1 shows type 5's first caption, "Delay1".
    late.unit.typeSelector.setSelectedId (5, juce::sendNotificationAsync);
    // SafePointer lets the wait condition see null instead of reading a deleted unit.
    juce::Component::SafePointer<FxUnit> unit (&late.unit);
    ASSERT_TRUE (vxtest::runMessagesUntil ([unit] { return unit != nullptr && unit->knobs[0].getName() == "Delay1"; }, 5000));
    expectShowsType (late, typeCases[4], true);
}

TEST (FxUnitTypes, BindingAStoredStateKeepsItsValuesAfterTheSelectorReports)
{
    // Values are stored before any unit exists, under the names the slot 1 unit reads: type 5,
    // knobs 1 and 2, toggle 1 on, and mix 0.25.
    auto root = freshRoot();
    auto s = stepTree (root);
    s.setProperty ("B_C_N_b", 5, nullptr);   // Comb
    s.setProperty ("B_C_N_g", 0.9, nullptr);
    s.setProperty ("B_C_N_h", 0.1, nullptr);
    s.setProperty ("B_C_N_c", 1, nullptr);
    s.setProperty ("B_C_N_k", 0.25, nullptr);

    UnitKit k (1, root);
    k.unit.setValueTree (root);
    // Runs the selector's echo of the binding. The checks below confirm that it leaves the stored
    // values in place and does not reset them to the type's defaults.
    UnitKit::flushMessages();
    // A second binding (a state reload) reports again.
    k.unit.prepareParams();
    UnitKit::flushMessages();

    // The stored knobs and mix differ from type 5's defaults, so only captions and enabled states
    // are compared.
    expectShowsType (k, typeCases[4], false);
    EXPECT_DOUBLE_EQ ((double) s["B_C_N_g"], 0.9);
    EXPECT_DOUBLE_EQ ((double) s["B_C_N_h"], 0.1);
    EXPECT_TRUE ((bool) s["B_C_N_c"]);
    EXPECT_DOUBLE_EQ ((double) s["B_C_N_k"], 0.25);
    EXPECT_TRUE (k.unit.toggles[0].getToggleState());
    // Toggle 1 on: the long comb range.
    EXPECT_EQ (k.unit.knobs[0].getTextFromValue (1.0), "300 ms");
}

TEST (FxUnitTypes, StoredTypesOutsideTheOfferedOnesShowNothingAndStoreNothing)
{
    // Covers 0, a negative, values above the 14 listed types, and a non-numeric string.
    for (const juce::var& stored : { juce::var (0), juce::var (-3), juce::var (15), juce::var (17), juce::var (99), juce::var ("abc") })
    {
        SCOPED_TRACE (stored.toString());
        auto root = freshRoot();
        auto s = stepTree (root);
        s.setProperty ("B_C_M_b", stored, nullptr);
        s.setProperty ("B_C_M_g", 0.7, nullptr);

        UnitKit k (0, root);
        k.unit.setValueTree (root);
        UnitKit::flushMessages();
        // In a JUCE ComboBox, id 0 means no item is selected.
        EXPECT_EQ (k.unit.typeSelector.getSelectedId(), 0);
        expectShowsType (k, typeCases[0], false);
        // Compares text, so even the string "abc" must stay exactly as stored.
        EXPECT_EQ (s["B_C_M_b"].toString(), stored.toString());
        EXPECT_DOUBLE_EQ ((double) s["B_C_M_g"], 0.7);
        // Every knob must still give some text, for values inside and outside 0 to 1, while no
        // type is shown.
        for (auto& knob : k.unit.knobs)
            for (double v : { -1.0, 0.0, 0.5, 1.0, 2.0 })
                EXPECT_FALSE (knob.getTextFromValue (v).isEmpty());

        // The unit still takes a real choice.
        k.choose (2);
        expectShowsType (k, typeCases[1], true);
    }
}

//==============================================================================
TEST (FxUnitTexts, KnobTextsOfEachTypeFollowTheirToggles)
{
    // toggle1 and toggle2 are set before the knob value because some texts follow them. Type 2
    // knob 1 at 0.6 reads "1/8D" with toggle 1 on and "266 ms" with it off. For type 5, knob 1
    // follows toggle 1 and knob 2 follows toggle 2: at 1.0, each reads 35 ms off and 300 ms on.
    struct TextCase
    {
        int type, knob;
        double v;
        bool toggle1, toggle2;
        const char* expected;
    };
    const TextCase cases[] = {
        { 2, 0, 0.6, true, false, "1/8D" },   { 2, 0, 0.6, false, false, "266 ms" }, { 2, 0, 1.0, true, false, "1/1" },
        { 2, 1, 0.0, true, false, "-30%" },   { 5, 0, 0.0, false, false, "1 ms" },   { 5, 0, 1.0, false, false, "35 ms" },
        { 5, 0, 1.0, true, false, "300 ms" }, { 5, 1, 1.0, true, false, "35 ms" },   { 5, 1, 1.0, false, true, "300 ms" },
        { 5, 3, 0.75, false, false, "+50" },  { 6, 0, 1.0, true, false, "1/64T" },   { 6, 0, 0.0, true, false, "4/1" },
        { 6, 3, 1.0, true, false, "+12 dB" }, { 7, 0, 1.0, false, false, "22 kHz" }, { 7, 0, 0.0, false, false, "20 Hz" },
        { 8, 3, 0.0, false, false, "-10dB" }, { 9, 2, 0.0, false, false, "1" },      { 9, 2, 1.0, false, false, "3" },
        { 11, 3, 1.0, false, false, "+12dB" }, { 12, 0, 0.5, false, false, "115.1 Hz" }, { 12, 0, 1.0, false, false, "10 kHz" },
        { 12, 1, 1.0, false, false, "+100Hz" }, { 12, 2, 0.0, false, false, "-12dB" }, { 13, 0, 0.5, false, false, "0 Hz" },
        { 13, 0, 1.0, false, false, "+1kHz" }, { 13, 0, 0.0, false, false, "-1kHz" },
    };
    for (const auto& c : cases)
    {
        // A new unit for each case, so toggle and knob states do not carry over from one case to
        // the next.
        UnitKit k;
        k.unit.setValueTree (k.root);
        k.choose (c.type);
        // Toggles change synchronously, so the knob's text rule is updated before the value is
        // read.
        k.unit.toggles[0].setToggleState (c.toggle1, juce::sendNotificationSync);
        k.unit.toggles[1].setToggleState (c.toggle2, juce::sendNotificationSync);
        auto& knob = k.unit.knobs[(size_t) c.knob];
        knob.setValue (c.v, juce::sendNotificationSync);
        // Reads the text of the value the knob actually holds after setValue, rather than of the
        // requested value.
        EXPECT_EQ (knob.getTextFromValue (knob.getValue()), c.expected) << "type " << c.type << " knob " << c.knob + 1 << " at " << c.v;
    }
}

TEST (FxUnitTexts, AToggleClickRefreshesTheTextOfTheKnobAboveIt)
{
    UnitKit k;
    k.unit.setValueTree (k.root);
    k.choose (2);   // Delay: knob 1 at 0.6 with Sync on
    auto& knob = k.unit.knobs[0];
    // Reads the slider's own label child, the text the user sees, so the check proves the display
    // itself was refreshed and not just the text rule. Without a label child it gives an empty
    // string.
    const auto shownText = [&knob] {
        for (auto* child : knob.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label->getText();
        return juce::String();
    };
    EXPECT_EQ (shownText(), "1/8D");
    // triggerClick posts the click as a message, so the test pumps until toggle 1 reads off.
    k.unit.toggles[0].triggerClick();
    juce::Component::SafePointer<FxUnit> unit (&k.unit);
    ASSERT_TRUE (vxtest::runMessagesUntil ([unit] { return unit != nullptr && ! unit->toggles[0].getToggleState(); }, 5000));
    EXPECT_EQ (shownText(), "266 ms");
    // The click also stores toggle 1 as off, under the name the slot 1 unit uses.
    EXPECT_FALSE ((bool) stepTree (k.root)["B_C_N_c"]);
}

TEST (FxUnitTexts, ValuesOutsideTheKnobRangeReadAsItsNearestEnd)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (int type = 1; type <= FxUnit::numTypes; ++type)
    {
        UnitKit k;
        k.unit.setValueTree (k.root);
        // Another type is chosen first, so the second choice is always a change.
        k.choose (type == 1 ? 2 : 1);
        k.choose (type);
        for (bool toggle : { false, true })
        {
            // All four toggles are set alike, so both forms of every toggle-dependent text are
            // covered.
            for (auto& b : k.unit.toggles)
                b.setToggleState (toggle, juce::sendNotificationSync);
            for (int j = 0; j < 4; ++j)
            {
                // Calls textFromValueFunction directly and bypasses the slider's range. The
                // function itself must read out-of-range input as the nearest end: -5, NaN and
                // -inf as 0, and 7 and inf as 1.
                const auto& text = k.unit.knobs[(size_t) j].textFromValueFunction;
                const auto at0 = text (0.0), at1 = text (1.0);
                SCOPED_TRACE ("type " + juce::String (type) + " knob " + juce::String (j + 1) + (toggle ? " on" : " off"));
                EXPECT_EQ (text (-5.0), at0);
                EXPECT_EQ (text (-0.001), at0);
                EXPECT_EQ (text (nan), at0);
                EXPECT_EQ (text (-inf), at0);
                EXPECT_EQ (text (1.001), at1);
                EXPECT_EQ (text (7.0), at1);
                EXPECT_EQ (text (inf), at1);
            }
        }
    }
    // The types the selector does not offer, through the rules directly.
    for (auto rule : { FxUnitTexts::Rule::tapeStopTime, FxUnitTexts::Rule::duration, FxUnitTexts::Rule::tremoloRate })
        for (bool toggle : { false, true })
        {
            EXPECT_EQ (FxUnitTexts::text (rule, 3.0, toggle), FxUnitTexts::text (rule, 1.0, toggle));
            EXPECT_EQ (FxUnitTexts::text (rule, nan, toggle), FxUnitTexts::text (rule, 0.0, toggle));
        }
    EXPECT_EQ (FxUnitTexts::text (FxUnitTexts::Rule::tapeStopTime, 0.0, false), "5 ms");
    EXPECT_EQ (FxUnitTexts::text (FxUnitTexts::Rule::duration, 1.0, true), "1/1");
}

TEST (FxUnitTexts, AStoredKnobValueOutsideTheRangeIsShownAndStoredAtItsEnd)
{
    // Stores out-of-range values for slot 1: knob 1 at 4, knob 2 at -2 and mix at 3. Type 2 with
    // toggle 1 on makes knob 1 read in its synced form.
    auto root = freshRoot();
    auto s = stepTree (root);
    s.setProperty ("B_C_N_b", 2, nullptr);
    s.setProperty ("B_C_N_g", 4.0, nullptr);
    s.setProperty ("B_C_N_h", -2.0, nullptr);
    s.setProperty ("B_C_N_c", 1, nullptr);
    s.setProperty ("B_C_N_k", 3.0, nullptr);
    UnitKit k (1, root);
    k.unit.setValueTree (root);
    // Binding clamps each value into 0 to 1 and writes the clamped value back to the tree, as the
    // checks below show: 4 becomes 1, -2 becomes 0 and 3 becomes 1.
    EXPECT_DOUBLE_EQ (k.unit.knobs[0].getValue(), 1.0);
    EXPECT_DOUBLE_EQ (k.unit.knobs[1].getValue(), 0.0);
    EXPECT_EQ (k.unit.knobs[0].getTextFromValue (k.unit.knobs[0].getValue()), "1/1");
    EXPECT_DOUBLE_EQ ((double) s["B_C_N_g"], 1.0);
    EXPECT_DOUBLE_EQ ((double) s["B_C_N_h"], 0.0);
    EXPECT_DOUBLE_EQ ((double) s["B_C_N_k"], 1.0);
    EXPECT_DOUBLE_EQ (k.unit.mixSlider.getValue(), 1.0);
}

//==============================================================================
TEST (FxUnitLetters, KnobsTogglesTypeAndMixReachTheDataModelsFields)
{
    // A full processor, so writes from the tree reach the real data model rather than a bare one.
    Tromblet2AudioProcessor processor;
    auto& fx = processor.masterData.stepModeData.stepFxData;
    juce::Component parent;
    for (int slot = 0; slot < FxUnit::numSlots; ++slot)
    {
        SCOPED_TRACE ("slot " + juce::String (slot));
        // Each slot gets its own unit inside the loop body. The unit is destroyed at the end of
        // each pass, which removes it from parent.
        FxUnit unit (slot, juce::Colours::white, processor.masterData);
        parent.addAndMakeVisible (unit);
        unit.setValueTree (processor.masterTree);
        unit.typeSelector.setSelectedId (5, juce::sendNotificationSync);   // Comb: three toggles
        EXPECT_EQ (fx.fxTypes[(size_t) slot], 5);

        // Knob, toggle and mix writes land in the record of the current pattern for this slot.
        const int p = processor.masterData.stepModeData.currentPattern();
        auto& record = fx.slots[(size_t) slot][(size_t) p];
        for (int j = 0; j < 4; ++j)
        {
            // Values 0.11, 0.31, 0.51 and 0.71 differ per knob, so a write to the wrong index
            // shows.
            const float v = 0.11f + 0.2f * (float) j;
            unit.knobs[(size_t) j].setValue (v, juce::sendNotificationSync);
            EXPECT_NEAR (record.knobs[(size_t) j], v, 1e-6) << "knob " << j + 1;
        }
        // Only the first three toggles are tested, since Comb leaves toggle 4 disabled. Each one
        // is set on and then off, so both directions are checked.
        for (int j = 0; j < 3; ++j)
        {
            unit.toggles[(size_t) j].setToggleState (true, juce::sendNotificationSync);
            EXPECT_TRUE (record.switches[(size_t) j]) << "toggle " << j + 1;
            unit.toggles[(size_t) j].setToggleState (false, juce::sendNotificationSync);
            EXPECT_FALSE (record.switches[(size_t) j]) << "toggle " << j + 1;
        }
        unit.mixSlider.setValue (0.42, juce::sendNotificationSync);
        EXPECT_NEAR (record.mix, 0.42f, 1e-6);
    }
}
