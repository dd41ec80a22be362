// Opens the editor and closes it again: what an untouched editor leaves in the state.
#include "EditorOps.h"

static vxeditops::Registration noEdit ("none", [] (auto&, auto&, const juce::StringArray&) { return true; });
