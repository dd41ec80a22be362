// The grid-mode forms of the effect editors: built on a bare model under a stand-in owner,
// bound to names that are no host parameters, so they keep their own values.
#include "gui/master/MasterFxPanel.h"
#include "gui/master/MasterFxTestKit.h"
#include "gui/master/SendFxPanel.h"
#include "support/MessagePump.h"

using namespace vxfxtest;

namespace
{
struct GridForms : ::testing::Test
{
    /** Parameter values of every step-mode effect parameter the editors could touch. */
    std::map<juce::String, float> effectParams()
    {
        std::map<juce::String, float> values;
        for (auto* p : processor.getParameters())
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
                if (withId->paramID.startsWith ("F_") || withId->paramID.startsWith ("I_"))
                    values[withId->paramID] = p->getValue();
        return values;
    }

    Tromblet2AudioProcessor processor;   // its parameter state only: no grid name is a parameter
    vxtest::BareModel bare;
    CommandRecorder owner;
};
} // namespace

TEST_F (GridForms, EditorsBindNothingKeepTheirOwnValuesAndStillTellTheirOwner)
{
    const auto before = effectParams();
    {
        auto delay = std::make_unique<SendFxDelayPanel> (processor.paramState, bare.model, owner, false);
        auto fx = std::make_unique<MasterFxPanel> (processor.paramState, bare.model, owner, false);
        owner.addAndMakeVisible (*delay);
        owner.addAndMakeVisible (*fx);
        delay->setSize (877, 165);
        fx->setSize (877, 165);
        EXPECT_TRUE (delay->section.sliderAttachments.empty());
        EXPECT_TRUE (delay->column.attachments[0] == nullptr);

        delay->section.knobs[DelayPanel::feedback]->setValue (0.9);
        delay->column.knobs[15].setValue (0.4);
        fx->eq.gainKnobs[0].setValue (1.0);
        fx->comp.knobs[MasterCompPanel::thresh].setValue (0.1);
        fx->clip.powerButton.setToggleState (true, juce::sendNotificationSync);
        fx->clip.selector.buttons[3].setToggleState (true, juce::sendNotificationSync);
        EXPECT_EQ (fx->clip.selector.current, 3) << "the selector still changes its own buttons and shape";
        EXPECT_FALSE (fx->clip.shapeLayer.getPath().isEmpty());
        EXPECT_DOUBLE_EQ (delay->section.knobs[DelayPanel::feedback]->getValue(), 0.9);
        EXPECT_EQ (delay->column.knobs[15].getName(), "TRK 16");
        ASSERT_TRUE (vxtest::waitForStartUpCalls (juce::jmax (MasterEqPanel::deferredSetupMs, MasterCompPanel::deferredSetupMs)));   // past the sections' set-up
        EXPECT_EQ (effectParams(), before) << "no host parameter moved";
        owner.removeAllChildren();
    }
    vxtest::runMessages (30);
    EXPECT_EQ (owner.received, (std::vector<int> { 6000, 6001 }));
}
