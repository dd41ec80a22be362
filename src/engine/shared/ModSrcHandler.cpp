/*
 * Fills the slot captions and the badge identifiers for the fourteen sources, both in source
 * order; captions past the fourteenth stay empty.
 */
#include "engine/shared/ModSrcHandler.h"

ModSrcHandler::ModSrcHandler()
{
    const char* const shortCaptions[numSources] = { "V", "R1", "R2", "A", "1", "2", "x1", "y1", "x2", "y2", "1", "2", "1", "2" };
    for (int i = 0; i < numSources; ++i)
        captions[(size_t) i] = shortCaptions[i];

    identifiers = { "ts1", "ts2", "ts3", "ts4", "lfo1", "lfo2", "2dlfox1", "2dlfoy1", "2dlfox2", "2dlfoy2",
                    "sah1", "sah2", "env1", "env2" };
}
