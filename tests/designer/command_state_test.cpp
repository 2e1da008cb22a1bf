#include "designer/command_state.h"

#include <gtest/gtest.h>

#include "designer/command_ids.h"
#include "model/document.h"
#include "model/new_application.h"

namespace lumora {
namespace {

TEST(FrameCommandState, TogglesFollowVisibilityAndStyleIsARadio) {
    FrameStatus frame;
    frame.outputVisible = false;
    frame.applicationLook = 217;
    EXPECT_EQ(FrameCommandState(cmd::kViewOutput, frame), (CommandState{true, false}));
    EXPECT_EQ(FrameCommandState(cmd::kViewProperties, frame), (CommandState{true, true}));
    frame.captionBarVisible = false;
    EXPECT_EQ(FrameCommandState(cmd::kViewCaptionBar, frame), (CommandState{true, false}));
    for (int id = cmd::kLookFirst; id <= cmd::kLookLast; ++id) {
        EXPECT_EQ(FrameCommandState(id, frame)->checked, id == 217) << id;
    }
    EXPECT_FALSE(FrameCommandState(cmd::kAddButton, frame));
}

TEST(ViewCommandState, FormCommandsNeedACurrentForm) {
    CLumoraDoc doc;
    StartNewApplication(doc);
    const int formOnly[] = {180, 181, 182, 183, 184, 185, 186, cmd::kEditCut, cmd::kViewFormsHalf};
    const int always[] = {cmd::kAddForm, cmd::kAddBitmap,   cmd::kSettings,
                          cmd::kColors,  cmd::kHandlerCode, cmd::kObjects};
    for (int id : formOnly) {
        EXPECT_TRUE(ViewCommandState(id, doc, ViewStatus{})->enabled) << id;
    }
    EXPECT_TRUE(ViewCommandState(cmd::kViewFormsHalf, doc, ViewStatus{.zoomHalf = true})->checked);
    EXPECT_FALSE(ViewCommandState(cmd::kViewFormsHalf, doc, ViewStatus{})->checked);

    doc.SelectByName(u"BitmapData1");
    ASSERT_EQ(doc.currentForm, nullptr);
    for (int id : formOnly) {
        EXPECT_FALSE(ViewCommandState(id, doc, ViewStatus{})->enabled) << id;
    }
    for (int id : always) {
        EXPECT_TRUE(ViewCommandState(id, doc, ViewStatus{})->enabled) << id;
    }
    EXPECT_FALSE(ViewCommandState(cmd::kFileNew, doc, ViewStatus{}));
}

TEST(ViewCommandState, EditAndDialogCommandsFollowWhatTheViewKnows) {
    CLumoraDoc doc;
    StartNewApplication(doc);
    doc.SelectByName(u"Form1");
    struct Case {
        const char* what;
        int id;
        ViewStatus view;
        bool enabled;
        bool checked;
    };
    const Case cases[] = {
        {"copy without a component", cmd::kEditCopy, {}, false, false},
        {"paste without a clip", cmd::kEditPaste, {}, false, false},
        {"paste with a clip", cmd::kEditPaste, {.clipboardHasComponent = true}, true, false},
        {"undo with nothing to undo", cmd::kEditUndo, {}, false, false},
        {"undo with a step", cmd::kEditUndo, {.canUndo = true}, true, false},
        {"undo cancels a drag", cmd::kEditUndo, {.dragStarted = true}, true, false},
        {"redo with nothing to redo", cmd::kEditRedo, {.canUndo = true}, false, false},
        {"redo with a step", cmd::kEditRedo, {.canRedo = true}, true, false},
        {"select all on a form", cmd::kEditSelectAll, {}, true, false},
        {"settings without its dialog", cmd::kSettings, {.settingsDialog = false}, false, false},
        {"objects without its dialog", cmd::kObjects, {.objectsDialog = false}, false, false},
        {"import without its dialog",
         cmd::kImportImage,
         {.importImageDialog = false},
         false,
         false},
        {"print preview shown", cmd::kFilePrintPreview, {.printPreviewOpen = true}, true, true},
        {"print preview closed", cmd::kFilePrintPreview, {}, true, false},
    };
    for (const Case& c : cases) {
        const std::optional<CommandState> state = ViewCommandState(c.id, doc, c.view);
        ASSERT_TRUE(state) << c.what;
        EXPECT_EQ(*state, (CommandState{c.enabled, c.checked})) << c.what;
    }

    // Copy follows the selection; paste still needs a form to paste on.
    doc.AddComponent(AddTool::Button);  // selects what it adds
    ASSERT_NE(doc.currentComponent, nullptr);
    EXPECT_TRUE(ViewCommandState(cmd::kEditCopy, doc, {})->enabled);
    doc.SelectByName(u"BitmapData1");
    EXPECT_FALSE(ViewCommandState(cmd::kEditCopy, doc, {})->enabled);
    EXPECT_FALSE(ViewCommandState(cmd::kEditPaste, doc, {.clipboardHasComponent = true})->enabled);
    EXPECT_FALSE(ViewCommandState(cmd::kEditSelectAll, doc, {})->enabled);
}

}  // namespace
}  // namespace lumora
