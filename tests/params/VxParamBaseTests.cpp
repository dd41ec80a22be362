/*
 * Tests the parameter layer VxParamBase. A bare RecordingProcessor shows what construction and
 * preparePlugin do and what parameterChanged receives. The full Tromblet2AudioProcessor covers
 * range clamping, the host-facing parameter tree, version parsing, defaults, tree syncing, undo
 * and UI state. Parameters are addressed by table index 0 to 94, and the same index finds a row's
 * ID, name, default and text function in paramProfile. masterTree stays invalid and paramIdList
 * stays empty until preparePlugin runs.
 */
#include <gtest/gtest.h>

#include "params/VxParamBase.h"
#include "plugin/PluginProcessor.h"

#include <vector>

namespace
{
    // A bare processor on the parameter base that records what parameterChanged receives.
    class RecordingProcessor : public juce::AudioProcessor,
                               public VxParamBase
    {
    public:
        // One recorded notification. treeExisted notes whether masterTree was already valid when
        // the call came, which reveals the order of steps inside preparePlugin.
        struct Call
        {
            juce::String id;
            float value;
            bool treeExisted;
        };

        // Bases are built in declaration order, so AudioProcessor, with its stereo output bus,
        // exists before VxParamBase receives a reference to it.
        RecordingProcessor()
            : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
              VxParamBase (static_cast<juce::AudioProcessor&> (*this))
        {
        }

        // Stores every notification in arrival order, so a test can check IDs, plain values and
        // the tree's state afterwards.
        void parameterChanged (const juce::String& id, float value) override
        {
            calls.push_back ({ id, value, masterTree.isValid() });
        }

        // These empty overrides only make the class concrete; the tests here call none of them.
        const juce::String getName() const override { return "rec"; }
        void prepareToPlay (double, int) override {}
        void releaseResources() override {}
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        double getTailLengthSeconds() const override { return 0.0; }
        bool acceptsMidi() const override { return false; }
        bool producesMidi() const override { return false; }
        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
        bool hasEditor() const override { return false; }
        int getNumPrograms() override { return 1; }
        int getCurrentProgram() override { return 0; }
        void setCurrentProgram (int) override {}
        const juce::String getProgramName (int) override { return {}; }
        void changeProgramName (int, const juce::String&) override {}
        void getStateInformation (juce::MemoryBlock&) override {}
        void setStateInformation (const void*, int) override {}

        std::vector<Call> calls;
    };
}

TEST (VxParamBase, ConstructionLeavesTreeAndIdListEmpty)
{
    RecordingProcessor p;
    EXPECT_FALSE (p.masterTree.isValid());
    EXPECT_TRUE (p.paramIdList.isEmpty());
    EXPECT_TRUE (p.calls.empty());
    EXPECT_FALSE (p.undoManager.canUndo());
    // Construction already sets the parameter state tree type and the save root tag, and registers
    // all 95 parameters, while the master tree is still absent.
    EXPECT_EQ (p.paramState.state.getType().toString(), "TROMBLET2");
    EXPECT_EQ (p.stateRootTag, "TROMBLET2FREE");
    EXPECT_EQ (p.getParameters().size(), 95);
}

TEST (VxParamBase, PreparePushesEveryDefaultInTableOrderBeforeTheTreeExists)
{
    RecordingProcessor p;
    p.preparePlugin();

    // preparePlugin reports every row's default through parameterChanged, in table order. None of
    // those calls sees a valid tree, so the master tree is built only after all 95 calls.
    ASSERT_EQ (p.calls.size(), 95u);
    ASSERT_EQ (p.paramIdList.size(), 95);

    for (int i = 0; i < 95; ++i)
    {
        const auto& call = p.calls[(size_t) i];
        EXPECT_EQ (call.id, p.paramProfile.getParamID (i));
        EXPECT_EQ (call.value, p.paramProfile.getDefVal (i)) << call.id;
        EXPECT_FALSE (call.treeExisted) << call.id;
        EXPECT_EQ (p.paramIdList[i], p.paramProfile.getParamID (i));
    }

    EXPECT_TRUE (p.masterTree.isValid());
    EXPECT_EQ (p.masterTree.getType().toString(), "mastertree");
}

TEST (VxParamBase, SettingByIndexNotifiesListenerSynchronouslyWithPlainValue)
{
    RecordingProcessor p;
    p.preparePlugin();
    p.calls.clear();

    // The listener is called inside this call, before it returns, and receives the plain value 2.0
    // rather than a 0 to 1 normalised value.
    p.setValueToValueTree (92, 2.0f);          // "B_Z_c"
    ASSERT_EQ (p.calls.size(), 1u);
    EXPECT_EQ (p.calls[0].id, "B_Z_c");
    EXPECT_EQ (p.calls[0].value, 2.0f);

    // A negative value survives the round trip because this row's range reaches below zero.
    p.setValueToValueTree (94, -0.25f);        // "B_Z_f", the one range below zero
    float value = 99.0f;
    p.getValueFromValueTree (value, 94);
    EXPECT_FLOAT_EQ (value, -0.25f);
    EXPECT_FLOAT_EQ (p.calls.back().value, -0.25f);
}

TEST (VxParamBase, OutOfRangeValuesSetTheNearerEnd)
{
    Tromblet2AudioProcessor p;
    auto* volume = p.getParameters()[2];
    auto* shuffle = p.getParameters()[94];

    // A value beyond a row's range lands on the nearer end: volume's normalised value becomes 1
    // for 5.0 and 0 for -3.0.
    p.setValueToValueTree (2, 5.0f);
    EXPECT_EQ (volume->getValue(), 1.0f);
    p.setValueToValueTree (2, -3.0f);
    EXPECT_EQ (volume->getValue(), 0.0f);
    p.setValueToValueTree (94, 7.0f);
    EXPECT_EQ (shuffle->getValue(), 1.0f);
    p.setValueToValueTree (94, -7.0f);
    EXPECT_EQ (shuffle->getValue(), 0.0f);

    float value = 0.0f;
    p.getValueFromValueTree (value, 94);
    // Normalised 0 on row 94 reads back as plain -1, the low end of its range.
    EXPECT_EQ (value, -1.0f);
}

TEST (VxParamBase, HostSeesOneGlobalGroupOfPlainFloatParameters)
{
    Tromblet2AudioProcessor p;
    const auto& tree = p.getParameterTree();
    // getSubgroups(false) lists only direct subgroups, so the host sees one flat group that holds
    // every parameter.
    const auto groups = tree.getSubgroups (false);
    ASSERT_EQ (groups.size(), 1);
    EXPECT_EQ (groups[0]->getID(), "global");
    EXPECT_EQ (groups[0]->getName(), "Global");
    EXPECT_EQ (groups[0]->getSeparator(), " | ");
    EXPECT_EQ (groups[0]->getParameters (false).size(), 95);

    const auto& params = p.getParameters();
    ASSERT_EQ (params.size(), 95);
    int discrete = 0;

    for (int i = 0; i < params.size(); ++i)
    {
        // Each parameter must be an APVTS Parameter whose ID, name, default and discreteness
        // follow paramProfile row i.
        auto* param = dynamic_cast<juce::AudioProcessorValueTreeState::Parameter*> (params[i]);
        ASSERT_NE (param, nullptr) << i;
        SCOPED_TRACE (param->paramID);
        EXPECT_EQ (param->paramID, p.paramProfile.getParamID (i));
        EXPECT_EQ (param->getName (100), p.paramProfile.getParamName (i));
        EXPECT_EQ (param->getVersionHint(), 1);
        EXPECT_TRUE (param->getLabel().isEmpty());
        EXPECT_TRUE (param->isAutomatable());
        EXPECT_FALSE (param->isBoolean());
        EXPECT_FALSE (param->isMetaParameter());
        EXPECT_FALSE (param->isOrientationInverted());
        EXPECT_EQ (param->getCategory(), juce::AudioProcessorParameter::genericParameter);
        // convertFrom0to1 turns the stored normalised default back into the row's plain default.
        EXPECT_FLOAT_EQ (param->convertFrom0to1 (param->getDefaultValue()), p.paramProfile.getDefVal (i));
        discrete += param->isDiscrete() ? 1 : 0;
        EXPECT_EQ (param->isDiscrete(), p.paramProfile.discreteIndices.contains (i));

        // The host's text is the row's own value text.
        EXPECT_EQ (param->getCurrentValueAsText(), p.paramProfile.valueToTextFuncs[(size_t) i] (p.paramProfile.getDefVal (i), 0));
    }

    // 57 of the 95 rows are discrete. getNumSteps counts values, not gaps, so a 0 to 7 range gives
    // 8 and a 0 to 32 range gives 33.
    EXPECT_EQ (discrete, 57);
    EXPECT_EQ (params[29]->getNumSteps(), 8);       // "F_C_g", 0 to 7
    EXPECT_EQ (params[56]->getNumSteps(), 33);      // "W_s10", 0 to 32
}

TEST (VxParamBase, VersionTextsReadAsNumbers)
{
    Tromblet2AudioProcessor p;
    // Each text must read as exactly the number paired with it. Empty text, four parts and "1.."
    // all fall back to 1.0.
    const std::pair<const char*, double> cases[] =
    {
        { "1.0.5", 1.05 }, { "1.0.50", 1.05 }, { "1.2", 1.02 }, { "2.10.15", 3.015 },
        { "1", 1.0 }, { "", 1.0 }, { "1.2.3.4", 1.0 }, { "1..", 1.0 }, { "1.x.5", 1.05 },
        { "\"1.2\".3", 0.03 }, { "0.1", 0.01 }, { "3.4.", 3.4 },
    };

    for (const auto& [text, expected] : cases)
        EXPECT_NEAR (p.getVersionFromString (text), expected, 1.0e-12) << '"' << text << '"';
}

TEST (VxParamBase, DefaultsAndInitialisation)
{
    Tromblet2AudioProcessor p;
    // getParamInitialValue returns the normalised default: row 29 has plain default 4 on a 0 to 7
    // range, which gives 4/7.
    EXPECT_FLOAT_EQ (p.getParamInitialValue (2), 1.0f);
    EXPECT_FLOAT_EQ (p.getParamInitialValue (94), 0.5f);
    EXPECT_FLOAT_EQ (p.getParamInitialValue (29), 4.0f / 7.0f);

    p.setValueToValueTree (2, 0.2f);
    p.setValueToValueTree (29, 6.0f);
    p.setValueToValueTree (94, 0.9f);
    // Puts every row back at its table default, which undoes the three edits above.
    p.initializeAllParamValues();

    for (int i = 0; i < 95; ++i)
    {
        float value = -99.0f;
        p.getValueFromValueTree (value, i);
        EXPECT_FLOAT_EQ (value, p.paramProfile.getDefVal (i)) << p.paramIdList[i];
    }
}

TEST (VxParamBase, SyncCopiesOnlyMatchingPropertiesAndChildren)
{
    Tromblet2AudioProcessor p;

    juce::ValueTree source ("root");
    source.setProperty ("a", 5, nullptr);
    source.setProperty ("extra", 1, nullptr);
    juce::ValueTree sourceChild ("child");
    sourceChild.setProperty ("x", "new", nullptr);
    source.appendChild (sourceChild, nullptr);
    source.appendChild (juce::ValueTree ("missing"), nullptr);

    juce::ValueTree dest ("root");
    dest.setProperty ("a", 1, nullptr);
    dest.setProperty ("kept", 7, nullptr);
    juce::ValueTree destChild ("child");
    destChild.setProperty ("x", "old", nullptr);
    destChild.setProperty ("y", 3, nullptr);
    dest.appendChild (destChild, nullptr);

    // Only properties that dest already has are overwritten, and only children that dest already
    // has are recursed into. So a and x change, kept and y stay, and neither extra nor the missing
    // child is added.
    p.syncValueTreeNotifyListeners (source, dest);

    EXPECT_EQ ((int) dest["a"], 5);
    EXPECT_EQ ((int) dest["kept"], 7);
    EXPECT_FALSE (dest.hasProperty ("extra"));
    EXPECT_EQ (dest.getNumChildren(), 1);
    EXPECT_EQ (dest.getChild (0)["x"].toString(), "new");
    EXPECT_EQ ((int) dest.getChild (0)["y"], 3);
    EXPECT_EQ (dest.getChild (0).getNumProperties(), 2);
}

TEST (VxParamBase, UndoAndRedoMirrorTheirReadiness)
{
    Tromblet2AudioProcessor p;
    // Before any undo or redo call, the readiness Value holds nothing, and an undo with an empty
    // history leaves it that way.
    EXPECT_FALSE (p.isUndoReady());

    p.undo();   // nothing to undo: no change, values untouched
    EXPECT_TRUE (p.undoReadyValue.getValue().isVoid());

    // setNewTransaction opens an undo step, so the property set through undoManager below can be
    // undone as one unit.
    p.setNewTransaction();
    p.masterTree.setProperty ("probe", 1, &p.undoManager);
    EXPECT_TRUE (p.isUndoReady());

    // Undo flips both readiness Values (nothing left to undo, one step to redo), and redo flips
    // them back.
    p.undo();
    EXPECT_FALSE (p.masterTree.hasProperty ("probe"));
    EXPECT_FALSE ((bool) p.undoReadyValue.getValue());
    EXPECT_TRUE ((bool) p.redoReadyValue.getValue());

    p.redo();
    EXPECT_TRUE (p.masterTree.hasProperty ("probe"));
    EXPECT_TRUE ((bool) p.undoReadyValue.getValue());
    EXPECT_FALSE ((bool) p.redoReadyValue.getValue());
}

TEST (VxParamBase, UiStateGoesToTheParameterStateTreeWithoutUndo)
{
    Tromblet2AudioProcessor p;
    // UI state is written to paramState's tree without undoManager, so it leaves no undo history.
    p.setUiStateToValueTree ("uiw", 640);
    EXPECT_EQ ((int) p.paramState.state["uiw"], 640);
    EXPECT_FALSE (p.undoManager.canUndo());
}
