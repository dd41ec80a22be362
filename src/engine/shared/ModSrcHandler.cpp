#include "engine/shared/ModSrcHandler.h"

ModSrcHandler::ModSrcHandler()
{
    const char* const captions[numSources] = { "V", "R1", "R2", "A", "1", "2", "x1", "y1", "x2", "y2", "1", "2", "1", "2" };
    for (int i = 0; i < numSources; ++i)
        modSrcCaptions[(size_t) i] = captions[i];

    for (int n = 1; n <= 4; ++n)
        modSrcIds.add ("ts" + juce::String (n));
    for (int n = 1; n <= 2; ++n)
        modSrcIds.add ("lfo" + juce::String (n));
    for (int n = 1; n <= 2; ++n)
    {
        modSrcIds.add ("2dlfox" + juce::String (n));
        modSrcIds.add ("2dlfoy" + juce::String (n));
    }
    for (int n = 1; n <= 2; ++n)
        modSrcIds.add ("sah" + juce::String (n));
    for (int n = 1; n <= 2; ++n)
        modSrcIds.add ("env" + juce::String (n));
}

juce::String ModSrcHandler::getCaption (int source) const
{
    return source >= 1 && source <= numSources ? modSrcCaptions[(size_t) source - 1] : juce::String();
}

int ModSrcHandler::getSourceForId (const juce::String& description) const
{
    const int i = modSrcIds.indexOf (description);
    return i < 0 ? 0 : i + 1;
}
