// The framework's language switch: its own arrays, its language-only
// objects, and the callbacks; the court's captions are covered in
// ExceptScriptCourtTest.
#include "FrameworkFixture.h"

namespace {

class ExceptScriptLocalizationTest : public FrameworkFixture {
protected:
    std::vector<bool> active(const std::vector<engine::GameObject*>& objects) const {
        std::vector<bool> out;
        // Reads each object's own flag in list order, whatever the state of its parents.
        for (auto* o : objects) out.push_back(o->activeSelf());
        return out;
    }
};

TEST_F(ExceptScriptLocalizationTest, SwitchesArraysAndObjectsByLanguage) {
    struct Case {
        int language;
        const char* text;
        const char* sprite;
        std::vector<bool> jp, us;
    };
    build();
    // Language 2 takes the English text and sprite but shows neither group. It runs after language
    // 0, so the second group has to be switched off, not merely left alone.
    for (const Case& c : {Case{1, "jp0", "jp", {true, true}, {false, false}},
                          Case{0, "en0", "en", {false, false}, {true, true}},
                          Case{2, "en0", "en", {false, false}, {false, false}}}) {
        localization->setLanguage(c.language);
        EXPECT_EQ(localization->getLanguage(), c.language);
        EXPECT_TRUE(localization->isInitDone());
        ASSERT_FALSE(localization->localizedString().empty());
        EXPECT_EQ(localization->localizedString()[0], c.text) << c.language;
        EXPECT_EQ(localization->localizedSprite()[0]->name, c.sprite) << c.language;
        EXPECT_EQ(active(localization->jpObjects), c.jp) << c.language;
        EXPECT_EQ(active(localization->usObjects), c.us) << c.language;
    }
}

TEST_F(ExceptScriptLocalizationTest, AnEmptyJapaneseListLeavesEveryObjectAsItIs) {
    FrameworkFixture::Options o;
    o.jpObjects = 0;
    build(o);
    // Gives the group a mixed state that neither language would produce: a switch to 1 would make
    // it false, false and a switch to 0 true, true. It can only survive if the objects are not
    // touched.
    localization->usObjects[1]->SetActive(false);
    for (int language : {1, 0}) {
        localization->setLanguage(language);
        EXPECT_EQ(active(localization->usObjects), (std::vector<bool>{true, false}));
    }
}

TEST_F(ExceptScriptLocalizationTest, AShorterEnglishListSwitchesWhatItHas) {
    FrameworkFixture::Options o;
    // Two objects in the first list now face one in the second, so switching must stop at the end
    // of the shorter one.
    o.usObjects = 1;
    build(o);
    localization->setLanguage(1);
    EXPECT_EQ(active(localization->jpObjects), (std::vector<bool>{true, true}));
    EXPECT_EQ(active(localization->usObjects), (std::vector<bool>{false}));
}

TEST_F(ExceptScriptLocalizationTest, RunsItsCallbacksInOrderOnEverySetup) {
    build();
    std::vector<int> ran;
    localization->Regist([&] { ran.push_back(1); });
    localization->Regist([&] { ran.push_back(2); });
    // Registering does not run a callback, even once.
    EXPECT_TRUE(ran.empty());
    localization->setLanguage(1);
    // The host's message takes the same path as a direct call. Callbacks stay registered after a
    // run, hence 1, 2 and again 1, 2.
    deliver("setCountry", "US");
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 1, 2}));
}

TEST_F(ExceptScriptLocalizationTest, BeforeAnyLanguageNothingIsInitialised) {
    build();
    EXPECT_FALSE(localization->isInitDone());
    EXPECT_TRUE(localization->localizedString().empty());
    // 0 is also the number for English, so the language alone cannot tell whether one was set;
    // isInitDone can.
    EXPECT_EQ(localization->getLanguage(), 0);
}

}  // namespace
