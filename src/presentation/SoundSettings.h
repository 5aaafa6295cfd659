#pragma once
// The player's sound switches: music on or off and effects on or off,
// behind a small button on the court. They go through SoundManager's volume
// setters, so they are stored where those keep them ("MusicValue",
// "SFXValue"); switching the effects off also sets "Music", which silences
// every effect, the pop-up sound among them.
//
// SoundManager starts every run at full volume; Start, after SoundManager's
// (this component is created after it), puts back what the player chose
// before. Only a volume below full is applied, so a player who never touched
// the switches gets a run exactly as without them. Each switch writes a
// "sound_settings" trace event. Main thread only.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class SoundSettings : public engine::Behaviour<SoundSettings> {
public:
    // Set in the scene.
    engine::GameObject* panel = nullptr;       // the two switches, shown by TogglePanel
    engine::Image* musicSwitch = nullptr;      // coloured by its state
    engine::Image* effectsSwitch = nullptr;
    engine::Text* txMusicState = nullptr;      // "ON" / "OFF"
    engine::Text* txEffectsState = nullptr;

    static constexpr engine::Color kOnColour{0.15f, 0.6f, 0.3f, 1};
    static constexpr engine::Color kOffColour{0.35f, 0.35f, 0.4f, 1};

    void TogglePanel();
    void ToggleMusic();
    void ToggleEffects();

    bool musicOn() const;
    bool effectsOn() const;

protected:
    void Start() override;

private:
    void Show();
    void Emit();
};
