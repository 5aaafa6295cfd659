/*
 * Checks how Localization picks string and sprite arrays by language and passes a change on to the
 * components bound to it. The fixture fills English and Japanese resources but sets no language,
 * so each test decides whether a binder has its first frame before or after the first SetLanguage.
 * That order matters: a text bound before is registered and follows later changes, while one bound
 * after is filled once. The last tests check that destroying a duplicate, a binder or a copy
 * leaves the other registrations intact.
 */
#include "support/EngineFixture.h"

#include "engine/Image.h"
#include "engine/Text.h"
#include "presentation/Localization.h"
#include "presentation/SpriteResource.h"
#include "presentation/SpriteToBeLocalized.h"
#include "presentation/StringResource.h"
#include "presentation/TextToBeLocalized.h"

#include <string>
#include <vector>

namespace {

// Each string ends in its own slot number, so a result such as "en11" shows both the language and
// the slot it came from.
std::vector<std::string> Texts(const std::string& prefix) {
    std::vector<std::string> out;
    for (int i = 0; i < kStringSlotCount; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

std::shared_ptr<const engine::Sprite> Picture(const std::string& name) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    return s;
}

class LocalizationTest : public EngineFixture {
protected:
    LocalizationTest() {
        auto [obj, strings, sprites, loc] = make<StringResource, SpriteResource, Localization>("Localization");
        strings.EN_STRINGS = Texts("en");
        strings.JP_STRINGS = Texts("jp");
        sprites.EN_SPRITES = {Picture("video-en")};
        sprites.JP_SPRITES = {Picture("video-jp")};
        loc.stringResource = &strings;
        loc.spriteResource = &sprites;
        localization = &loc;
    }

    engine::Text& boundText(StringMapping slot, const std::string& name = "Label") {
        auto [obj, text, binder] = make<engine::Text, TextToBeLocalized>(name);
        // Set after the binder is made but before its first frame, so the caller must step only
        // after this returns.
        binder.indexMapping = slot;
        return text;
    }

    Localization* localization = nullptr;
};

TEST_F(LocalizationTest, RegistersAsInstanceAndStartsUninitialised) {
    EXPECT_EQ(Localization::Instance(), localization);
    EXPECT_FALSE(localization->IsInitDone());
    // Language() gives JP even before a language was set, so only IsInitDone() tells whether the
    // texts can be used.
    EXPECT_EQ(localization->Language(), Localization::JP);
    EXPECT_TRUE(localization->Strings().empty());
    EXPECT_EQ(localization->Text(StringMapping::Claim), "");
    EXPECT_EQ(localization->Picture(SpriteMapping::AskForRewardedVideo), nullptr);
}

TEST_F(LocalizationTest, EachLanguageSelectsItsArrays) {
    struct Case {
        Localization::LanguageCode language;
        const char* claim;
        const char* sprite;
    };
    const Case cases[] = {
        {Localization::JP, "jp11", "video-jp"},
        {Localization::EN, "en11", "video-en"},
        {Localization::ZH, "en11", "video-en"},  // no Chinese arrays: English stands in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.language));
        localization->SetLanguage(c.language);
        EXPECT_TRUE(localization->IsInitDone());
        // The requested language is kept even where other arrays stand in: ZH is reported as ZH
        // while its texts are English.
        EXPECT_EQ(localization->Language(), c.language);
        EXPECT_EQ(localization->Text(StringMapping::Claim), c.claim);
        EXPECT_EQ(localization->Picture(SpriteMapping::AskForRewardedVideo)->name, c.sprite);
    }
}

TEST_F(LocalizationTest, StringsAreTheResourceArraysNotCopies) {
    localization->SetLanguage(Localization::JP);
    // Compares addresses: the reference points into the StringResource, so it is valid only as
    // long as that component's array.
    EXPECT_EQ(&localization->Strings(), &localization->stringResource->JP_STRINGS);
}

TEST_F(LocalizationTest, TextBoundBeforeTheFirstLanguageFollowsEveryChange) {
    engine::Text& text = boundText(StringMapping::BestRecord);
    step();
    // The first frame finds no strings yet, so the label stays empty until a language is set; the
    // change itself then fills it without another frame.
    EXPECT_EQ(text.text(), "");
    localization->SetLanguage(Localization::EN);
    EXPECT_EQ(text.text(), "en3");
    localization->SetLanguage(Localization::JP);
    EXPECT_EQ(text.text(), "jp3");
}

TEST_F(LocalizationTest, TextBoundAfterTheFirstLanguageIsFilledOnceAndNotRegistered) {
    localization->SetLanguage(Localization::EN);
    engine::Text& text = boundText(StringMapping::Spin);
    step();
    EXPECT_EQ(text.text(), "en4");
    localization->SetLanguage(Localization::JP);
    // Still English: this binder read its text in its first frame and is not called on later
    // changes.
    EXPECT_EQ(text.text(), "en4");
}

TEST_F(LocalizationTest, SpriteBinderFollowsTheLanguage) {
    // The binder keeps its default slot, which selects the single picture of each array.
    auto [obj, image, binder] = make<engine::Image, SpriteToBeLocalized>("VideoButton");
    step();
    EXPECT_EQ(image.sprite, nullptr);
    localization->SetLanguage(Localization::JP);
    ASSERT_NE(image.sprite, nullptr);
    EXPECT_EQ(image.sprite->name, "video-jp");
    localization->SetLanguage(Localization::EN);
    EXPECT_EQ(image.sprite->name, "video-en");
}

TEST_F(LocalizationTest, CallbacksRunInRegistrationOrderOnEveryChange) {
    std::string order;
    localization->AddCallback([&] { order += 'a'; });
    localization->AddCallback([&] { order += 'b'; });
    localization->AddCallback([&] { order += 'c'; });
    localization->SetLanguage(Localization::EN);
    localization->SetLanguage(Localization::JP);
    // Two changes run the three callbacks twice. A callback stays registered after it has run.
    EXPECT_EQ(order, "abcabc");
}

TEST_F(LocalizationTest, SecondLocalizationDestroysItselfAndTheFirstKeepsItsCallbacks) {
    int runs = 0;
    localization->AddCallback([&] { ++runs; });
    make<Localization>("Localization2");
    // The duplicate is gone after this frame. Had it taken over Instance or dropped the callbacks,
    // the run count below would not be 1.
    step();
    EXPECT_EQ(Localization::Instance(), localization);
    EXPECT_EQ(scene().Find("Localization2"), nullptr);
    localization->SetLanguage(Localization::EN);
    EXPECT_EQ(runs, 1);
}

TEST_F(LocalizationTest, DestroyedBinderIsNoLongerCalled) {
    engine::Text& kept = boundText(StringMapping::Skip, "Kept");
    auto [gone, goneText, goneBinder] = make<engine::Text, TextToBeLocalized>("Gone");
    step();
    scene().Destroy(&gone);
    step();
    // Would reach a freed binder if the destroyed one stayed in the list.
    localization->SetLanguage(Localization::EN);
    EXPECT_EQ(kept.text(), "en5");
}

TEST_F(LocalizationTest, CopyOfARegisteredTextLeavesTheOriginalRegistered) {
    engine::Text& original = boundText(StringMapping::Nice, "Original");
    step();
    engine::GameObject& copy = scene().Instantiate(original.gameObject());
    step();
    // The copy had its own first frame before any language was set, so it is registered too. Its
    // removal must take out its own entry and not the one of the text it was copied from.
    scene().Destroy(&copy);
    step();
    localization->SetLanguage(Localization::JP);
    EXPECT_EQ(original.text(), "jp9");
}

}  // namespace
