/*
 * Opens and closes child objects as dialogs, with currentDialog as the lock.
 */
#include "host/DialogManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <string>

namespace quillfern::core {

void DialogManager::Awake() { slot_.RegisterUnique(this); }

void DialogManager::openDialog(int didx) {
    if (currentDialog != -1) return;
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    engine::GameObject* dialog = didx >= 0 ? gameObject().child(static_cast<std::size_t>(didx)) : nullptr;
    if (!dialog) {
        ctx().log().Error("DialogManager: no dialog " + std::to_string(didx));
        return;
    }
    // Set only once the child is found, so a bad index does not block later dialogs.
    currentDialog = didx;
    dialog->SetActive(true);
}

void DialogManager::closeDialog() {
    ctx().log().Write("CloseDialog");
    if (currentDialog == -1) return;
    if (auto* dialog = gameObject().child(static_cast<std::size_t>(currentDialog))) dialog->SetActive(false);
    currentDialog = -1;
}

}  // namespace quillfern::core
