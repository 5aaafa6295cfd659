// Frames of a throw while the preference store saves to a slow disk: the
// court in a 540x960 window, 40 throws (four runs of ten, each with a fresh
// host emulator's ten HP), with every fsync and fdatasync 20 ms late (the
// swish_fsync_delay library, preloaded: the bench re-runs itself with it).
// Each throw saves the store about twice. Prints how many frames took over
// 33 ms, the slowest frame and the median. Goal: no frame over 33 ms.
// Without a display it says so and exits 0.
//   xvfb-run -a -s "-screen 0 1080x1920x24 -noreset" env LIBGL_ALWAYS_SOFTWARE=1 build/window_save_bench
#include "app/AppOptions.h"
#include "app/WindowRunner.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 4;
constexpr int kThrowsPerRun = 10;
constexpr double kFrameBudgetMs = 33.0;

std::string SessionScript() {
    std::string s = "{\"wait\": 1.5}\n";
    const int angles[] = {90, 80, 92, 89, 86};
    for (int i = 0; i < kThrowsPerRun; ++i) {
        s += "{\"swipe_ball\": {\"angle\": " + std::to_string(angles[i % 5]) +
             ", \"length\": 700, \"seconds\": 0.2}}\n{\"wait\": 3}\n";
    }
    return s;
}

// How long one fsync takes here: shows that the delay is really in place.
double FsyncMs(const std::filesystem::path& dir) {
    const auto file = dir / "fsync-probe";
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return -1;
    (void)!::write(fd, "x", 1);
    const auto t0 = std::chrono::steady_clock::now();
    ::fsync(fd);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ::close(fd);
    std::filesystem::remove(file);
    return ms;
}

}  // namespace

int main(int, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::printf("window_save_bench: no display; run under xvfb-run\n");
        return 0;
    }
    const char* preload = std::getenv("LD_PRELOAD");
    if (!preload || !std::strstr(preload, SWISH_FSYNC_DELAY_LIB)) {
        ::setenv("LD_PRELOAD", SWISH_FSYNC_DELAY_LIB, 1);
        ::execv("/proc/self/exe", argv);
        std::perror("window_save_bench: cannot re-run itself with the fsync delay");
        return 1;
    }
    // On the real disk, not a tmpfs: the saves must really reach a device.
    const auto dir = std::filesystem::current_path() / "swish-window-save-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto script = dir / "session.jsonl";
    std::ofstream(script) << SessionScript();
    const double fsyncMs = FsyncMs(dir);

    std::vector<double> frames;
    for (int run = 0; run < kRuns; ++run) {
        app::AppOptions options;
        options.window = app::ScreenSize{540, 960};
        options.scriptPath = script.string();
        options.prefsPath = (dir / "prefs.json").string();
        options.seed = 11 + static_cast<unsigned>(run);
        app::WindowRunStats stats;
        const int code = app::WindowRunner::Run(options, std::cerr, &stats);
        if (code != 0) {
            std::printf("window_save_bench: run %d failed (exit %d)\n", run, code);
            return code;
        }
        frames.insert(frames.end(), stats.frameSeconds.begin(), stats.frameSeconds.end());
    }
    std::filesystem::remove_all(dir);

    std::sort(frames.begin(), frames.end());
    const auto over = static_cast<long>(
        frames.end() - std::upper_bound(frames.begin(), frames.end(), kFrameBudgetMs / 1e3));
    std::printf("window_save_bench: %d throws, %zu frames, fsync takes %.1f ms\n", kRuns * kThrowsPerRun,
                frames.size(), fsyncMs);
    std::printf("  frames over %.0f ms  %ld   (goal 0)\n", kFrameBudgetMs, over);
    std::printf("  slowest frame     %7.2f ms\n", frames.empty() ? 0.0 : frames.back() * 1e3);
    std::printf("  frame median      %7.2f ms\n", frames.empty() ? 0.0 : frames[frames.size() / 2] * 1e3);
    return 0;
}
