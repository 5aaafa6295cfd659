/*
 * Checks two components that decide how long their object lives, using handles that turn false
 * once the object is gone.
 */
#include "support/EngineFixture.h"

#include "engine/Handle.h"
#include "presentation/AutoDestroy.h"
#include "presentation/DDOL.h"

namespace {

class LifetimeEffectsTest : public EngineFixture {};

TEST_F(LifetimeEffectsTest, AutoDestroyRemovesItsObjectFiveSecondsAfterItsFirstFrame) {
    step();
    auto [obj, autoDestroy] = make<AutoDestroy>("FloatingText");
    engine::Handle<engine::GameObject> handle(&obj);
    step();  // first frame: the countdown starts here
    // 4.9 s stays short of the five seconds, and 0.2 s more passes them at 5.1 s.
    simulate(4.9);
    EXPECT_TRUE(handle);
    simulate(0.2);
    EXPECT_FALSE(handle);
}

TEST_F(LifetimeEffectsTest, DDOLKeepsItsObjectThroughAChangeOfScene) {
    auto [kept, ddol] = make<DDOL>("Kept");
    engine::GameObject& other = scene().CreateObject("Other");
    engine::Handle<engine::GameObject> keptHandle(&kept), otherHandle(&other);
    // No frame runs before the clear, so DDOL must already protect its object by the time it is
    // made.
    scene().Clear();
    EXPECT_TRUE(keptHandle);
    EXPECT_FALSE(otherHandle);
}

}  // namespace
