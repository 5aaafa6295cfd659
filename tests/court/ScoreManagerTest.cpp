/*
 * Exercises the score side of the court through the fixture's score and hud objects. AddScore()
 * raises the running score and shows it on the board, and ResetScore() ends the run: it settles
 * the best score, shows "MISS" and lets the board return to "00" after a second. The best score
 * lives under the "BESTSCORE" preference, so tests that need a stored value write it before
 * build().
 */
#include "court/CourtFixture.h"

#include "engine/Text.h"
#include "presentation/Localization.h"
#include "presentation/StringResource.h"

#include <string>
#include <vector>

namespace {

class ScoreManagerTest : public CourtFixture {
protected:
    // A language whose best-score prefix is "Best ".
    void addLanguage() {
        auto& o = scene().CreateObject("Localization");
        auto& strings = o.AddComponent<StringResource>();
        // Every slot is filled first, so the index on the next line is within the vector.
        strings.EN_STRINGS.assign(kStringSlotCount, "");
        strings.EN_STRINGS[static_cast<int>(StringMapping::BestRecord)] = "Best ";
        strings.JP_STRINGS = strings.EN_STRINGS;
        o.AddComponent<Localization>().stringResource = &strings;
    }
};

TEST_F(ScoreManagerTest, ScoreboardShowsAtLeastTwoDigits) {
    struct Case { int score; const char* shown; };
    // Padding applies only below two digits: 7 becomes "07", while 123 keeps its three.
    for (const Case& c : {Case{0, "00"}, Case{7, "07"}, Case{123, "123"}})
        EXPECT_EQ(ScoreManager::FormatScore(c.score), c.shown);

    build();
    std::vector<std::string> shown;
    // The board shows the running total, not the points just added: 2, then 2 + 3 = 5, then 5 + 3
    // = 8.
    for (int points : {2, 3, 3}) {
        score->AddScore(points);
        shown.push_back(hud.txScoreOnBoard->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"02", "05", "08"}));
}

TEST_F(ScoreManagerTest, LanguageSetsTheBestScoreLine) {
    engine().prefs().SetInt("BESTSCORE", 5);
    addLanguage();
    build();
    Localization::Instance()->SetLanguage(Localization::EN);
    EXPECT_EQ(hud.txBestScore->text(), "Best 5");
    EXPECT_EQ(hud.txScoreOnBoard->text(), "00");
}

TEST_F(ScoreManagerTest, ALanguageSetBeforeTheFirstFrameStillLabelsTheBestScore) {
    engine().prefs().SetInt("BESTSCORE", 12);
    addLanguage();
    scene().FlushAwake();
    // The language is chosen before build(), so the label can't depend on a later language change
    // to get its text.
    Localization::Instance()->SetLanguage(Localization::EN);
    build();
    EXPECT_EQ(hud.txBestScore->text(), "Best 12");
}

TEST_F(ScoreManagerTest, ARunEndsWithMissAndKeepsTheBestScore) {
    struct Case { int run; int best; int bestAfter; const char* bestLine; };
    // A new best, a run below the best, and an empty run that only equals a best of 0 and so must
    // not count as a new one.
    const Case cases[] = {
        {8, 5, 8, "Best 8"},
        {5, 8, 8, "Best 8"},
        {0, 0, 0, "Best 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        engine().prefs().SetInt("BESTSCORE", c.best);
        addLanguage();
        build();
        Localization::Instance()->SetLanguage(Localization::EN);
        score->AddScore(c.run);
        // Drops what the setup recorded, so the preference checks below see only writes made by
        // ResetScore().
        clearTrace();

        score->ResetScore();
        EXPECT_EQ(score->GetScore(), 0);
        EXPECT_EQ(score->GetBestScore(), c.bestAfter);
        EXPECT_EQ(engine().prefs().GetInt("BESTSCORE", -1), c.bestAfter);
        EXPECT_EQ(hud.txBestScore->text(), c.bestLine);
        EXPECT_EQ(traceHas("pref"), c.run > c.best) << "the store is written only for a new best";
        EXPECT_EQ(traceHas("pref_save"), c.run > c.best) << "and saved at once";
        EXPECT_EQ(hud.txScoreOnBoard->text(), "MISS");
        // The two waits bracket the one second of "MISS": still there at 0.9 s, gone at 1.05 s.
        simulate(0.9);
        EXPECT_EQ(hud.txScoreOnBoard->text(), "MISS");
        simulate(0.15);
        EXPECT_EQ(hud.txScoreOnBoard->text(), "00");
        // All cases run in one test body, so both the scene and the stored best must go before the
        // next build().
        scene().Clear();
        engine().prefs().DeleteAll();
    }
}

TEST_F(ScoreManagerTest, BestScoreIsCreatedAndSavedOnFirstRun) {
    build();
    EXPECT_TRUE(engine().prefs().HasKey("BESTSCORE"));
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(engine().prefs().GetInt("BESTSCORE", -1), 0);
    EXPECT_EQ(score->GetBestScore(), 0);
}

TEST_F(ScoreManagerTest, ASecondRunEndInsideTheSecondShowsMissForAFullSecond) {
    build();
    score->AddScore(2);
    score->ResetScore();
    simulate(0.6);
    score->ResetScore();
    // This is 1.2 s after the first reset but only 0.6 s after the second. A timer left over from
    // the first would already have cleared "MISS"; the later check falls at 1.05 s after the
    // second.
    simulate(0.6);
    EXPECT_EQ(hud.txScoreOnBoard->text(), "MISS");
    simulate(0.45);
    EXPECT_EQ(hud.txScoreOnBoard->text(), "00");
}

}  // namespace
