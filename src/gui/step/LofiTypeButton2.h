#pragma once

#include "gui/base/OptionSelectors.h"
#include "gui/laf/VxCLAF_Base.h"

/** The lo-fi reduction type: buttons "1", "2", "3" over a hidden index bound to a stored
    value. Built with true the buttons lie side by side, with false they are stacked. */
class LofiTypeButton2 : public VxOptionSelector
{
public:
    explicit LofiTypeButton2 (bool horizontal);
    ~LofiTypeButton2() override { setButtonLookAndFeel (nullptr); }

    /** Binds the index to a state-tree property (range 0..2, step 1, default 0). */
    void setAttachments2 (juce::ValueTree tree, const juce::Identifier& property) { bindProperty (tree, property, *paramAttacher); }
    /** Binds the index to a host parameter; the widget owns the attachment. */
    void setAttachments (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterID) { bindParameter (parameters, parameterID); }

    VxSharedLaf<VxCLAF_Base> baseLaf;
    juce::SharedResourcePointer<VxParamAttacher> paramAttacher;
};
