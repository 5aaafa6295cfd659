#pragma once
// The pieces the scene builders make their user interfaces of: elements
// laid out on their parent, labels, pictures, pressable buttons and faded
// groups. Every piece is built in the same order of objects and components
// wherever it is used, so scenes built from them trace alike.
#include "engine/Math.h"
#include "engine/Sprite.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Image;
class Scene;
class Text;
}  // namespace engine

namespace scenes {

inline constexpr engine::Vec2 kUiMiddle{0.5f, 0.5f};
// A rectangle, centred on the canvas, that covers the whole screen in either
// orientation and at any phone's aspect: backgrounds that dim the screen and
// take its input.
inline constexpr engine::Vec2 kCoverScreen{4000.0f, 4000.0f};

// An object with a RectTransform of `size`, its point at `position` from the
// parent's `anchor`.
engine::GameObject& AnchoredElement(engine::Scene& scene, std::string name, engine::GameObject* parent,
                                    engine::Vec2 size, engine::Vec2 anchor, engine::Vec2 position,
                                    engine::Vec2 pivot = kUiMiddle);

// The same, measured from the middle of the parent.
engine::GameObject& Element(engine::Scene& scene, std::string name, engine::GameObject* parent, engine::Vec2 size,
                            engine::Vec2 position = {0, 0});

// Texts and pictures let the pointer through unless told otherwise, so only
// the elements meant to be pressed stop it.
engine::Text& AddText(engine::GameObject& o, std::string text, int fontSize, bool bold = false);
engine::Image& Picture(engine::GameObject& o, engine::Color colour, bool hit = false);
// A picture of one of the shapes the renderer draws, named `name`.
std::shared_ptr<const engine::Sprite> ShapeSprite(const char* name, engine::Sprite::Shape shape);

// An element in the middle of its parent holding a text.
engine::Text& Label(engine::Scene& scene, std::string name, engine::GameObject& parent, engine::Vec2 size,
                    engine::Vec2 position, std::string text, int fontSize, bool bold = false);

struct ButtonStyle {
    engine::Vec2 size;
    int fontSize = 48;
    bool bold = false;
};

struct PressButtonParts {
    engine::GameObject& button;
    engine::Text& caption;
};

// A pressable box with a "Pressed" scale animation and its caption, which
// takes the button's name with "tx" for its "bt": `name` starts with "bt".
// `action` runs through an AnimatedButton, once the press has played.
PressButtonParts PressButton(engine::Scene& scene, std::string name, engine::GameObject& parent,
                             const ButtonStyle& style, engine::Vec2 position, engine::Color colour,
                             std::string caption, std::function<void()> action);

// A faded group: the object's CanvasGroup driven by its FadeInOutEffect.
void Fadeable(engine::GameObject& o);

}  // namespace scenes
