/*
 * Checks that every control on a sampler track's pages follows the host parameter whose identifier
 * it is given, and that the data model stores values written under that same identifier. Each
 * table row pairs an identifier with the kind of control, an accessor that finds the control
 * inside a SamplerPanel, and, where one exists, a reader of the matching model field. The panel
 * for track 2 is built on a parameter state made from exactly the table's identifiers. Each
 * parameter is then driven from 0 to 1, and the control's value must rise; values written through
 * the model must read back unchanged.
 */
#include "SamplerTestKit.h"
#include "gui/grid/SamplerPanel.h"

#include <gtest/gtest.h>

#include <functional>

// The sampler pages bind their switches, selectors and value boxes through host-parameter
// attachments to identifiers the real parameter table does not hold, so in the plug-in they
// bind nothing and a misspelt identifier would go unnoticed. Built on a parameter state that
// holds exactly the identifiers the design names, a page binds a control only when it names
// the same identifier; the data model must read each identifier it is meant to carry.

namespace
{
// Tells controlValue which JUCE type to cast the control to. It must match the control's real
// type: a reference dynamic_cast to the wrong type throws std::bad_cast and fails the test.
enum class Kind
{
    button,
    slider,
    combo
};

// One row of the identifier table, checked in turn by the test loop.
struct Binding
{
    const char* id; // for track 2, letter "C"
    Kind kind;
    // Returns a reference into the panel passed in, so it is only called after the test has built
    // the panel. The reference stays valid while that panel lives.
    std::function<juce::Component& (SamplerPanel&)> control;
    /** The data-model field the identifier sets, read as a float; empty for the MOD button and
        the page selector, which nothing in the model reads. */
    std::function<float (const MasterData&)> field;
};

// The panel built in the test and the sampler and fx readers below use this same index, so each
// row's field reads the track whose controls were bound.
constexpr int track = 2;

const GridSamplerData& sampler (const MasterData& m) { return m.gridSamplers[(size_t) track]; }
const SamplerFxData& fx (const MasterData& m) { return m.gridSamplers[(size_t) track].fx; }
// Turns a model flag into 0 or 1, so boolean fields compare against the same 0.0f and 1.0f the
// test writes through setParamVal.
float on (bool b) { return b ? 1.0f : 0.0f; }

std::vector<Binding> bindings()
{
    using M = const MasterData&;
    using P = SamplerPanel&;
    std::vector<Binding> rows {
        { "Z_c", Kind::button, [] (P p) -> juce::Component& { return p.modButton; }, {} },
        { "A_C_w", Kind::slider, [] (P p) -> juce::Component& { return p.selButton.hiddenSlider; }, {} },
        { "A_C_t", Kind::button, [] (P p) -> juce::Component& { return p.mainPage.buttonPanel.buttons[SamplerButtonPanel::rev]; },
          [] (M m) { return on (sampler (m).reverse); } },
        { "A_C_u", Kind::button, [] (P p) -> juce::Component& { return p.mainPage.buttonPanel.buttons[SamplerButtonPanel::phi]; },
          [] (M m) { return on (sampler (m).phaseInvert); } },
        { "A_C_s", Kind::combo, [] (P p) -> juce::Component& { return p.mainPage.pitchPanel.chokeMenu; },
          [] (M m) { return (float) sampler (m).chokeGroup; } },
        { "A_C_j0", Kind::slider, [] (P p) -> juce::Component& { return p.mainPage.filterPanel.typeButton.hiddenSlider; },
          [] (M m) { return (float) sampler (m).filterType; } },
        { "A_C_v", Kind::button, [] (P p) -> juce::Component& { return p.mainPage.filterPanel.driveButton; },
          [] (M m) { return on (sampler (m).filterDriveOn); } },
        { "X_C_A_a", Kind::button, [] (P p) -> juce::Component& { return p.fxPage.bg.switches[0]; },
          [] (M m) { return on (fx (m).tiltOn); } },
        { "X_C_B_a", Kind::button, [] (P p) -> juce::Component& { return p.fxPage.bg.switches[1]; },
          [] (M m) { return on (fx (m).compOn); } },
        { "X_C_C_a", Kind::button, [] (P p) -> juce::Component& { return p.fxPage.bg.switches[2]; },
          [] (M m) { return on (fx (m).lofiOn); } },
        { "X_C_D_a", Kind::button, [] (P p) -> juce::Component& { return p.fxPage.bg.switches[3]; },
          [] (M m) { return on (fx (m).ringOn); } },
        { "X_C_C_b", Kind::slider, [] (P p) -> juce::Component& { return p.fxPage.lofiPanel.typeButton.typeSlider; },
          [] (M m) { return (float) fx (m).lofiType; } },
        { "X_C_C_c0", Kind::slider, [] (P p) -> juce::Component& { return p.fxPage.lofiPanel.toneKnobs[0]; },
          [] (M m) { return fx (m).lofiHighpass.value; } },
        { "X_C_C_d0", Kind::slider, [] (P p) -> juce::Component& { return p.fxPage.lofiPanel.toneKnobs[1]; },
          [] (M m) { return fx (m).lofiLowpass.value; } },
        { "X_C_A_b0", Kind::slider, [] (P p) -> juce::Component& { return p.fxPage.tiltPanel.boxes[0]; },
          [] (M m) { return fx (m).tiltCenter.value; } },
        { "X_C_A_c0", Kind::slider, [] (P p) -> juce::Component& { return p.fxPage.tiltPanel.boxes[1]; },
          [] (M m) { return fx (m).tiltAmount.value; } },
        { "X_C_A_d0", Kind::slider, [] (P p) -> juce::Component& { return p.fxPage.tiltPanel.boxes[2]; },
          [] (M m) { return fx (m).tiltQ.value; } },
        { "X_C_B_b0", Kind::slider, [] (P p) -> juce::Component& { return p.fxPage.compPanel.knobs[0]; },
          [] (M m) { return fx (m).compThreshold.value; } },
        { "X_C_B_c0", Kind::slider, [] (P p) -> juce::Component& { return p.fxPage.compPanel.knobs[1]; },
          [] (M m) { return fx (m).compRatio.value; } },
        { "X_C_B_d0", Kind::slider, [] (P p) -> juce::Component& { return p.fxPage.compPanel.knobs[2]; },
          [] (M m) { return fx (m).compAttack.value; } },
        { "X_C_B_e0", Kind::slider, [] (P p) -> juce::Component& { return p.fxPage.compPanel.knobs[3]; },
          [] (M m) { return fx (m).compRelease.value; } },
        { "X_C_B_f0", Kind::slider, [] (P p) -> juce::Component& { return p.fxPage.compPanel.knobs[4]; },
          [] (M m) { return fx (m).compGain.value; } },
        { "X_C_B_g0", Kind::slider, [] (P p) -> juce::Component& { return p.fxPage.compPanel.knobs[5]; },
          [] (M m) { return fx (m).compMix.value; } },
        { "X_C_B_h", Kind::button, [] (P p) -> juce::Component& { return p.fxPage.compPanel.makeupButton; },
          [] (M m) { return on (fx (m).compMakeup); } },
    };
    return rows;
}

/** A parameter state with one 0..1 parameter per identifier of the table. */
struct StandInParameters
{
    // The state is attached to processor in this initialiser. processor must stay declared above
    // state, because members are built in declaration order.
    explicit StandInParameters (const std::vector<Binding>& rows) : state (processor, nullptr, "STANDIN", layoutFor (rows)) {}

    // Adds one float parameter per row, with the identifier as both its ID and its name. Each has
    // version hint 1, range 0..1 and default 0, so a normalised value equals the real value the
    // control receives.
    static juce::AudioProcessorValueTreeState::ParameterLayout layoutFor (const std::vector<Binding>& rows)
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        for (const auto& r : rows)
            layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { r.id, 1 }, r.id,
                                                                     juce::NormalisableRange<float> (0.0f, 1.0f), 0.0f));
        return layout;
    }

    juce::AudioProcessorGraph processor;
    juce::AudioProcessorValueTreeState state;
};

// Reads a control as a number so that all three kinds can be compared with greater-than. A button
// gives 0 or 1, a slider gives its value, and a combo box gives its selected index (-1 when
// nothing is selected).
double controlValue (Kind kind, juce::Component& c)
{
    switch (kind)
    {
        case Kind::button: return dynamic_cast<juce::Button&> (c).getToggleState() ? 1.0 : 0.0;
        case Kind::slider: return dynamic_cast<juce::Slider&> (c).getValue();
        case Kind::combo: return dynamic_cast<juce::ComboBox&> (c).getSelectedItemIndex();
    }
    // Reached only by an enum value outside the three cases. It keeps the function returning on
    // every path.
    return 0.0;
}

class SamplerIdentifiers : public vxtest::GridPanelFixture
{
};
} // namespace

TEST_F (SamplerIdentifiers, EveryAttachedControlNamesTheIdentifierTheModelReads)
{
    const auto rows = bindings();
    StandInParameters standIn (rows);
    SamplerPanel hub (track, standIn.state, processor->thumbnails, model());

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.id);
        auto* parameter = standIn.state.getParameter (row.id);
        ASSERT_NE (parameter, nullptr);
        auto& control = row.control (hub);
        // Writes the low and then the high end, reading the control after each. For example, a
        // bound button goes from off to on (0 then 1), and a bound combo goes from index 0 to a
        // higher index. An unbound control keeps its value, so high equals low and the expectation
        // fails.
        parameter->setValueNotifyingHost (0.0f);
        const double low = controlValue (row.kind, control);
        parameter->setValueNotifyingHost (1.0f);
        const double high = controlValue (row.kind, control);
        EXPECT_GT (high, low) << "the control follows the parameter, so the page binds this identifier";

        // Rows for the MOD button and the page selector have no field and stop after the binding
        // check.
        if (row.field)
        {
            // Exact float equality is intended: 0 and 1 must come back from the model field as
            // written, through on() for flags or a cast for choices.
            model().setParamVal (row.id, 0.0f);
            EXPECT_EQ (row.field (model()), 0.0f);
            model().setParamVal (row.id, 1.0f);
            EXPECT_EQ (row.field (model()), 1.0f) << "the data model stores this identifier";
        }
    }
}
