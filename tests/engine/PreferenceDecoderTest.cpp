// Salvage of a damaged preference file, byte by byte: whatever one byte of a
// file the store wrote turns into, every entry that byte is not in is kept
// with its value, and what is left out is named.
#include "engine/PreferenceDecoder.h"
#include "engine/PreferenceWriter.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using engine::PreferenceDecoder;
using engine::PreferenceWriter;

// The store's own text for a few entries of each type, and where each entry's line is.
struct Written {
    PreferenceWriter::Snapshot snapshot;
    std::string text;
    std::vector<std::pair<std::size_t, std::size_t>> lines;  // [begin, end) of each entry's line
};

Written StoreText() {
    Written w;
    for (int i = 0; i < 8; ++i) {
        const std::string key = fmt::format("KEY{}", i);
        if (i % 3 == 0) w.snapshot.push_back({key, engine::PreferenceValue(i * 1000 + 31)});
        else if (i % 3 == 1) w.snapshot.push_back({key, engine::PreferenceValue(0.25f * static_cast<float>(i))});
        else w.snapshot.push_back({key, engine::PreferenceValue(std::string("text, \"quoted\" ") + key)});
    }
    PreferenceWriter::Serialize(w.snapshot, w.text);
    for (const auto& e : w.snapshot) {
        const std::size_t begin = w.text.find("\"" + e.key + "\"");
        // The line runs to its line break, which belongs to the next entry's line as much as to this one.
        w.lines.push_back({w.text.rfind('\n', begin), w.text.find('\n', begin) + 1});
    }
    return w;
}

TEST(PreferenceDecoder, OneDamagedByteCostsAtMostTheEntryItIsIn) {
    const Written w = StoreText();
    ASSERT_EQ(PreferenceDecoder::Decode(w.text).values.size(), w.snapshot.size());
    // What a byte may turn into: one flipped bit, or a byte that JSON reads as syntax.
    const std::vector<int> flips = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};
    const std::string syntax = "\"{}[],:\\#\x01\xff";
    int cases = 0, lostOutside = 0, unnamed = 0;
    for (std::size_t at = 0; at < w.text.size(); ++at) {
        std::vector<char> replacements;
        for (int f : flips) replacements.push_back(static_cast<char>(w.text[at] ^ f));
        for (char c : syntax) replacements.push_back(c);
        for (char c : replacements) {
            if (c == w.text[at]) continue;
            std::string damaged = w.text;
            damaged[at] = c;
            ++cases;
            const PreferenceDecoder::Result r = PreferenceDecoder::Decode(damaged);
            const bool validJson = nlohmann::json::accept(damaged);
            std::size_t missing = 0;  // entries left out (a changed value may be valid JSON: nothing tells it)
            for (std::size_t i = 0; i < w.snapshot.size(); ++i) {
                const auto& e = w.snapshot[i];
                const auto it = r.values.find(e.key);
                const bool inLine = at >= w.lines[i].first && at < w.lines[i].second;
                if (it == r.values.end()) ++missing;
                // A byte that leaves valid JSON may rename a key onto another's: told, not kept.
                if ((it == r.values.end() || it->second != e.value) && !inLine && !validJson) {
                    ++lostOutside;
                    ADD_FAILURE() << fmt::format("byte {} as {:#04x} lost {} (outside its line)", at,
                                                 static_cast<unsigned char>(c), e.key);
                }
            }
            // Every entry left out is told: named, or the damage placed. (A key
            // renamed into another valid one reads as that key: nothing tells it.)
            if (missing > 0 && r.values.size() + r.dropped.size() < w.snapshot.size() && r.damage.empty()) {
                ++unnamed;
                ADD_FAILURE() << fmt::format("byte {} as {:#04x}: an entry left out untold", at,
                                             static_cast<unsigned char>(c));
            }
        }
    }
    std::printf("preference decoder: %d one-byte damages of a %zu-byte file, %d entries lost outside the damaged "
                "line, %d losses untold\n", cases, w.text.size(), lostOutside, unnamed);
    EXPECT_EQ(lostOutside, 0);
    EXPECT_EQ(unnamed, 0);
}

// A table of damages before good entries: each is named and the rest is read.
TEST(PreferenceDecoder, ResumesAfterSyntaxDamageAndNamesWhatItDropped) {
    struct Case {
        const char* name;
        std::string bad;   // the first entry's value, damaged
        const char* says;  // in `dropped` or `damage`
    };
    const std::vector<Case> cases = {
        {"number beyond double range", R"({"type": "float", "value": 1e400})", "\"A\" (damaged at byte"},
        {"lone surrogate", R"({"type": "string", "value": "\ud800"})", "\"A\" (damaged at byte"},
        {"raw control byte", "{\"type\": \"string\", \"value\": \"\x1b[31m\"}", "\"A\" (damaged at byte"},
        {"no colon", R"({"type" "int", "value": 1})", "\"A\" (damaged at byte"},
        {"key cut in two", R"({"ty)" "\n" R"(pe": "int", "value": 1})", "damaged at byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = "{\n \"A\": " + c.bad + ",\n \"B\": {\"type\": \"int\", \"value\": 31},\n"
                                 " \"C\": {\"type\": \"string\", \"value\": \"x\"}\n}\n";
        const PreferenceDecoder::Result r = PreferenceDecoder::Decode(text);
        EXPECT_FALSE(r.notAStore);
        EXPECT_EQ(r.values.count("A"), 0u);
        ASSERT_EQ(r.values.count("B"), 1u);
        EXPECT_EQ(std::get<int>(r.values.at("B")), 31);
        EXPECT_EQ(r.values.count("C"), 1u);
        std::string told = r.damage;
        for (const auto& d : r.dropped) told += " " + d;
        EXPECT_NE(told.find(c.says), std::string::npos) << told;
        EXPECT_EQ(told.find('\x1b'), std::string::npos) << "a key or text is shown printable";
    }
}

}  // namespace
