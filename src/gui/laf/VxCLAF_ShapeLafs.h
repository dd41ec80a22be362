#pragma once

// The shape pictures come from the shared step-wave and 2D-figure tables; these looks exist
// wherever those tables are built (the build defines VX_HAS_SHAPE_TABLES when it finds them).
#if VX_HAS_SHAPE_TABLES

#include "engine/shared/TwodLfoShapeHelper.h"
#include "engine/shared/VxStepWaveData.h"
#include "gui/laf/VxCLAF_Base.h"

#include <array>

/** 2D LFO figure selectors: the outlined face and the stroked figure named by the text. */
class VxCLAF_TdWaveformButton : public VxCLAF_Base
{
public:
    VxCLAF_TdWaveformButton();
    ~VxCLAF_TdWaveformButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

private:
    juce::SharedResourcePointer<TwodLfoShapeHelper> shapes;
    std::array<juce::Path, TwodLfoShapeHelper::numFigures> figures;
    juce::StringArray figureNames;
};

/** Play-effect shape buttons: a square face and the step-wave shape of "wave". */
class VxCLAF_PlyFxButton : public VxCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

private:
    juce::SharedResourcePointer<VxStepWaveData> waves;
};

/** The play-effect shape menu: the step menu's box, the selected number as its shape. */
class VxCLAF_PlyFxMenu : public VxCLAF_Base
{
public:
    void drawComboBox (juce::Graphics&, int width, int height, bool down, int, int, int, int, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    juce::SharedResourcePointer<VxStepWaveData> waves;
};

#endif
