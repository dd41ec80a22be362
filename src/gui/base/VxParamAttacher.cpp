/*
 * Binds sliders, combo boxes, buttons and labels to state-tree properties, and builds the text
 * heads of parameter names. Each attach call first writes the default if the node lacks the
 * property, without an undo manager. It then points the control's value object at the property
 * through the shared undo manager; a button uses it only when asked. ParamHeadHandler fills two
 * fixed tables once at construction and maps between index and head in both directions.
 */
#include "gui/base/VxParamAttacher.h"

namespace
{
// A run of heads that share one letter: letter X with count 3 gives X0, X1 and X2 inside the
// table's prefix. The mod runs total 56, which is the size of the mod table.
struct HeadGroup
{
    char letter;
    int count;
};

// Group letters and sizes of the two head tables, in table order.
constexpr HeadGroup modGroups[] = { { 'A', 8 }, { 'B', 4 }, { 'C', 4 }, { 'D', 8 }, { 'E', 4 },
                                    { 'F', 4 }, { 'G', 8 }, { 'H', 8 }, { 'I', 4 }, { 'J', 4 } };
// These nine runs total 42 heads. With "A0_" before them and an empty entry after them, the fx
// table holds 44.
constexpr HeadGroup fxGroups[] = { { 'B', 6 }, { 'C', 8 }, { 'D', 5 }, { 'E', 6 }, { 'F', 2 },
                                   { 'G', 4 }, { 'H', 3 }, { 'I', 4 }, { 'J', 4 } };

template <size_t N>
juce::String headAt (const std::array<juce::String, N>& table, int index)
{
    // An out-of-range index gives empty text, the same value as the fx table's last entry.
    return index >= 0 && index < (int) N ? table[(size_t) index] : juce::String();
}

template <size_t N>
int indexOf (const std::array<juce::String, N>& table, const juce::String& head)
{
    // Linear search. Because the fx table ends with an empty entry, looking up an empty head there
    // returns 43 rather than -1.
    for (size_t i = 0; i < N; ++i)
        if (table[i] == head)
            return (int) i;
    return -1;
}

juce::String modHead (int a, int b, int c)
{
    // The numbers are written without padding: modHead (0, 1, 2) gives "p6m122_".
    return "p6m" + juce::String (a + 1) + juce::String (b + 1) + juce::String (c) + "_";
}
} // namespace

void VxParamAttacher::attachToSlider (juce::ValueTree node, const juce::Identifier& property, float defaultValue,
                                      juce::NormalisableRange<double> range, juce::Slider& slider)
{
    // The default is written without undo, so creating a property never becomes an undo step.
    if (! node.hasProperty (property))
        node.setProperty (property, (double) defaultValue, nullptr);
    // The range is set before binding, so the stored value is read in the caller's range. An alt
    // double-click returns the slider to the default.
    slider.setNormalisableRange (range);
    slider.getValueObject().referTo (node.getPropertyAsValue (property, undoManager, false));
    slider.setDoubleClickReturnValue (true, (double) defaultValue, juce::ModifierKeys::altModifier);
}

void VxParamAttacher::attachToComboBox (juce::ValueTree node, const juce::Identifier& property, int defaultId,
                                        juce::ComboBox& combo)
{
    if (! node.hasProperty (property))
        node.setProperty (property, defaultId, nullptr);
    combo.getSelectedIdAsValue().referTo (node.getPropertyAsValue (property, undoManager, false));
    // Reads back the stored id and selects it with notification, so the combo box's listeners run
    // once on attach.
    combo.setSelectedId ((int) node.getProperty (property, defaultId), juce::sendNotification);
}

void VxParamAttacher::attachToButton (juce::ValueTree node, const juce::Identifier& property, bool defaultState,
                                      juce::TextButton& button, bool undoable)
{
    if (! node.hasProperty (property))
        node.setProperty (property, defaultState ? 1 : 0, nullptr);
    // When undoable is false, this button's edits bypass the undo manager.
    button.getToggleStateValue().referTo (node.getPropertyAsValue (property, undoable ? undoManager : nullptr, false));
}

void VxParamAttacher::attachToLabel (juce::ValueTree node, const juce::Identifier& property,
                                     const juce::String& defaultText, juce::Label& label)
{
    if (! node.hasProperty (property))
    {
        node.setProperty (property, defaultText, nullptr);
        // The text is set here only when the property is new; otherwise referTo brings in the
        // stored text.
        label.setText (defaultText, juce::dontSendNotification);
    }
    label.getTextValue().referTo (node.getPropertyAsValue (property, undoManager, false));
}

juce::String VxParamAttacher::getModParamHead (int a, int b, int c) const
{
    // The three-index form ends in c + 1, so its last digit is never the "0" that the two-index
    // form uses.
    return modHead (a, b, c + 1);
}

juce::String VxParamAttacher::getModParamHead (int a, int b) const
{
    return modHead (a, b, 0);
}

//==============================================================================
ParamHeadHandler::ParamHeadHandler()
{
    size_t i = 0;
    for (const auto& group : modGroups)
        for (int n = 0; n < group.count; ++n)
            modParamHeads[i++] = "M_" + juce::String::charToString (group.letter) + juce::String (n) + "_";
    jassert (i == modParamHeads.size());

    i = 0;
    // Fx index 0 is "A0_", the runs start at index 1, and the last index, 43, holds empty text.
    fxParamHeads[i++] = "A0_";
    for (const auto& group : fxGroups)
        for (int n = 0; n < group.count; ++n)
            fxParamHeads[i++] = "F_" + juce::String::charToString (group.letter) + juce::String (n) + "_";
    fxParamHeads[i++] = juce::String();
    jassert (i == fxParamHeads.size());
}

juce::String ParamHeadHandler::getModParamHead (int index) const { return headAt (modParamHeads, index); }
juce::String ParamHeadHandler::getFxParamHead (int index) const { return headAt (fxParamHeads, index); }
int ParamHeadHandler::getIndexFromModPrmHead (const juce::String& head) const { return indexOf (modParamHeads, head); }
int ParamHeadHandler::getIndexFromFxPrmHead (const juce::String& head) const { return indexOf (fxParamHeads, head); }
