/*
 * Writes first-run defaults to the preference store and sets the court's look to match. Awake
 * takes over the slot and writes the sound values, guarded by "MusicValue"; Start writes the rest,
 * guarded by "FirstTime". Both go through helpers that read or write depending on isFromDevice and
 * return zero after a write.
 */
#include "presentation/GameSaveManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/Preferences.h"
#include "presentation/PlanarReflection.h"
#include "presentation/ReflectionSettings.h"

void GameSaveManager::Awake() {
    slot_.Replace(this);
    SoundState();
}

void GameSaveManager::Start() { CheckFirstTimeSavingInDevice(); }

float GameSaveManager::UpdateFloatDataInDevice(const std::string& key, float id, bool isFromDevice) {
    if (isFromDevice) return ctx().prefs().GetFloat(key, 0.0f);
    ctx().prefs().SetFloat(key, id);
    return 0.0f;
}

int GameSaveManager::UpdateIntDataInDevice(const std::string& key, int id, bool isFromDevice) {
    if (isFromDevice) return ctx().prefs().GetInt(key, 0);
    ctx().prefs().SetInt(key, id);
    return 0;
}

std::string GameSaveManager::UpdateStringDataInDevice(const std::string& key, const std::string& id,
                                                      bool isFromDevice) {
    if (isFromDevice) return ctx().prefs().GetString(key);
    ctx().prefs().SetString(key, id);
    return {};
}

void GameSaveManager::SoundState() {
    // "MusicValue" doubles as the marker that the sound defaults were written.
    if (ctx().prefs().HasKey("MusicValue")) return;
    UpdateFloatDataInDevice("MusicSliderPos", 0.872f, false);
    UpdateFloatDataInDevice("SFXSliderPos", 0.872f, false);
    UpdateFloatDataInDevice("SFXValue", 1.0f, false);
    // Written last because its presence makes later runs skip the group: if a run stops before
    // this line, the next one writes all four values again.
    UpdateFloatDataInDevice("MusicValue", 1.0f, false);
}

void GameSaveManager::CheckFirstTimeSavingInDevice() {
    // A missing key reads as 0, so only a stored 1 counts as done.
    if (UpdateIntDataInDevice("FirstTime", 0, true) == 1) return;
    UpdateIntDataInDevice("BallisAvailable" + std::to_string(0), 1, false);
    UpdateIntDataInDevice("BallisSelected" + std::to_string(0), 1, false);
    UpdateFloatDataInDevice("Difficulty", 1.0f, false);
    UpdateIntDataInDevice("Hints", 0, false);
    UpdateIntDataInDevice("RateApp", 0, false);
    // Without reflection settings the court counts as not reflective, and "GroundReflection" is
    // left unwritten.
    const bool reflective = reflectionSettings && reflectionSettings->_CheckReflection;
    ApplyCourtLook(reflective);
    if (reflective) UpdateFloatDataInDevice("GroundReflection", 1.0f, false);
    // The marker follows the defaults, so they are repeated if an earlier step did not finish.
    UpdateIntDataInDevice("FirstTime", 1, false);
}

void GameSaveManager::ApplyCourtLook(bool reflective) {
    if (!reflectionSettings) return;
    const auto& effects = reflectionSettings->_ReflectionObjects;
    for (PlanarReflection* effect : effects)
        if (effect) effect->SetEnabled(reflective);
    const std::shared_ptr<engine::Material> looks[2] = {
        reflective ? _RefelctionCourtMaterial : _NormalCourtMaterial,
        reflective ? _RefelctionCourtOutsideMaterial : _NormalCourtOutsideMaterial,
    };
    // Order in the list matters: entry 0 gets the court material and entry 1 the outside one.
    // Later entries are only switched on or off above, and a null entry is skipped without
    // shifting the others.
    for (std::size_t i = 0; i < 2 && i < effects.size(); ++i) {
        if (!effects[i]) continue;
        if (auto* renderer = effects[i]->GetComponent<engine::MeshRenderer>())
            renderer->material = looks[i];
    }
}
