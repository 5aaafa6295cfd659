#pragma once
// The game's own no-HP dialogs (scene-wide singleton). The dialogs are the
// child objects of this component's object, in order: child 0 when no
// rewarded video is available, child 1 when one is. At most one is open; a
// second openDialog while one is open does nothing. Main thread only.
#include "engine/Component.h"
#include "engine/SingletonSlot.h"

namespace quillfern::core {

class DialogManager : public engine::Behaviour<DialogManager> {
public:
    static DialogManager* Instance() { return slot_.get(); }

    // Shows child `didx` unless a dialog is open; an index with no child is
    // logged and ignored.
    void openDialog(int didx);
    // Writes "CloseDialog" and hides the open dialog, if any (for the dialogs' buttons).
    void closeDialog();

    // Index of the open dialog, -1 when none.
    int CurrentDialog() const { return currentDialog; }

protected:
    void Awake() override;

private:
    int currentDialog = -1;
    static inline engine::SingletonSlot<DialogManager> slot_;
};

}  // namespace quillfern::core
