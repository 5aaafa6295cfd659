#pragma once
// The court of CourtFixture in the result-panel variant, with the result
// panel and its spinner built as the court scene builds them, a language
// whose texts name their slots ("en7" for slot 7), and a best score stored
// beforehand. Nothing answers the host calls: a test resumes after an
// interstitial with `resume()` and completes a video with `videoWatched()`.
//
//   ResultPanelFixture::Panel p; p.best = 12;
//   buildPanel(p);
//   endRun(25);    // 25 points, then a miss: the panel opens
#include "court/CourtFixture.h"
#include "court/GameResultPanel.h"
#include "court/SpinnerManager.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Text.h"
#include "host/AdManager.h"
#include "hostflags/SystemState.h"
#include "presentation/Localization.h"
#include "presentation/StringResource.h"
#include "scenes/ResultPanelUi.h"

#include <string>
#include <vector>

class ResultPanelFixture : public CourtFixture {
public:
    struct Panel {
        int best = 0;
        bool rewardedVideo = true;
        int hp = 5;
    };

    static std::string SlotText(StringMapping slot, const std::string& language = "en") {
        return language + std::to_string(static_cast<int>(slot));
    }

protected:
    void buildPanel(const Panel& p) {
        engine().prefs().SetInt("BESTSCORE", p.best);
        Options o;
        o.classic = false;
        o.hp = p.hp;
        build(o);
        auto [locObject, strings, loc] = make<StringResource, Localization>("Localization");
        for (int i = 0; i < kStringSlotCount; ++i) {
            strings.EN_STRINGS.push_back("en" + std::to_string(i));
            strings.JP_STRINGS.push_back("jp" + std::to_string(i));
        }
        loc.stringResource = &strings;
        localization = &loc;
        auto& canvas = scene().CreateObject("PanelCanvas");
        canvas.AddComponent<engine::Canvas>();
        const auto built = scenes::ResultPanelUi::Build(scene(), canvas, &loc);
        panel = built.panel;
        spinner = built.spinner;
        results->gameResultPanel = panel;
        scene().FlushAwake();
        loc.SetLanguage(Localization::EN);
        quillfern::core::SystemState::SetRewardedVideo(p.rewardedVideo);
        step();
    }

    // A run of `points` (scored as the scoreboard counts them) ended by a
    // miss of the waiting ball.
    void endRun(int points) {
        score->AddScore(points);
        judge();
        results->Miss();
        step();
    }

    // The host app reports that the game goes on after an interstitial.
    void resume() { ads->OnGameResume(); }
    // The host app reports the spinner's video watched.
    void videoWatched() {
        ads->OnRewardedVideoCompleted(static_cast<int>(quillfern::core::AdManager::VidType::Spinner));
    }

    // Clicks a button of the panel as the pointer would, and lets its press
    // animation run up to its action.
    void click(engine::GameObject* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->activeInHierarchy()) << button->name();
        auto* pressable = button->GetComponent<engine::Button>();
        ASSERT_TRUE(pressable && pressable->IsInteractable()) << button->name();
        pressable->Click();
        simulate(0.15);
    }

    std::string gemText() const { return panel->txGemNum->text(); }
    std::vector<std::string> gemsAskedFor() const { return hostCallArgs("earnGemFromReward"); }
    bool spinnerShown() const { return panel->spinner->activeInHierarchy(); }
    bool claimShown() const { return panel->btClaim->activeInHierarchy(); }

    Localization* localization = nullptr;
    GameResultPanel* panel = nullptr;
    SpinnerManager* spinner = nullptr;
};
