/*
 * Gives one asset store two sources with overlapping names, a real folder under the temp directory
 * and an in-memory map, then compares a listing and three reads with the expected results. Each
 * read checks the found flag, the bytes and the reported source together, so right text from the
 * wrong source still fails.
 */
#include "engine/Assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

engine::Assets::Bytes BytesOf(const std::string& text) { return engine::Assets::Bytes(text.begin(), text.end()); }

// The host's bytes come first, name by name; what they lack is read from the
// folder; listing a folder gives both, once each, in name order.
TEST(Assets, TheHostsBytesBeforeTheFolderNameByName) {
    // The process id keeps test processes that run side by side out of each other's folder; the
    // removal that follows clears leftovers from an earlier run with the same id.
    const fs::path dir = fs::temp_directory_path() / ("swish-assets-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "fonts" / "nested");
    std::ofstream(dir / "fonts" / "b.ttf") << "folder b";
    std::ofstream(dir / "fonts" / "c.ttf") << "folder c";
    auto bytes = std::make_shared<engine::Assets::ByName>();
    (*bytes)["fonts/a.ttf"] = BytesOf("host a");
    (*bytes)["fonts/b.ttf"] = BytesOf("host b");
    (*bytes)["fonts/deeper/x.ttf"] = BytesOf("not listed");
    engine::Assets assets;
    assets.SetFolder(dir.string());
    assets.SetBytes(bytes);

    EXPECT_EQ(assets.List("fonts"), (std::vector<std::string>{"fonts/a.ttf", "fonts/b.ttf", "fonts/c.ttf"}));
    struct Case {
        const char* name;
        bool found;
        std::string text;
        std::string where;
    };
    // A failed read still reports the folder path it would have used, and leaves the bytes empty.
    const Case cases[] = {
        {"fonts/b.ttf", true, "host b", "host:fonts/b.ttf"},
        {"fonts/c.ttf", true, "folder c", (dir / "fonts" / "c.ttf").string()},
        {"fonts/none.ttf", false, "", (dir / "fonts" / "none.ttf").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Assets::Bytes out;
        std::string where;
        EXPECT_EQ(assets.Read(c.name, out, where), c.found);
        EXPECT_EQ(std::string(out.begin(), out.end()), c.text);
        EXPECT_EQ(where, c.where);
    }
    fs::remove_all(dir);
}

}  // namespace
