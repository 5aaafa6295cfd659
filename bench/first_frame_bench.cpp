// A player's first start: the swish binary opening a 540x960 window and
// drawing its first frame with an empty Mesa shader cache (every shader
// compiled, as on the first start after an install), beside its floor in
// the same run, the same start with the cache already holding every shader.
// The empty cache is measured twice: as a new empty directory, which is
// what a player's first start has (what is compiled is written there, and
// the shader warmer's workers fill it for the frame), and turned off
// (nothing is kept, not even within the run, so nothing compiled on a
// worker can reach the frame). Each is measured on every processor the
// bench may use and pinned to two (a small machine), when `taskset` is there.
// Prints, as medians of alternating runs, the game's own "first frame on
// screen" time (from the runner's start) and the child's CPU time to exit.
// Goal: a player's first start (the new empty cache directory) under 300 ms.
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
              const std::string& extra, const std::string& pin = "") {
    fs::remove(prefs);
    const std::string command = pin + "env " + cacheEnv + " SDL_AUDIODRIVER=dummy " + Quote(binary) +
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

struct Rows {
    std::vector<double> emptyFirst, emptyCpu, newFirst, newCpu, warmFirst, warmCpu;
};

// kRuns rounds of the three starts, `pin` in front of each command; false when a run failed.
bool Measure(const std::string& binary, const fs::path& dir, const std::string& extra, const std::string& pin,
             Rows& rows) {
    const fs::path warmCache = dir / "warm-cache";
    fs::create_directories(warmCache);
    const std::string warm = "MESA_SHADER_CACHE_DIR=" + Quote(warmCache.string());
    RunOnce(binary, warm, dir / "prefs.json", extra, pin);  // fills the warm cache
    for (int run = 0; run < kRuns; ++run) {
        const Start e = RunOnce(binary, "MESA_SHADER_CACHE_DISABLE=true", dir / "prefs.json", extra, pin);
        const fs::path fresh = dir / ("new-cache-" + std::to_string(run));
        fs::create_directories(fresh);
        const Start n =
            RunOnce(binary, "MESA_SHADER_CACHE_DIR=" + Quote(fresh.string()), dir / "prefs.json", extra, pin);
        fs::remove_all(fresh);
        const Start w = RunOnce(binary, warm, dir / "prefs.json", extra, pin);
        if (e.firstFrameMs < 0 || n.firstFrameMs < 0 || w.firstFrameMs < 0) return false;
        rows.emptyFirst.push_back(e.firstFrameMs);
        rows.emptyCpu.push_back(e.cpuMs);
        rows.newFirst.push_back(n.firstFrameMs);
        rows.newCpu.push_back(n.cpuMs);
        rows.warmFirst.push_back(w.firstFrameMs);
        rows.warmCpu.push_back(w.cpuMs);
    }
    return true;
}

void Print(const char* where, const Rows& rows) {
    std::printf("first_frame_bench: 540x960 window, %s, medians of %d alternating runs\n", where, kRuns);
    std::printf("  new empty cache dir  first frame %6.0f ms   process CPU %6.0f ms   (a player's first start; goal < 300 ms)\n",
                Median(rows.newFirst), Median(rows.newCpu));
    std::printf("  shader cache off     first frame %6.0f ms   process CPU %6.0f ms\n", Median(rows.emptyFirst),
                Median(rows.emptyCpu));
    std::printf("  warm shader cache    first frame %6.0f ms   process CPU %6.0f ms   (the floor)\n",
                Median(rows.warmFirst), Median(rows.warmCpu));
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
    Rows all, two;
    const bool pinned = std::system("taskset -c 0,1 true >/dev/null 2>&1") == 0;
    const bool measured = Measure(binary, dir / "all", extra, "", all) &&
                          (!pinned || Measure(binary, dir / "two", extra, "taskset -c 0,1 ", two));
    fs::remove_all(dir);
    if (!measured) {
        std::printf("first_frame_bench: a window run failed or never said its first frame was on screen\n");
        return 1;
    }
    Print("every processor", all);
    if (pinned) Print("pinned to 2 processors", two);
    else std::printf("first_frame_bench: no taskset, so no run pinned to 2 processors\n");
    return 0;
}
