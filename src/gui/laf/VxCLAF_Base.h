#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Root of every look-and-feel of the editor: hands out the embedded faces by the weight
    keyword a font carries as its typeface name, draws bubbles, call-out boxes, labels and the
    lasso in the editor's style, and offers the one-line fitted text routines that the derived
    look-and-feels draw with. */
class VxCLAF_Base : public juce::LookAndFeel_V4
{
public:
    /** Outline of the lasso. The framework registers no colour for this id; it is registered
        here (black, the framework's answer for an unknown id) so lookups don't assert. */
    static constexpr int lassoOutlineColourId = 0x100441;

    VxCLAF_Base();
    ~VxCLAF_Base() override = default;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;
    void drawLasso (juce::Graphics&, juce::Component& lasso) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
    void drawCornerResizer (juce::Graphics&, int, int, bool, bool) override {}
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image& cachedImage) override;

    /** One line of `text` fitted into `box`: font height heightFactor x box height, squeezed
        down to minHorizontalScale and then shortened with an ellipsis. */
    void drawText (juce::Graphics&, const juce::String& text, const juce::String& face, juce::Rectangle<float> box,
                   float heightFactor, juce::Colour, juce::Justification, float minHorizontalScale);
    void drawText2 (juce::Graphics&, const juce::String& text, const juce::String& face, juce::Rectangle<float> box,
                    float heightFactor, juce::Colour, juce::Justification);
    /** As drawText at a height in points; an empty face name means "Medium". */
    void drawText3 (juce::Graphics&, const juce::String& text, const juce::String& face, juce::Rectangle<float> box,
                    float unusedHeightFactor, juce::Colour, juce::Justification, float pointHeight);

    /** Arrow base of a bubble for its body. */
    static float bubbleArrowBase (juce::Rectangle<float> body);

    static constexpr float drawText2MinScale = 0.95f, drawText3MinScale = 0.9f;
    static constexpr float disabledLabelAlpha = 0.38f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_Base)
};
