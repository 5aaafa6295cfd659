/*
 * Carries a popup from opening to removal: Start fires onOpen, and Close fires onClose before
 * scheduling the object's destruction.
 */
#include "host/Popup.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace quillfern::core {

namespace {

constexpr float kCloseAnimationSeconds = 0.5f;

}  // namespace

void Popup::Awake() { animator = GetComponent<engine::Animator>(); }

void Popup::Start() { onOpen.Invoke(); }

void Popup::Close() {
    if (closed_) return;
    // Set before onClose runs, so a callback that calls Close again returns at once instead of
    // recursing.
    closed_ = true;
    onClose.Invoke();
    if (!animator) {
        DestroyPopup(0.0f);
        return;
    }
    animator->Play("Close");
    DestroyPopup(kCloseAnimationSeconds);
}

void Popup::AddOnCloseCallback(std::function<void()> callback) {
    if (callback) onClose.Add(std::move(callback));
}

void Popup::DestroyPopup(float delay) { scene().Destroy(&gameObject(), delay); }

}  // namespace quillfern::core
