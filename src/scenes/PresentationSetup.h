#pragma once
// Builds the presentation objects of a scene: Localization with its string and
// sprite resources (texts from assets/strings, the AskForRewardedVideo picture
// drawn in code), SoundManager with its two audio sources and synthesized
// clips, GameSaveManager with the court materials, and the double-reward
// marquee (manager, template and its text) under the given canvas.
//
// Called once by a scene builder before the first frame; the scene builder
// wires the returned pointers, sets any further fields, then calls
// Scene::FlushAwake as usual. The objects live as long as the scene. Texts
// and pictures of the scene bind to their slots with TextToBeLocalized and
// SpriteToBeLocalized.

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

class Localization;
class StringResource;
class SpriteResource;
class SoundManager;
class GameSaveManager;
class MarqueeManager;

namespace scenes {

struct PresentationObjects {
    Localization* localization = nullptr;
    StringResource* strings = nullptr;
    SpriteResource* sprites = nullptr;
    SoundManager* sound = nullptr;
    GameSaveManager* saves = nullptr;
    MarqueeManager* marquee = nullptr;
    engine::GameObject* marqueeTemplate = nullptr;
};

class PresentationSetup {
public:
    // `root` holds the non-visual objects (null: scene roots); `canvas` is the
    // user-interface root the marquee strip goes under.
    static PresentationObjects Build(engine::Engine& engine, engine::GameObject* root,
                                     engine::GameObject& canvas);
};

}  // namespace scenes
