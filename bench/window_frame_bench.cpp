// The court in a 540x960 window (or the size given, window_frame_bench WxH)
// under whatever OpenGL the display gives
// (CI: Xvfb with Mesa's llvmpipe, LIBGL_ALWAYS_SOFTWARE=1): a scripted
// session of throws, goals and misses, frames run back to back. Prints the
// median and 99th-percentile frame time (events, game, drawing and swap),
// the time from the runner's start to the first frame on screen, the peak
// resident memory and the process's CPU time (every thread) per frame. Goals: p99 under 33 ms (aim 8 ms), start-up under
// 0.5 s, peak memory under 150 MB. Without a display it says so and exits 0.
#include "app/AppOptions.h"
#include "app/WindowRunner.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* kSession = R"({"wait": 1.5}
{"swipe_ball": {"angle": 90, "length": 700, "seconds": 0.2}}
{"wait": 3}
{"swipe_ball": {"angle": 80, "length": 500, "seconds": 0.25}}
{"wait": 3}
{"swipe_ball": {"angle": 92, "length": 750, "seconds": 0.2}}
{"wait": 3}
{"host": "setCountry", "arg": "JP"}
{"swipe_ball": {"angle": 89, "length": 700, "seconds": 0.2}}
{"wait": 3}
)";

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    // window_frame_bench [WxH]: another window size (default 540x960).
    int width = 540, height = 960;
    if (argc > 1 && (std::sscanf(argv[1], "%dx%d", &width, &height) != 2 || width < 1 || height < 1)) {
        std::printf("usage: window_frame_bench [WxH]\n");
        return 2;
    }
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::printf("window_frame_bench: no display; run under xvfb-run\n");
        return 0;
    }
    const auto dir = std::filesystem::temp_directory_path() / "swish-window-bench";
    std::filesystem::create_directories(dir);
    const auto script = dir / "session.jsonl";
    std::ofstream(script) << kSession;

    app::AppOptions options;
    options.window = app::ScreenSize{width, height};
    options.scriptPath = script.string();
    options.prefsPath = (dir / "prefs.json").string();
    options.seed = 5;
    app::WindowRunStats stats;
    const int code = app::WindowRunner::Run(options, std::cerr, &stats);
    if (code != 0) {
        std::printf("window_frame_bench: the run failed (exit %d)\n", code);
        return code;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double medianMs = Percentile(stats.frameSeconds, 0.5) * 1e3;
    const double p99Ms = Percentile(stats.frameSeconds, 0.99) * 1e3;
    std::printf("window_frame_bench: %zu frames at %dx%d\n", stats.frameSeconds.size(), width, height);
    std::printf("  frame median   %7.2f ms\n", medianMs);
    std::printf("  frame p99      %7.2f ms   (goal < 33 ms, aim < 8 ms)\n", p99Ms);
    std::printf("  first frame    %7.3f s    (goal < 0.5 s)\n", stats.startupSeconds);
    std::printf("  peak RSS       %7.1f MB   (goal < 150 MB)\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    // Every thread's time (llvmpipe draws on one per core), start-up included, over the frames drawn.
    const double cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    std::printf("  process CPU    %7.2f ms per frame\n",
                cpuSeconds * 1e3 / static_cast<double>(std::max<std::size_t>(1, stats.frameSeconds.size())));
    return 0;
}
