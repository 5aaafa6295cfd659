/*
 * Builds interface pieces by stacking larger ones on smaller ones. Element is AnchoredElement
 * fixed to the parent's middle, Label puts AddText on an Element, and PressButton joins an
 * Element, a Picture and a Label with the components that react to a press. Objects and components
 * are added in statement order, so moving a line changes the build order that traces depend on.
 */
#include "scenes/UiElements.h"

#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "host/AnimatedButton.h"
#include "presentation/FadeInOutEffect.h"
#include "presentation/SoundManager.h"

namespace scenes {

using engine::GameObject;
using engine::Vec2;

GameObject& AnchoredElement(engine::Scene& scene, std::string name, GameObject* parent, Vec2 size, Vec2 anchor,
                            Vec2 position, Vec2 pivot) {
    GameObject& o = scene.CreateObject(std::move(name), parent);
    o.AddComponent<engine::RectTransform>(size, anchor, pivot);
    o.transform().SetLocalPosition({position.x, position.y, 0});
    return o;
}

GameObject& Element(engine::Scene& scene, std::string name, GameObject* parent, Vec2 size, Vec2 position) {
    return AnchoredElement(scene, std::move(name), parent, size, kUiMiddle, position);
}

engine::Text& AddText(GameObject& o, std::string text, int fontSize, bool bold) {
    auto& t = o.AddComponent<engine::Text>(std::move(text), fontSize);
    t.bold = bold;
    t.raycastTarget = false;
    return t;
}

engine::Image& Picture(GameObject& o, engine::Color colour, bool hit) {
    auto& image = o.AddComponent<engine::Image>();
    image.color = colour;
    image.raycastTarget = hit;
    return image;
}

std::shared_ptr<const engine::Sprite> ShapeSprite(const char* name, engine::Sprite::Shape shape) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    sprite->shape = shape;
    return sprite;
}

engine::Text& Label(engine::Scene& scene, std::string name, GameObject& parent, Vec2 size, Vec2 position,
                    std::string text, int fontSize, bool bold) {
    return AddText(Element(scene, std::move(name), &parent, size, position), std::move(text), fontSize, bold);
}

PressButtonParts PressButton(engine::Scene& scene, std::string name, GameObject& parent, const ButtonStyle& style,
                             Vec2 position, engine::Color colour, std::string caption,
                             std::function<void()> action) {
    // Taken before `name` is moved away on the next line. "btClose" gives "txClose"; a name
    // shorter than two characters makes substr throw.
    std::string captionName = "tx" + name.substr(2);
    GameObject& o = Element(scene, std::move(name), &parent, style.size, position);
    Picture(o, colour, true);
    o.AddComponent<engine::Button>();
    auto& press = o.AddComponent<engine::Animator>();
    engine::AnimationClip pressed;
    pressed.length = 0.2f;
    // Both axes share the same keys, so the box shrinks evenly to 0.9 at 0.1 s and is back at full
    // size at 0.2 s, the clip's length.
    for (auto axis : {engine::AnimationTrack::Property::ScaleX, engine::AnimationTrack::Property::ScaleY})
        pressed.tracks.push_back({axis, "", {{0.0f, 1.0f}, {0.1f, 0.9f}, {0.2f, 1.0f}}});
    press.AddState("Pressed", pressed);
    // Every press clicks, then does what the button is for.
    o.AddComponent<quillfern::core::AnimatedButton>().onClick().Add([action = std::move(action)] {
        // The sound manager is looked up at each press, not captured at build time, so a button
        // also works in a scene that has none: the click is skipped and the action still runs.
        if (auto* sound = SoundManager::Instance()) sound->ButtonClickSoundEvent();
        action();
    });
    // The caption is as large as the button and lies over it; Label's text ignores the pointer, so
    // presses reach the box's picture.
    engine::Text& text =
        Label(scene, std::move(captionName), o, style.size, {0, 0}, std::move(caption), style.fontSize, style.bold);
    return {o, text};
}

void Fadeable(GameObject& o) {
    o.AddComponent<engine::CanvasGroup>();
    o.AddComponent<FadeInOutEffect>();
}

}  // namespace scenes
