/*
 * Checks that DialogManager shows one child dialog at a time. The fixture builds a root object
 * with two inactive children, and the tests read the effect of openDialog and closeDialog from
 * each child's own active flag and from CurrentDialog, which is -1 while nothing is open.
 */
#include "host/DialogManager.h"
#include "HostFixture.h"

using quillfern::core::DialogManager;

namespace {

class DialogManagerTest : public HostFixture {
protected:
    DialogManagerTest() {
        auto& root = scene().CreateObject("Dialogs");
        dialogs = &root.AddComponent<DialogManager>();
        for (const char* name : {"NoHpDialog", "NoHpVideoDialog"}) scene().CreateObject(name, &root).SetActive(false);
        scene().FlushAwake();
        root_ = &root;
    }
    bool shown(int i) const { return root_->child(static_cast<std::size_t>(i))->activeSelf(); }

    DialogManager* dialogs = nullptr;
    engine::GameObject* root_ = nullptr;
};

TEST_F(DialogManagerTest, OpensOneDialogAtATime) {
    dialogs->openDialog(0);
    dialogs->openDialog(1);
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1));
    EXPECT_EQ(dialogs->CurrentDialog(), 0);

    dialogs->closeDialog();
    EXPECT_FALSE(shown(0));
    EXPECT_TRUE(logged("CloseDialog"));
    dialogs->openDialog(1);
    EXPECT_TRUE(shown(1));
}

TEST_F(DialogManagerTest, ClosingWithNothingOpenOnlyLogs) {
    dialogs->closeDialog();
    EXPECT_TRUE(logged("CloseDialog"));
    EXPECT_EQ(dialogs->CurrentDialog(), -1);
}

TEST_F(DialogManagerTest, AnIndexWithoutADialogIsRefusedAndBlocksNothing) {
    // Two children make 0 and 1 the valid indices, so 2 is the first one past the end. A refused
    // index must leave CurrentDialog at -1.
    for (int bad : {2, -1, 1000}) {
        dialogs->openDialog(bad);
        EXPECT_EQ(dialogs->CurrentDialog(), -1) << bad;
    }
    dialogs->openDialog(1);
    EXPECT_TRUE(shown(1));
}

}  // namespace
