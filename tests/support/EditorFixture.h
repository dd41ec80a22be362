#pragma once

#include "gui/shell/PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "support/XErrors.h"

#include <gtest/gtest.h>

namespace vxtest
{
/** A processor and its editor at the design size, for widgets that reach the editor. */
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Menus and call-out boxes open windows of their own.
        ignoreHarmlessXErrors();
        processor = std::make_unique<Tromblet2AudioProcessor>();
        editor.reset (dynamic_cast<Tromblet2AudioProcessorEditor*> (processor->createEditor()));
        ASSERT_NE (editor, nullptr);
        editor->setSize (Tromblet2AudioProcessorEditor::baseWidth, Tromblet2AudioProcessorEditor::baseHeight);
    }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
    }

    std::unique_ptr<Tromblet2AudioProcessor> processor;
    std::unique_ptr<Tromblet2AudioProcessorEditor> editor;
};
} // namespace vxtest
