#include "scenes/GameStatics.h"

#include "court/GameSystem.h"
#include "host/JavaConfig.h"
#include "host/LifeManager.h"
#include "host/SystemState.h"

namespace scenes {

void GameStatics::Reset() {
    quillfern::core::SystemState::Reset();
    quillfern::core::LifeManager::ResetSharedState();
    GameSystem::SelectVariant(true);
    quillfern::core::JavaConfig::EMBEDDED_IN_JAVA = true;
}

}  // namespace scenes
