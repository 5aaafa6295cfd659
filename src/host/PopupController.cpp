/*
 * Keeps one popup open at a time and drives the background behind it. OpenPopupObject fills
 * popupOpened, and further requests are refused while it is held. Close callbacks must reach
 * OnPopupClose, which empties the slot and starts the delayed fade-out.
 */
#include "host/PopupController.h"

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "presentation/FadeInOutEffect.h"

#include <string>

namespace quillfern::core {

namespace {

constexpr float kDarkenAlpha = 0.6f;
constexpr float kBackgroundFadeOutDelay = 0.3f;

FadeInOutEffect* FadeOf(engine::GameObject* background) {
    return background ? background->GetComponent<FadeInOutEffect>() : nullptr;
}

}  // namespace

void PopupController::Start() {
    if (auto* fade = FadeOf(background)) fade->Hide();
    popupOpened.reset();
}

Popup* PopupController::OpenPopupObject(int type, bool darkenBackground) {
    if (popupOpened) return nullptr;
    // The tests run left to right, so the list is indexed only with a valid type: with two
    // templates, 0 and 1 pass and 2 is logged.
    if (!background || type < 0 || static_cast<std::size_t>(type) >= popupPrefabs.size() || !popupPrefabs[type]) {
        ctx().log().Error("PopupController: no popup template " + std::to_string(type));
        return nullptr;
    }
    if (auto* image = background->GetComponent<engine::Image>())
        image->color = engine::Color{0, 0, 0, darkenBackground ? kDarkenAlpha : 0.0f};
    // Fading in activates the background before the copy is created as its child.
    if (auto* fade = FadeOf(background)) fade->FadeIn();
    engine::GameObject& copy = scene().Instantiate(*popupPrefabs[type], background);
    Popup* popup = copy.GetComponent<Popup>();
    popupOpened = engine::Handle<Popup>(popup);
    return popup;
}

void PopupController::OnPopupClose() {
    if (!popupOpened) return;
    // A repeated call finds the slot empty and returns above, so one close starts one fade-out.
    popupOpened.reset();
    StartRoutine(FadeOutBackground(kBackgroundFadeOutDelay));
}

engine::Routine PopupController::FadeOutBackground(float delay) {
    co_await engine::WaitSeconds(delay);
    if (auto* fade = FadeOf(background)) fade->FadeOut();
}

void PopupController::CancelPopup() {
    Popup* popup = popupOpened.get();
    if (popup && popup->IsCancelable) popup->Close();
}

}  // namespace quillfern::core
