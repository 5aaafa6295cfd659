/*
 * Works out both switches afresh from SoundManager's volumes and the "Music" preference instead of
 * keeping a copy. A toggle inverts that answer, writes it back, repaints with Show, then saves and
 * traces through Emit. Without a SoundManager both switches read as off and their toggles do
 * nothing.
 */
#include "presentation/SoundSettings.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Preferences.h"
#include "engine/Text.h"
#include "engine/Trace.h"
#include "presentation/SoundManager.h"

#include <nlohmann/json.hpp>

void SoundSettings::Start() {
    if (panel) panel->SetActive(false);
    SoundManager* sound = SoundManager::Instance();
    if (sound) {
        engine::Preferences& prefs = ctx().prefs();
        const float music = prefs.GetFloat("MusicValue", 1.0f);
        const float effects = prefs.GetFloat("SFXValue", 1.0f);
        if (music < 1.0f) sound->SetMusic(music);
        if (effects < 1.0f) sound->SetSFX(effects);
    }
    Show();
}

bool SoundSettings::musicOn() const {
    const SoundManager* sound = SoundManager::Instance();
    return sound && sound->musicVolume() > 0.0f;
}

// Tests both, since either a zero volume or a non-zero "Music" is enough to count the effects as
// off.
bool SoundSettings::effectsOn() const {
    const SoundManager* sound = SoundManager::Instance();
    return sound && sound->effectVolume() > 0.0f && ctx().prefs().GetInt("Music", 0) == 0;
}

void SoundSettings::TogglePanel() {
    if (!panel) return;
    panel->SetActive(!panel->activeSelf());
    Show();
}

void SoundSettings::ToggleMusic() {
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    // Any volume above 0 counts as on, so a stored 0.4 goes to 0 on the first press and to 1 on
    // the next; the 0.4 is not kept.
    sound->SetMusic(musicOn() ? 0.0f : 1.0f);
    Show();
    Emit();
}

void SoundSettings::ToggleEffects() {
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    // Read before the writes below change the answer. With volume 1 but "Music" at 1 the effects
    // count as off, so one press puts both in the on state.
    const bool on = !effectsOn();
    sound->SetSFX(on ? 1.0f : 0.0f);
    ctx().prefs().SetInt("Music", on ? 0 : 1);
    Show();
    Emit();
}

void SoundSettings::Show() {
    const bool music = musicOn(), effects = effectsOn();
    if (musicSwitch) musicSwitch->color = music ? kOnColour : kOffColour;
    if (effectsSwitch) effectsSwitch->color = effects ? kOnColour : kOffColour;
    if (txMusicState) txMusicState->SetText(music ? "ON" : "OFF");
    if (txEffectsState) txEffectsState->SetText(effects ? "ON" : "OFF");
}

void SoundSettings::Emit() {
    // The player's choice outlives a run that is killed rather than ended.
    ctx().prefs().Save();
    engine::Trace& trace = ctx().trace();
    if (trace.enabled()) trace.Emit("sound_settings", {{"music", musicOn()}, {"effects", effectsOn()}});
}
