#pragma once
// Writes the first-run defaults into the preference store and offers typed
// read-or-write access to it.
//
// Awake: becomes Instance (the last one created replaces the earlier) and
// runs SoundState, the sound defaults, unless "MusicValue" is already stored.
// Start: runs CheckFirstTimeSavingInDevice, the one-time setup, unless
// "FirstTime" is 1; it ends by storing "FirstTime" = 1, so it runs once per
// installation. Main thread only.
#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/SingletonSlot.h"

#include <memory>
#include <string>

struct ReflectionSettings;

class GameSaveManager : public engine::Behaviour<GameSaveManager> {
public:
    // Set in the scene: the court and the area outside it, with and without
    // reflections.
    std::shared_ptr<engine::Material> _RefelctionCourtMaterial;
    std::shared_ptr<engine::Material> _RefelctionCourtOutsideMaterial;
    std::shared_ptr<engine::Material> _NormalCourtMaterial;
    std::shared_ptr<engine::Material> _NormalCourtOutsideMaterial;
    // The arcade manager's reflection setting; null while the arcade mode is
    // absent, which reads as reflections off with no effects to switch.
    const ReflectionSettings* reflectionSettings = nullptr;

    static GameSaveManager* Instance() { return slot_.get(); }

    // isFromDevice: return the stored value (0, 0 or "" when absent) and write
    // nothing. Otherwise: store `id` under `key` and return 0, 0 or "".
    float UpdateFloatDataInDevice(const std::string& key, float id, bool isFromDevice);
    int UpdateIntDataInDevice(const std::string& key, int id, bool isFromDevice);
    std::string UpdateStringDataInDevice(const std::string& key, const std::string& id,
                                         bool isFromDevice);

    void SoundState();
    void CheckFirstTimeSavingInDevice();

protected:
    void Awake() override;
    void Start() override;

private:
    static inline engine::SingletonSlot<GameSaveManager> slot_;

    void ApplyCourtLook(bool reflective);
};
