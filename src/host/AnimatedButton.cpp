/*
 * Forwards clicks of the engine button into a guarded press that starts two routines, one for the
 * delayed action and one that lifts the block.
 */
#include "host/AnimatedButton.h"

#include "engine/Button.h"
#include "engine/Handle.h"

namespace quillfern::core {

namespace {

constexpr float kActionDelaySeconds = 0.1f;
constexpr float kBlockSeconds = 0.5f;

}  // namespace

void AnimatedButton::Awake() {
    auto* button = GetComponent<engine::Button>();
    if (!button) return;
    // The handle is checked at each click, so the callback does nothing once this component is
    // gone.
    engine::Handle<AnimatedButton> self(this);
    button->onClick.Add([self] {
        if (auto* b = self.get()) b->OnPointerClick(0);
    });
}

void AnimatedButton::Start() { animator = GetComponent<engine::Animator>(); }

void AnimatedButton::OnDisable() { blockInput = false; }

void AnimatedButton::OnPointerClick(int button) {
    if (button != 0 || !interactable || blockInput) return;
    if (!isActiveAndEnabled()) return;
    // Set before the routines start: the action runs at 0.1 s, and clicks are dropped until 0.5 s.
    blockInput = true;
    if (animator) animator->Play("Pressed");
    StartRoutine(RunClick());
    StartRoutine(Unblock());
}

engine::Routine AnimatedButton::RunClick() {
    // Lets the press animation show before the action changes the screen.
    co_await engine::WaitSeconds(kActionDelaySeconds);
    m_onClick.Invoke();
}

engine::Routine AnimatedButton::Unblock() {
    co_await engine::WaitSeconds(kBlockSeconds);
    blockInput = false;
}

}  // namespace quillfern::core
