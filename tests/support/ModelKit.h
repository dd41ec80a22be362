#pragma once

#include "model/MasterData.h"

namespace vxtest
{
/** A data model with no processor behind it: widgets that only hold the model need no more. */
struct BareModel
{
    struct NoHost : MasterDataHost
    {
        bool isSnapSwitchHeld() const noexcept override { return true; }
        void startSnapSwitchTimer() override {}
        float getHostParamValue (int) override { return 0.0f; }
    };

    NoHost host;
    juce::UndoManager undo;
    MasterData model { host, undo };
};
} // namespace vxtest
