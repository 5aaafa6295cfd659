#pragma once
// Base of every popup that PopupController creates from a template.
// Awake looks up the popup's own animator (may be absent); Start runs
// onOpen. Close() runs onClose, then removes the popup's object: at once
// without an animator, otherwise after playing "Close" for 0.5 s. A popup
// closes once: a second Close (a double click during the close animation)
// does nothing, so onClose never runs twice.
#include "engine/Animator.h"
#include "engine/CallbackList.h"
#include "engine/Component.h"

#include <functional>

namespace quillfern::core {

class Popup : public engine::Behaviour<Popup> {
public:
    // Set in the scene; callbacks may also be added at run time.
    engine::CallbackList onOpen;
    engine::CallbackList onClose;
    bool IsCancelable = false;

    void Close();
    // Close has run; the popup is on its way out.
    bool IsClosing() const { return closed_; }
    // Adds `callback` to onClose unless it is empty.
    void AddOnCloseCallback(std::function<void()> callback);

protected:
    void Awake() override;
    void Start() override;
    // Removes the popup's object, `delay` seconds from now.
    virtual void DestroyPopup(float delay);

    engine::Animator* animator = nullptr;

private:
    bool closed_ = false;
};

}  // namespace quillfern::core
