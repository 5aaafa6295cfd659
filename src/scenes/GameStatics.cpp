#include "scenes/GameStatics.h"

#include "arcade/EventManager.h"
#include "court/GameSystem.h"
#include "exceptscript/LifeManager.h"
#include "hostflags/JavaConfig.h"
#include "host/LifeManager.h"
#include "hostflags/SystemState.h"

namespace scenes {

void GameStatics::Reset() {
    quillfern::core::SystemState::Reset();
    quillfern::core::LifeManager::ResetSharedState();
    ExceptScript::LifeManager::ResetSharedState();
    // No handler or per-game object of an earlier arcade game; the arcade
    // scene binds its own trace when it is built.
    EventManager::Reset(nullptr);
    GameSystem::SelectVariant(true);
    quillfern::core::JavaConfig::EMBEDDED_IN_JAVA = true;
}

}  // namespace scenes
