#pragma once
// Plays the game's one-shot effects on `_Audiosource` and holds the music and
// effect volumes. Game code calls the effect operations at fixed moments of a
// throw (release, backboard, ring, floor, goal); the others serve
// user-interface elements of the scene.
//
// Every effect first reads the integer preference "Music": any value other
// than 0 silences all effects (nothing in the game writes it). An unset clip
// plays nothing. Volumes below or at 0 play nothing either: a bounce factor
// that has fallen to 0 or below after many contacts is silence, never a
// negative gain.
//
// Singleton that replaces: the last SoundManager created is Instance; Awake
// starts the menu music (GUIState). Every run starts at full music and effect
// volume (Start), whatever the stored "MusicValue" and "SFXValue" say.
// Main thread only.
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/SingletonSlot.h"

#include <cstdint>
#include <memory>
#include <vector>

class SoundManager : public engine::Behaviour<SoundManager> {
public:
    enum eBGSoundState : std::int32_t { GUIState = 0, GamePlayState = 1 };

    using Clip = std::shared_ptr<const engine::AudioClip>;

    // Set in the scene.
    Clip _BGUIMusic;
    Clip _GameplayMusic;
    Clip _BallFickingSound;
    Clip _DirectScoreSound;
    Clip _NormalScoreSound;
    Clip _BoardHittingSound;
    Clip _RingHittingSound;
    Clip _BallBounceSound;
    Clip _InappPurchaseSound;
    Clip _SessionOverSound;
    std::vector<Clip> _CountDownsound;  // one per countdown step
    Clip _ButtonClickSound;
    Clip _PopUpsSound;
    Clip _goalSound;
    engine::AudioSource* _Audiosource = nullptr;    // every effect, as one-shots
    engine::AudioSource* _BGAudioSource = nullptr;  // the music loop

    static SoundManager* Instance() { return slot_.get(); }

    void BallFickingSoundEvent();
    void BoardHittingSoundEvent();
    void RingHittingSoundEvent();
    // The ball passes its bounce factor, which falls by 0.1 per contact.
    void BallBounceSoundEvent(float pfbouncecounter);
    void GoalSouneEvent();
    void DirectScoreSoundEvent();
    void NormalScoreSoundEvent();
    // Plays the bounce clip, quietly.
    void RingSmallSoundEvent();
    void InappPurchaseSoundEvent();
    void SessionOverSoundEvent();
    // An index outside _CountDownsound plays nothing.
    void CountDownSoundEvent(int piindex);
    void ButtonClickSoundEvent();
    // Always at full volume, not scaled by the effect volume.
    void PopUpsSoundEvent();

    // Sets the effect volume and stores it as "SFXValue".
    void SetSFX(float pfSFXSlider);
    // Sets the music volume, applies it to the music source and stores it
    // as "MusicValue".
    void SetMusic(float pfMusicSlider);
    // Loops the state's clip on the music source, unless it already plays
    // it; a state without a clip leaves the music as it is. The "Music"
    // preference mutes effects only, never the music.
    void SetBGMusicAccordingToState(eBGSoundState peBGSoundState);

    float musicVolume() const { return _MusicSliderValue; }
    float effectVolume() const { return _SFXSliderValue; }

protected:
    void Awake() override;
    void Start() override;

private:
    static inline engine::SingletonSlot<SoundManager> slot_;

    void PlayEffect(const Clip& clip, float volume);

    float _MusicSliderValue = 1.0f;
    float _SFXSliderValue = 1.0f;
};
