/*
 * Tests how JSON becomes a list of texts with one entry per slot, indexed by the StringMapping
 * values. Parse() takes the text directly, while Load() finds a language's file under the folder
 * named by SWISH_ASSETS. Both write problems to the engine's log, which errors() filters, so each
 * test can check the texts and the complaints together.
 */
#include "support/EngineFixture.h"

#include "presentation/StringMapping.h"
#include "presentation/StringsFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

class StringsFileTest : public EngineFixture {
protected:
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test.
        for (const auto& line : logLines())
            if (line.rfind("error: ", 0) == 0) out.push_back(line);
        return out;
    }
};

TEST_F(StringsFileTest, CompleteFileFillsEverySlotWithoutComplaint) {
    // Builds {"first slot":"t0","second slot":"t1",...}, with a comma before every entry but the
    // first.
    std::string json = "{";
    for (int i = 0; i < kStringSlotCount; ++i)
        json += (i ? ",\"" : "\"") + std::string(StringsFile::SlotName(i)) + "\":\"t" + std::to_string(i) + "\"";
    json += "}";
    const auto texts = StringsFile::Parse(json, "test", engine().log());
    ASSERT_EQ(texts.size(), std::size_t(kStringSlotCount));
    // Each text carries its slot's index, so t2 and t11 show that slot names and enum values line
    // up.
    EXPECT_EQ(texts[std::size_t(StringMapping::BonusPeriod)], "t2");
    EXPECT_EQ(texts[std::size_t(StringMapping::Claim)], "t11");
    EXPECT_TRUE(errors().empty());
}

TEST_F(StringsFileTest, BadInputGivesOneErrorLineAndEnglishForWhatIsMissing) {
    struct Case {
        const char* name;
        const char* json;
        const char* score;  // what slot Score ends up with
        const char* claim;
    };
    // The first four inputs are unusable as a whole, so both slots fall back. The last two keep
    // what is good: a numeric Score is replaced while Claim still reads C.
    const Case cases[] = {
        {"not json", "{\"Score\": \"S\"", "Score", "Claim"},
        {"an array", "[\"a\", \"b\"]", "Score", "Claim"},
        {"empty", "", "Score", "Claim"},
        {"invalid utf-8", "{\"Score\": \"\xff\xfe\"}", "Score", "Claim"},
        {"slots missing", "{\"Score\": \"S\"}", "S", "Claim"},
        {"not a text", "{\"Score\": 3, \"Claim\": \"C\"}", "Score", "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Log lines pile up across cases, so the count of one below needs a fresh start.
        clearTrace();
        const auto texts = StringsFile::Parse(c.json, "bad.json", engine().log());
        ASSERT_EQ(texts.size(), std::size_t(kStringSlotCount));
        EXPECT_EQ(texts[std::size_t(StringMapping::Score)], c.score);
        EXPECT_EQ(texts[std::size_t(StringMapping::Claim)], c.claim);
        // One line even when many slots are missing, as with the input that holds only Score.
        EXPECT_EQ(errors().size(), 1u);
    }
}

TEST_F(StringsFileTest, MissingFileFallsBackToEnglish) {
    // The process id keeps test runs going on at the same time out of each other's folder, which
    // stays empty so that no language file is found.
    const auto dir = std::filesystem::temp_directory_path() / ("swish-strings-missing-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ::setenv("SWISH_ASSETS", dir.c_str(), 1);
    const auto texts = StringsFile::Load("ja", engine().log());
    ::unsetenv("SWISH_ASSETS");
    std::filesystem::remove_all(dir);
    EXPECT_EQ(texts, StringsFile::Fallback());
    EXPECT_EQ(errors().size(), 1u);
}

TEST_F(StringsFileTest, ShippedFilesHoldEverySlotInTheirLanguage) {
    ::setenv("SWISH_ASSETS", SWISH_SOURCE_DIR "/assets", 1);
    const auto en = StringsFile::Load("en", engine().log());
    const auto ja = StringsFile::Load("ja", engine().log());
    ::unsetenv("SWISH_ASSETS");
    EXPECT_TRUE(errors().empty());
    ASSERT_EQ(ja.size(), std::size_t(kStringSlotCount));
    for (int i = 0; i < kStringSlotCount; ++i) {
        SCOPED_TRACE(StringsFile::SlotName(i));
        EXPECT_FALSE(en[std::size_t(i)].empty());
        // A slot left in English in the Japanese file would compare equal here.
        EXPECT_NE(en[std::size_t(i)], ja[std::size_t(i)]);
    }
}

}  // namespace
