// Prints one line per parameter, tab-separated: index, ID, name, label, normalised default,
// default text, step count. Read by the host tests to compare with what a VST3 host sees.
#include "plugin/PluginProcessor.h"
#include <iostream>

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    const auto& params = processor->getParameters();
    for (int i = 0; i < params.size(); ++i)
    {
        auto* p = params[i];
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p);
        const auto def = p->getDefaultValue();
        std::cout << i << '\t' << (withId != nullptr ? withId->paramID : juce::String()) << '\t'
                  << p->getName (1024) << '\t' << p->getLabel() << '\t'
                  << juce::String (def, 7) << '\t' << p->getText (def, 1024) << '\t'
                  << p->getNumSteps() << '\t' << (p->isDiscrete() ? 1 : 0) << '\n';
    }
    return 0;
}
