/*
 * Checks VxParamAttacher and ParamHeadHandler. VxParamAttacher binds sliders, combo boxes, buttons
 * and labels to properties of a juce::ValueTree. ParamHeadHandler maps indices to parameter-name
 * prefixes and back. Attaching writes a missing property with the given default or adopts one
 * already stored. A control's edits reach the tree at once, but tree changes reach the controls
 * only after the message loop runs, so those tests pump messages. One test binds to the
 * processor's real state tree to show that an edit ends up in the model data.
 */
#include "gui/base/VxParamAttacher.h"
#include "plugin/PluginProcessor.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
// One property id shared by the slider tests.
const juce::Identifier prop ("p");
const juce::NormalisableRange<double> unitRange (0.0, 1.0);
} // namespace

TEST (VxParamAttacher, SliderCreatesAMissingPropertyWithItsDefaultAndKeepsAStoredOne)
{
    VxParamAttacher binder;
    juce::ValueTree node ("n");
    juce::Slider slider;
    // The float default 0.25 is stored as a double property, and the slider takes the 0..2 range.
    binder.attachToSlider (node, prop, 0.25f, { 0.0, 2.0 }, slider);
    ASSERT_TRUE (node.hasProperty (prop));
    EXPECT_TRUE (node[prop].isDouble());
    EXPECT_DOUBLE_EQ ((double) node[prop], 0.25);
    EXPECT_DOUBLE_EQ (slider.getMaximum(), 2.0);

    // Slider::setValue notifies by default, so the listener writes to the tree synchronously.
    slider.setValue (1.5);
    EXPECT_DOUBLE_EQ ((double) node[prop], 1.5) << "an edit lands in the tree at once";

    juce::ValueTree stored ("n");
    stored.setProperty (prop, 0.75, nullptr);
    juce::Slider other;
    // The stored 0.75 wins over the default 0.25, but the default still becomes the double-click
    // return value checked below.
    binder.attachToSlider (stored, prop, 0.25f, unitRange, other);
    EXPECT_DOUBLE_EQ ((double) stored[prop], 0.75);
    EXPECT_DOUBLE_EQ (other.getValue(), 0.75);

    EXPECT_TRUE (other.isDoubleClickReturnEnabled());
    EXPECT_DOUBLE_EQ (other.getDoubleClickReturnValue(), 0.25);
}

TEST (VxParamAttacher, TreeChangesReachTheControlsOnALaterTurn)
{
    VxParamAttacher binder;
    juce::ValueTree node ("n");
    juce::Slider slider;
    juce::ComboBox combo;
    // Item ids start at 1, so ids 1 to 3 select a, b and c.
    combo.addItemList ({ "a", "b", "c" }, 1);
    juce::TextButton button;
    juce::Label label;
    binder.attachToSlider (node, "s", 0.0f, unitRange, slider);
    binder.attachToComboBox (node, "c", 1, combo);
    binder.attachToButton (node, "b", true, button, true);
    binder.attachToLabel (node, "l", "name", label);

    // The combo box's default is stored as an int, and the button's true default is stored as the
    // int 1.
    EXPECT_TRUE (node["c"].isInt());
    EXPECT_EQ ((int) node["c"], 1);
    EXPECT_EQ (combo.getSelectedId(), 1);
    EXPECT_TRUE (node["b"].isInt());
    EXPECT_EQ ((int) node["b"], 1);
    EXPECT_EQ (label.getText(), "name");
    EXPECT_EQ (node["l"].toString(), "name");

    node.setProperty ("s", 0.5, nullptr);
    node.setProperty ("c", 3, nullptr);
    node.setProperty ("b", false, nullptr);
    node.setProperty ("l", "other", nullptr);
    // Tree-to-control updates are asynchronous, so 30 turns of the message loop let them arrive
    // before the checks.
    vxtest::runMessages (30);
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.5);
    EXPECT_EQ (combo.getSelectedId(), 3);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (label.getText(), "other");

    // The control's own change writes straight back with no pumping.
    button.setToggleState (true, juce::sendNotification);
    EXPECT_TRUE ((bool) node["b"]);
}

TEST (VxParamAttacher, AnEditReachesTheModelThroughTheStateTree)
{
    auto processor = std::make_unique<Tromblet2AudioProcessor>();
    auto step = processor->masterTree.getChildWithName ("stepmodetree");
    ASSERT_TRUE (step.isValid());
    const juce::Identifier cutoff ("B_C_A_H_h");
    // Removing the property makes the attachment create it from the 0.5 default, which the check
    // below must see.
    step.removeProperty (cutoff, nullptr);

    VxParamAttacher binder;
    juce::Slider slider;
    binder.attachToSlider (step, cutoff, 0.5f, unitRange, slider);
    // The reference stays live, so reading cutoffBase after each step shows whether the
    // processor's tree listener copied the value synchronously.
    const auto& unit = processor->masterData.stepModeData.samplerData.unit (0, 0);
    EXPECT_FLOAT_EQ (unit.cutoffBase, 0.5f) << "the created default is heard";

    slider.setValue (0.8);
    EXPECT_FLOAT_EQ (unit.cutoffBase, 0.8f);
}

TEST (VxParamAttacher, ModulationHeadsFromIndices)
{
    const VxParamAttacher binder;
    // Each index is written one higher with no separator, so (0, 2, 1) gives 1, 3, 2 and index 9
    // becomes 10 in p6m1011_.
    EXPECT_EQ (binder.getModParamHead (0, 2, 1), "p6m132_");
    EXPECT_EQ (binder.getModParamHead (0, 0, 0), "p6m111_");
    EXPECT_EQ (binder.getModParamHead (9, 0, 0), "p6m1011_");
    EXPECT_EQ (binder.getModParamHead (1, 0), "p6m210_");
    EXPECT_EQ (binder.numModSources, 15);
}

TEST (ParamHeadHandler, TablesBothWaysRoundAndUnknownNamesIgnored)
{
    const ParamHeadHandler heads;
    // Index and head pairs checked in both directions.
    const struct
    {
        int index;
        const char* head;
    } mod[] = { { 0, "M_A0_" }, { 8, "M_B0_" }, { 16, "M_D0_" }, { 32, "M_G0_" }, { 40, "M_H0_" },
                { 48, "M_I0_" }, { 52, "M_J0_" }, { 55, "M_J3_" } };
    for (const auto& c : mod)
    {
        EXPECT_EQ (heads.getModParamHead (c.index), c.head);
        EXPECT_EQ (heads.getIndexFromModPrmHead (c.head), c.index);
    }
    // Fx index 0 has no F_ prefix, unlike the others. Its reverse lookup therefore matches A0_ and
    // rejects F_A0_.
    EXPECT_EQ (heads.getFxParamHead (0), "A0_");
    EXPECT_EQ (heads.getFxParamHead (1), "F_B0_");
    EXPECT_EQ (heads.getFxParamHead (42), "F_J3_");
    // An empty head maps to 43, one past the last head checked at index 42.
    EXPECT_EQ (heads.getIndexFromFxPrmHead (""), 43);
    EXPECT_EQ (heads.getIndexFromFxPrmHead ("F_A0_"), -1);
    EXPECT_EQ (heads.getIndexFromFxPrmHead ("A0_"), 0);
    // Lookup is case-sensitive, so a lowercase head is not found.
    EXPECT_EQ (heads.getIndexFromModPrmHead ("m_a0_"), -1);

    // Modulation heads run up to index 55, so 56 and negative indices give empty strings. Fx index
    // 44 is likewise out of range.
    for (int outside : { -1, 56, 1000 })
        EXPECT_TRUE (heads.getModParamHead (outside).isEmpty()) << outside;
    for (int outside : { -1, 44, 1000 })
        EXPECT_TRUE (heads.getFxParamHead (outside).isEmpty()) << outside;
}
