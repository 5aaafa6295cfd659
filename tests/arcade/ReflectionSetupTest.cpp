// GameSaveManager's first-run setup reads the arcade manager's reflection
// setting; on later runs the manager alone sets the court's look.
#include "ArcadeFixture.h"

#include "arcade/MainGameManager.h"
#include "presentation/GameSaveManager.h"
#include "presentation/PlanarReflection.h"

namespace {

// Adds nothing to ArcadeFixture; the test below builds a separate engine for each row, so the rows
// share no scene.
class ReflectionSetupTest : public ArcadeFixture {};

TEST_F(ReflectionSetupTest, TheFirstRunFollowsTheArcadeManagersSetting) {
    struct Case { bool reflective; bool firstRun; bool effectsOn; bool stored; };
    const Case cases[] = {{true, true, true, true}, {false, true, false, false}, {false, false, false, false},
                          {true, false, true, false}};
    for (const auto& c : cases) {
        auto e = std::make_unique<engine::Engine>(MakeConfig());
        e->log().SetEcho(false);
        // A FirstTime of 1 marks a later run. It has to be stored before FlushAwake below, while a
        // first-run row leaves the key unset.
        if (!c.firstRun) e->prefs().SetInt("FirstTime", 1);
        auto& scene = e->scene();
        auto& saves = scene.CreateObject("Saves").AddComponent<GameSaveManager>();
        // Four separate materials, because the checks compare pointers: a shared or null one could
        // not show which slot was applied.
        for (auto* m : {&saves._RefelctionCourtMaterial, &saves._RefelctionCourtOutsideMaterial,
                        &saves._NormalCourtMaterial, &saves._NormalCourtOutsideMaterial})
            *m = std::make_shared<engine::Material>();
        auto& manager = scene.CreateObject("Manager").AddComponent<MainGameManager>();
        manager._CheckReflection = c.reflective;
        for (const char* name : {"Court", "Outside"}) {
            auto& o = scene.CreateObject(name);
            o.AddComponent<engine::MeshRenderer>(nullptr, std::make_shared<engine::Material>());
            manager._ReflectionObjects.push_back(&o.AddComponent<PlanarReflection>());
        }
        // The manager, its two effects and the four materials are all in place before anything
        // wakes, so the setup finds them whenever it runs.
        saves.reflectionSettings = &manager;
        scene.FlushAwake();
        e->Frame(kFrame);
        for (auto* effect : manager._ReflectionObjects) EXPECT_EQ(effect->enabled(), c.effectsOn) << c.reflective;
        // Just one row expects the key: a reflective first run. A first run without reflection
        // leaves it unset too.
        EXPECT_EQ(e->prefs().HasKey("GroundReflection"), c.stored) << c.reflective << c.firstRun;
        // Index 0 is Court and 1 is Outside, the order in which they were pushed.
        auto material = [&](int i) { return manager._ReflectionObjects[i]->GetComponent<engine::MeshRenderer>()->material; };
        // Without reflection both kinds of run end on the normal pair. A reflective later run has
        // no material check.
        if (!c.reflective) {
            EXPECT_EQ(material(0), saves._NormalCourtMaterial);
            EXPECT_EQ(material(1), saves._NormalCourtOutsideMaterial);
        } else if (c.firstRun) {
            EXPECT_EQ(material(0), saves._RefelctionCourtMaterial);
            EXPECT_EQ(material(1), saves._RefelctionCourtOutsideMaterial);
        }
    }
}

}  // namespace
