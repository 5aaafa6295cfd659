/*
 * Checks how a language's JSON becomes a table with one text per slot, from a string through Parse
 * or by language code through Load and engine::Assets. In the bad and missing inputs tried here
 * the table keeps its full size, with English in the gaps, and the trouble shows only as an error
 * line in the engine's log. The tests therefore check both the texts and the errors, and those
 * that loop over cases clear the trace first so that each case counts its own lines.
 */
#include "support/EngineFixture.h"

#include "engine/Assets.h"
#include "presentation/StringMapping.h"
#include "presentation/StringsFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

class StringsFileTest : public EngineFixture {
protected:
    // Keeps the lines that begin with the prefix; rfind from position 0 matches nowhere else in
    // the line.
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& line : logLines())
            if (line.rfind("error: ", 0) == 0) out.push_back(line);
        return out;
    }
};

TEST_F(StringsFileTest, CompleteFileFillsEverySlotWithoutComplaint) {
    // Builds {"name0":"t0","name1":"t1",...}, so each text carries its slot's number and a text
    // put in the wrong slot shows up.
    std::string json = "{";
    for (int i = 0; i < kStringSlotCount; ++i)
        json += (i ? ",\"" : "\"") + std::string(StringsFile::SlotName(i)) + "\":\"t" + std::to_string(i) + "\"";
    json += "}";
    const auto texts = StringsFile::Parse(json, "test", engine().log());
    ASSERT_EQ(texts.size(), std::size_t(kStringSlotCount));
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
    // A file that doesn't parse is dropped whole: in the first case Score reads "S" before the
    // missing brace, yet ends up as "Score". In one that parses, each good text is kept and only
    // the others fall back, still with a single error line however many slots are missing.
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
        clearTrace();
        const auto texts = StringsFile::Parse(c.json, "bad.json", engine().log());
        ASSERT_EQ(texts.size(), std::size_t(kStringSlotCount));
        EXPECT_EQ(texts[std::size_t(StringMapping::Score)], c.score);
        EXPECT_EQ(texts[std::size_t(StringMapping::Claim)], c.claim);
        EXPECT_EQ(errors().size(), 1u);
    }
}

TEST_F(StringsFileTest, MissingFileFallsBackToEnglish) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("swish-strings-missing-" + std::to_string(::getpid()));
    // The folder exists but is empty, so it is the file that is missing, not its folder.
    std::filesystem::create_directories(dir);
    engine::Assets assets;
    assets.SetFolder(dir.string());
    const auto texts = StringsFile::Load("ja", assets, engine().log());
    std::filesystem::remove_all(dir);
    EXPECT_EQ(texts, StringsFile::Fallback());
    EXPECT_EQ(errors().size(), 1u);
}

// The shipped files, however the host hands them over: as its folder, or as
// bytes by name with no folder behind them (an Android app's packaged assets).
TEST_F(StringsFileTest, ShippedFilesHoldEverySlotInTheirLanguageFromAFolderOrTheHostsBytes) {
    const std::string shipped = SWISH_SOURCE_DIR "/assets";
    auto bytes = std::make_shared<engine::Assets::ByName>();
    for (const char* name : {"strings/en.json", "strings/ja.json"}) {
        std::ifstream in(shipped + "/" + name, std::ios::binary);
        (*bytes)[name] = engine::Assets::Bytes(std::istreambuf_iterator<char>(in), {});
        // A stream that failed to open yields no bytes rather than an error, so a wrong path is
        // caught here.
        ASSERT_FALSE((*bytes)[name].empty()) << name;
    }
    struct Source {
        const char* name;
        std::string folder;
        std::shared_ptr<const engine::Assets::ByName> bytes;
    };
    // Each source leaves the other way unusable: the first has no bytes, the second names a folder
    // that should not exist, so a pass shows which route supplied the texts.
    const Source sources[] = {
        {"folder", shipped, nullptr},
        {"bytes", "/nonexistent-swish-assets", bytes},
    };
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        clearTrace();
        engine::Assets assets;
        assets.SetFolder(source.folder);
        assets.SetBytes(source.bytes);
        const auto en = StringsFile::Load("en", assets, engine().log());
        const auto ja = StringsFile::Load("ja", assets, engine().log());
        // Falling back to English would log an error, so this shows that both languages came from
        // their files.
        EXPECT_TRUE(errors().empty());
        ASSERT_EQ(ja.size(), std::size_t(kStringSlotCount));
        EXPECT_EQ(ja[std::size_t(StringMapping::Score)], "\u30b9\u30b3\u30a2");  // スコア
        for (int i = 0; i < kStringSlotCount; ++i) {
            SCOPED_TRACE(StringsFile::SlotName(i));
            EXPECT_FALSE(en[std::size_t(i)].empty());
            // A slot left untranslated in the Japanese file would equal its English text.
            EXPECT_NE(en[std::size_t(i)], ja[std::size_t(i)]);
        }
    }
}

}  // namespace
