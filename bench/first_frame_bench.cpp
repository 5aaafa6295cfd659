// A player's first start: the swish binary opening a 540x960 window and
// drawing its first frame with an empty Mesa shader cache (every shader
// compiled, as on the first start after an install), beside its floor in
// the same run, the same start with the cache already holding every shader.
// The empty cache is measured twice: turned off (nothing is kept, not even
// within the run) and as a new empty directory, which is what a player's
// first start has (what is compiled is also written there).
// Prints, as medians of alternating runs, the game's own "first frame on
// screen" time (from the runner's start) and the child's CPU time to exit.
// Goal: the first frame with an empty cache under 300 ms.
//
// Needs a display (run it under xvfb-run, LIBGL_ALWAYS_SOFTWARE=1 for
// llvmpipe); without one it says so and exits 0. SWISH_BENCH_BINARY=/path
// measures another build; extra arguments go to every run (--msaa 4, --gl es).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 5;

struct Start {
    double firstFrameMs = -1;  // as the game says it
    double cpuMs = 0;          // the child's user + system time, exec to exit
};

double CpuMsOfChildren() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-3;
}

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

Start RunOnce(const std::string& binary, const std::string& cacheEnv, const fs::path& prefs,
              const std::string& extra) {
    fs::remove(prefs);
    const std::string command = "env " + cacheEnv + " SDL_AUDIODRIVER=dummy " + Quote(binary) +
                                " --window 540x960 --frames 1 --verbose --prefs " + Quote(prefs.string()) + extra +
                                " 2>&1";
    Start start;
    const double before = CpuMsOfChildren();
    FILE* out = popen(command.c_str(), "r");
    if (!out) return start;
    char line[1024];
    while (std::fgets(line, sizeof line, out)) {
        double ms = 0;
        const char* at = std::strstr(line, "first frame on screen ");
        if (at && std::sscanf(at, "first frame on screen %lf ms", &ms) == 1) start.firstFrameMs = ms;
    }
    const int status = pclose(out);
    start.cpuMs = CpuMsOfChildren() - before;
    if (status != 0) start.firstFrameMs = -1;
    return start;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::printf("first_frame_bench: no display; run under xvfb-run\n");
        return 0;
    }
    const char* other = std::getenv("SWISH_BENCH_BINARY");
    const std::string binary = other ? other : SWISH_BINARY;
    std::string extra;
    for (int i = 1; i < argc; ++i) extra += " " + Quote(argv[i]);
    const fs::path dir = fs::temp_directory_path() / ("swish-first-frame-" + std::to_string(::getpid()));
    const fs::path warmCache = dir / "warm-cache";
    fs::create_directories(warmCache);
    const std::string warm = "MESA_SHADER_CACHE_DIR=" + Quote(warmCache.string());
    RunOnce(binary, warm, dir / "prefs.json", extra);  // fills the warm cache
    std::vector<double> emptyFirst, emptyCpu, newFirst, newCpu, warmFirst, warmCpu;
    for (int run = 0; run < kRuns; ++run) {
        const Start e = RunOnce(binary, "MESA_SHADER_CACHE_DISABLE=true", dir / "prefs.json", extra);
        const fs::path fresh = dir / ("new-cache-" + std::to_string(run));
        fs::create_directories(fresh);
        const Start n = RunOnce(binary, "MESA_SHADER_CACHE_DIR=" + Quote(fresh.string()), dir / "prefs.json", extra);
        fs::remove_all(fresh);
        const Start w = RunOnce(binary, warm, dir / "prefs.json", extra);
        if (e.firstFrameMs < 0 || n.firstFrameMs < 0 || w.firstFrameMs < 0) {
            std::printf("first_frame_bench: a window run failed or never said its first frame was on screen\n");
            fs::remove_all(dir);
            return 1;
        }
        emptyFirst.push_back(e.firstFrameMs);
        emptyCpu.push_back(e.cpuMs);
        newFirst.push_back(n.firstFrameMs);
        newCpu.push_back(n.cpuMs);
        warmFirst.push_back(w.firstFrameMs);
        warmCpu.push_back(w.cpuMs);
    }
    fs::remove_all(dir);
    std::printf("first_frame_bench: 540x960 window, medians of %d alternating runs\n", kRuns);
    std::printf("  empty shader cache   first frame %6.0f ms   process CPU %6.0f ms   (goal < 300 ms)\n",
                Median(emptyFirst), Median(emptyCpu));
    std::printf("  new empty cache dir  first frame %6.0f ms   process CPU %6.0f ms\n", Median(newFirst),
                Median(newCpu));
    std::printf("  warm shader cache    first frame %6.0f ms   process CPU %6.0f ms   (the floor)\n",
                Median(warmFirst), Median(warmCpu));
    return 0;
}
