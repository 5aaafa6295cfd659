/*
 * Runs GameSaveManager against the engine's preferences and checks what its first frame stores and
 * how it sets up the reflective surfaces. The fixture builds two surfaces, lists their effects in
 * a ReflectionSettings and hands out four distinct materials, so a test can tell by pointer which
 * one was applied. Preferences outlive a manager within a test, so starting another manager plays
 * the part of a later run. Clearing the trace beforehand limits the write checks to that manager.
 */
#include "support/EngineFixture.h"

#include "engine/MeshRenderer.h"
#include "presentation/GameSaveManager.h"
#include "presentation/PlanarReflection.h"
#include "presentation/ReflectionSettings.h"

#include <memory>
#include <string>

namespace {

class GameSaveManagerTest : public EngineFixture {
protected:
    GameSaveManagerTest() {
        for (int i = 0; i < 2; ++i) {
            auto [obj, renderer, effect] = make<engine::MeshRenderer, PlanarReflection>("Surface" + std::to_string(i));
            renderers[i] = &renderer;
            effects[i] = &effect;
            // Position in this list decides the material: the first surface gets the court
            // material and the second the outside one.
            reflection._ReflectionObjects.push_back(&effect);
        }
    }

    // A GameSaveManager through its first frame, as at the start of a run.
    GameSaveManager& start(bool withReflectionSettings = true) {
        // Each call adds one more manager to the same scene. The fields are filled before the step
        // because the first frame already uses them.
        auto [obj, saves] = make<GameSaveManager>("GameSaveManager");
        saves._RefelctionCourtMaterial = reflectiveCourt;
        saves._RefelctionCourtOutsideMaterial = reflectiveOutside;
        saves._NormalCourtMaterial = plainCourt;
        saves._NormalCourtOutsideMaterial = plainOutside;
        if (withReflectionSettings) saves.reflectionSettings = &reflection;
        step();
        return saves;
    }

    // Keys in the order they were written. Reads leave no entry, so an empty result shows that
    // nothing was stored.
    std::vector<std::string> prefWrites() const {
        std::vector<std::string> keys;
        for (const auto& e : traceEvents("pref")) keys.push_back(e.value("key", ""));
        return keys;
    }

    engine::Preferences& prefs() { return engine().prefs(); }

    std::shared_ptr<engine::Material> reflectiveCourt = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> reflectiveOutside = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> plainCourt = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> plainOutside = std::make_shared<engine::Material>();
    ReflectionSettings reflection;
    engine::MeshRenderer* renderers[2] = {};
    PlanarReflection* effects[2] = {};
};

TEST_F(GameSaveManagerTest, FreshInstallationGetsEveryDefaultOnce) {
    reflection._CheckReflection = true;
    start();
    EXPECT_FLOAT_EQ(prefs().GetFloat("MusicSliderPos"), 0.872f);
    EXPECT_FLOAT_EQ(prefs().GetFloat("SFXSliderPos"), 0.872f);
    EXPECT_FLOAT_EQ(prefs().GetFloat("SFXValue"), 1.0f);
    EXPECT_FLOAT_EQ(prefs().GetFloat("MusicValue"), 1.0f);
    EXPECT_EQ(prefs().GetInt("BallisAvailable0"), 1);
    EXPECT_EQ(prefs().GetInt("BallisSelected0"), 1);
    EXPECT_FLOAT_EQ(prefs().GetFloat("Difficulty"), 1.0f);
    EXPECT_TRUE(prefs().HasKey("Hints"));
    // The fallback of -1 tells a stored 0 from a missing key, which would otherwise also read as
    // 0.
    EXPECT_EQ(prefs().GetInt("Hints", -1), 0);
    EXPECT_EQ(prefs().GetInt("RateApp", -1), 0);
    EXPECT_FLOAT_EQ(prefs().GetFloat("GroundReflection"), 1.0f);
    EXPECT_EQ(prefs().GetInt("FirstTime"), 1);

    clearTrace();
    start();
    // The FirstTime mark left by the first manager keeps the second from writing anything, even
    // values equal to the stored ones.
    EXPECT_TRUE(prefWrites().empty());
}

TEST_F(GameSaveManagerTest, StoredSoundDefaultsAreLeftAlone) {
    // One stored sound value is enough to skip the whole group of sound defaults, so the missing
    // SFXValue and MusicSliderPos stay missing. The remaining defaults are still written, with the
    // FirstTime mark last.
    prefs().SetFloat("MusicValue", 0.3f);
    clearTrace();
    start();
    EXPECT_FLOAT_EQ(prefs().GetFloat("MusicValue"), 0.3f);
    EXPECT_FALSE(prefs().HasKey("SFXValue"));
    EXPECT_FALSE(prefs().HasKey("MusicSliderPos"));
    EXPECT_EQ(prefs().GetInt("FirstTime"), 1);
    EXPECT_EQ(prefWrites().front(), "BallisAvailable0");
    EXPECT_EQ(prefWrites().back(), "FirstTime");
}

TEST_F(GameSaveManagerTest, FirstRunSetsTheCourtLookFromTheReflectionSetting) {
    struct Case {
        bool reflective;
        engine::Material* court;
        engine::Material* outside;
    };
    const Case cases[] = {
        {true, reflectiveCourt.get(), reflectiveOutside.get()},
        {false, plainCourt.get(), plainOutside.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reflective);
        // Removes the FirstTime mark left by the previous case, so that each case is a first run
        // again.
        prefs().DeleteAll();
        reflection._CheckReflection = c.reflective;
        // Starts the effects in the opposite state, so the checks below pass only if the manager
        // really switched them.
        for (auto* e : effects) e->SetEnabled(!c.reflective);
        start();
        EXPECT_EQ(effects[0]->enabled(), c.reflective);
        EXPECT_EQ(effects[1]->enabled(), c.reflective);
        EXPECT_EQ(renderers[0]->material.get(), c.court);
        EXPECT_EQ(renderers[1]->material.get(), c.outside);
        // The key is written only for the reflective look; the plain look leaves it absent instead
        // of storing 0.
        EXPECT_EQ(prefs().HasKey("GroundReflection"), c.reflective);
    }
}

TEST_F(GameSaveManagerTest, WithoutTheArcadeSettingTheFirstRunStillCompletes) {
    start(/*withReflectionSettings=*/false);
    EXPECT_EQ(prefs().GetInt("FirstTime"), 1);
    EXPECT_FALSE(prefs().HasKey("GroundReflection"));
    EXPECT_EQ(renderers[0]->material, nullptr);
}

TEST_F(GameSaveManagerTest, LaterInstanceReplacesTheEarlier) {
    GameSaveManager& first = start();
    GameSaveManager& second = start();
    EXPECT_NE(&first, &second);
    EXPECT_EQ(GameSaveManager::Instance(), &second);
    // The newer manager takes over Instance, but the older one stays in the scene and is not
    // marked for destruction.
    EXPECT_FALSE(first.gameObject().destroyPending());
}

TEST_F(GameSaveManagerTest, TypedAccessReadsWithoutWritingOrWritesAndReturnsNothing) {
    GameSaveManager& saves = start();
    clearTrace();
    // The last argument chooses the direction: false stores the value and returns 0 or an empty
    // string, true returns the stored value and stores nothing.
    EXPECT_FLOAT_EQ(saves.UpdateFloatDataInDevice("F", 2.5f, false), 0.0f);
    EXPECT_EQ(saves.UpdateIntDataInDevice("I", 7, false), 0);
    EXPECT_EQ(saves.UpdateStringDataInDevice("S", "text", false), "");
    EXPECT_EQ(prefWrites(), (std::vector<std::string>{"F", "I", "S"}));

    clearTrace();
    EXPECT_FLOAT_EQ(saves.UpdateFloatDataInDevice("F", 9.0f, true), 2.5f);
    EXPECT_EQ(saves.UpdateIntDataInDevice("I", 9, true), 7);
    EXPECT_EQ(saves.UpdateStringDataInDevice("S", "other", true), "text");
    // The value passed to a read is no fallback: an absent key gives 0, not 9.
    EXPECT_EQ(saves.UpdateIntDataInDevice("Absent", 9, true), 0);
    EXPECT_EQ(saves.UpdateStringDataInDevice("AbsentText", "x", true), "");
    EXPECT_TRUE(prefWrites().empty());
}

}  // namespace
