// A font file read through SDL streams over the open file: each stream
// reads and seeks on its own, reads stop at the end, and the file read is
// the one opened even after another takes its name.
#include "engine/sdl/OpenedFile.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::filesystem::path Scratch(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string("swish-opened-") + std::to_string(getpid()) + name);
}

TEST(OpenedFile, StreamsReadWhereTheySeekAndStopAtTheEnd) {
    const auto path = Scratch("-bytes");
    std::vector<unsigned char> bytes(70000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7 + i / 256);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto file = engine::sdl::OpenedFile::Open(path.string());
    ASSERT_NE(file, nullptr);
    // Replaced on disk after it was opened: what was opened is still read.
    const auto other = Scratch("-other");
    std::ofstream(other) << "another file";
    std::filesystem::rename(other, path);
    EXPECT_EQ(file->size(), bytes.size());
    SDL_RWops* a = file->Stream();
    SDL_RWops* b = file->Stream();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SDL_RWsize(a), static_cast<Sint64>(bytes.size()));
    struct Case {
        SDL_RWops* stream;
        Sint64 offset;
        int whence;
        Sint64 at;       // where the seek lands
        std::size_t n;   // bytes asked for
        std::size_t got; // bytes read
    };
    const Case cases[] = {
        {a, 0, RW_SEEK_CUR, 0, 100, 100},
        {b, 65000, RW_SEEK_SET, 65000, 3000, 3000},  // a stream of its own
        {a, 10, RW_SEEK_CUR, 110, 4096, 4096},
        {a, -20, RW_SEEK_END, 69980, 100, 20},       // stops at the end
        {b, 0, RW_SEEK_CUR, 68000, 5000, 2000},
        {a, 0, RW_SEEK_END, 70000, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("seek to " + std::to_string(c.at));
        ASSERT_EQ(SDL_RWseek(c.stream, c.offset, c.whence), c.at);
        std::vector<unsigned char> out(c.n, 0xEE);
        EXPECT_EQ(SDL_RWread(c.stream, out.data(), 1, c.n), c.got);
        for (std::size_t k = 0; k < c.got; ++k) ASSERT_EQ(out[k], bytes[static_cast<std::size_t>(c.at) + k]) << k;
        EXPECT_EQ(SDL_RWtell(c.stream), c.at + static_cast<Sint64>(c.got));
    }
    EXPECT_LT(SDL_RWseek(a, -1, RW_SEEK_SET), 0);  // before the start: refused
    EXPECT_EQ(SDL_RWwrite(a, "x", 1, 1), 0u);     // read-only
    EXPECT_EQ(SDL_RWclose(a), 0);
    EXPECT_EQ(SDL_RWclose(b), 0);
    std::filesystem::remove(path);
}

TEST(OpenedFile, NothingToReadIsNoFile) {
    const auto empty = Scratch("-empty");
    std::ofstream{empty};
    for (const std::string& path : {empty.string(), std::string("/nonexistent/font.ttf"),
                                    std::filesystem::temp_directory_path().string()})
        EXPECT_EQ(engine::sdl::OpenedFile::Open(path), nullptr) << path;
    std::filesystem::remove(empty);
}

}  // namespace
