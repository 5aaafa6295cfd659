// On a machine without a sound card the ALSA library writes lines of its own
// on stderr while SDL looks for a device. An ALSA configuration with no
// devices at all gives that machine anywhere: the device fails to open, the
// library's line is folded into the game's one reason, and stderr stays empty.
#include "engine/sdl/SdlMixerAudio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

TEST(AlsaLibraryLinesTest, NoSoundCardGivesOneReasonAndNothingOnStderr) {
    const auto config = std::filesystem::path(::testing::TempDir()) /
                        ("swish-alsa-empty-" + std::to_string(::getpid()) + ".conf");
    std::ofstream(config).flush();
    setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    std::string why;
    testing::internal::CaptureStderr();
    auto audio = engine::sdl::SdlMixerAudio::Open(why);
    const std::string written = testing::internal::GetCapturedStderr();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("ALSA_CONFIG_PATH");
    std::filesystem::remove(config);
    ASSERT_EQ(audio, nullptr) << "a device opened with no ALSA device configured";
    EXPECT_EQ(written, "");
    EXPECT_NE(why.find("no audio device ("), std::string::npos) << why;
    EXPECT_NE(why.find("ALSA library: Unknown PCM default"), std::string::npos) << why;
    EXPECT_NE(why.find("); playing silently"), std::string::npos) << why;
}

}  // namespace
