/*
 * Named event methods each pick a clip and a gain, and PlayEffect decides whether anything is
 * heard before handing both to the effect source. The gain is a factor times _SFXSliderValue,
 * except for pop-ups, which ignore the slider. Music takes a separate path:
 * SetBGMusicAccordingToState swaps the looping clip, while SetMusic changes the volume of its
 * source.
 */
#include "presentation/SoundManager.h"

#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "presentation/GameSaveManager.h"

#include <charconv>
#include <string_view>

void SoundManager::Awake() {
    slot_.Replace(this);
    SetBGMusicAccordingToState(GUIState);
}

void SoundManager::Start() {
    if (!_Audiosource) ctx().log().Error("SoundManager: no effect source; sound effects stay silent");
    if (_BGAudioSource) _BGAudioSource->SetVolume(1.0f);
    _SFXSliderValue = 1.0f;
}

// The volume test below is a negated comparison, so a NaN gain is dropped along with zero and
// negative ones.
void SoundManager::PlayEffect(const Clip& clip, float volume) {
    if (ctx().prefs().GetInt("Music", 0) != 0) return;
    if (!clip || !_Audiosource) return;
    // A bounce factor keeps falling with every contact; at or below zero the
    // bounce is silent rather than played at a negative gain.
    if (!(volume > 0.0f)) return;
    _Audiosource->PlayOneShot(clip, volume);
}

void SoundManager::BallFickingSoundEvent() { PlayEffect(_BallFickingSound, 0.8f * _SFXSliderValue); }
void SoundManager::BoardHittingSoundEvent() { PlayEffect(_BoardHittingSound, 0.8f * _SFXSliderValue); }
void SoundManager::RingHittingSoundEvent() { PlayEffect(_RingHittingSound, 0.2f * _SFXSliderValue); }
// A factor of 0.7 with the slider at 0.5 plays at 0.35; a factor of 0 or less is stopped in
// PlayEffect.
void SoundManager::BallBounceSoundEvent(float pfbouncecounter) {
    PlayEffect(_BallBounceSound, pfbouncecounter * _SFXSliderValue);
}
void SoundManager::GoalSouneEvent() { PlayEffect(_goalSound, 1.0f * _SFXSliderValue); }
void SoundManager::DirectScoreSoundEvent() { PlayEffect(_DirectScoreSound, 0.8f * _SFXSliderValue); }
void SoundManager::NormalScoreSoundEvent() { PlayEffect(_NormalScoreSound, 0.8f * _SFXSliderValue); }
void SoundManager::RingSmallSoundEvent() { PlayEffect(_BallBounceSound, 0.2f * _SFXSliderValue); }
void SoundManager::InappPurchaseSoundEvent() { PlayEffect(_InappPurchaseSound, 1.0f * _SFXSliderValue); }
void SoundManager::SessionOverSoundEvent() { PlayEffect(_SessionOverSound, 1.0f * _SFXSliderValue); }
void SoundManager::ButtonClickSoundEvent() { PlayEffect(_ButtonClickSound, 1.0f * _SFXSliderValue); }
void SoundManager::PopUpsSoundEvent() { PlayEffect(_PopUpsSound, 1.0f); }

void SoundManager::CountDownSoundEvent(int piindex) {
    if (piindex < 0 || std::size_t(piindex) >= _CountDownsound.size()) return;
    PlayEffect(_CountDownsound[std::size_t(piindex)], 1.0f * _SFXSliderValue);
}

// The value applies in memory even when no GameSaveManager exists; only the saving is skipped
// then.
void SoundManager::SetSFX(float pfSFXSlider) {
    _SFXSliderValue = pfSFXSlider;
    if (GameSaveManager* saves = GameSaveManager::Instance())
        saves->UpdateFloatDataInDevice("SFXValue", pfSFXSlider, false);
}

void SoundManager::SetMusic(float pfMusicSlider) {
    _MusicSliderValue = pfMusicSlider;
    char digits[32];
    // to_chars writes no terminating zero, so the logged length comes from the end pointer it
    // returns.
    const auto written = std::to_chars(digits, digits + sizeof digits, pfMusicSlider);
    ctx().log().Write(std::string_view(digits, std::size_t(written.ptr - digits)));
    // The volume goes to the current instance's source, which belongs to another manager if a
    // later one has replaced this one.
    if (SoundManager* current = Instance(); current && current->_BGAudioSource)
        current->_BGAudioSource->SetVolume(pfMusicSlider);
    if (GameSaveManager* saves = GameSaveManager::Instance())
        saves->UpdateFloatDataInDevice("MusicValue", pfMusicSlider, false);
}

void SoundManager::SetBGMusicAccordingToState(eBGSoundState peBGSoundState) {
    const Clip& clip = peBGSoundState == GUIState ? _BGUIMusic : _GameplayMusic;
    if (!clip || !_BGAudioSource) return;
    // Both tests matter: a repeated request leaves the running loop alone, while the same clip,
    // once stopped, is started again.
    if (_BGAudioSource->isPlaying() && _BGAudioSource->clip == clip) return;
    _BGAudioSource->clip = clip;
    _BGAudioSource->loop = true;
    _BGAudioSource->Play();
}
