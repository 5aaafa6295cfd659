// The court in a window under whatever OpenGL the display gives (CI: Xvfb
// with Mesa's llvmpipe, LIBGL_ALWAYS_SOFTWARE=1), as a whole process: a
// scripted session of throws, goals and misses at the game's own 30 fps,
// paced to the clock as the player's window is, with the sound device open
// (SDL's disk driver into /dev/null unless SDL_AUDIODRIVER says otherwise).
//
//   window_frame_bench [WxH ...] [--load N] [--repeat R] [--unpaced]
//
// Each size (default 540x960) runs as a child process of its own, first on
// the machine as it is (the floor), then with N busy processes beside it
// (--load, default 0: no loaded run), in the bench's session (competing with
// the game thread by thread) and then apart, in a session of their own (a
// build in another terminal: the kernel's autogroup shares the machine
// between the sessions), R times each. Per run it prints the load average
// as the run ended, how many frames' work took longer than a frame at
// 30 fps, the frames' work (events, game, drawing,
// swap) median and 99th percentile in wall-clock time, the 99th percentile
// of the frame interval (work and pacing: what the player sees), the
// process's CPU time (every thread: llvmpipe draws on several) per frame as
// its median, 99th percentile and mean over the whole process, start-up
// included, the first frame, and the peak resident memory from the kernel;
// then where the quiet run's memory was at its peak. --unpaced runs the
// frames back to back instead. Goals: 540x960 p99 under 8 ms at low load
// and peak memory under 120 MB; 1080x1920 p99 under 33 ms under load.
// Without a display it says so and exits 0.
//   xvfb-run -a -s "-screen 0 1080x1920x24 -noreset" env LIBGL_ALWAYS_SOFTWARE=1 build/window_frame_bench
#include "app/AppOptions.h"
#include "app/ProcessMemory.h"
#include "app/WindowRunner.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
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

double LoadAverage() {
    double one = 0;
    std::ifstream("/proc/loadavg") >> one;
    return one;
}

// Where resident memory is, by kind, in kB: the lines of /proc/self/smaps
// summed by what each mapping is.
std::map<std::string, long> ResidentByKind() {
    std::map<std::string, long> kinds;
    std::ifstream in("/proc/self/smaps");
    std::string line, kind = "other";
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
            std::istringstream fields(line);
            std::string range, perms, offset, dev, inode, path;
            fields >> range >> perms >> offset >> dev >> inode >> path;
            if (path.find("libLLVM") != std::string::npos) kind = "LLVM (llvmpipe's compiler)";
            else if (path.find("/dri/") != std::string::npos) kind = "GL driver";
            else if (path.find(".so") != std::string::npos) kind = "other shared libraries";
            else if (path.find("/fonts/") != std::string::npos) kind = "font files (mapped)";
            else if (path == "[heap]") kind = "heap (malloc's main arena)";
            else if (path.empty()) kind = "anonymous (large allocations, other arenas, stacks)";
            else if (path.rfind("/SYSV", 0) == 0) kind = "shared memory (the picture to the X server)";
            else kind = "other";
        } else if (line.rfind("Rss:", 0) == 0) {
            kinds[kind] += std::strtol(line.c_str() + 4, nullptr, 10);
        }
    }
    return kinds;
}

long ResidentKb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Watches the resident size on a thread of its own and keeps the breakdown
// of the largest seen (taken again only when it grew by a quarter megabyte).
class PeakWatch {
public:
    PeakWatch() : thread_([this] { Run(); }) {}
    ~PeakWatch() {
        stop_ = true;
        thread_.join();
    }
    std::map<std::string, long> peak() const { return peak_; }
    double peakSeconds() const { return peakSeconds_; }  // into the run

private:
    void Run() {
        const auto start = std::chrono::steady_clock::now();
        long taken = 0;
        while (!stop_) {
            const long now = ResidentKb();
            if (now > taken + 256) {
                peak_ = ResidentByKind();
                peakSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                taken = now;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    std::atomic<bool> stop_{false};
    std::map<std::string, long> peak_;
    double peakSeconds_ = 0;
    std::thread thread_;
};

// The child: one run in a window, its figures on stdout as key=value lines.
int RunChild(int width, int height, bool unpaced) {
    setenv("SDL_AUDIODRIVER", "disk", 0);
    if (std::strcmp(std::getenv("SDL_AUDIODRIVER"), "disk") == 0) setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    const auto dir = std::filesystem::temp_directory_path() / ("swish-window-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto script = dir / "session.jsonl";
    std::ofstream(script) << kSession;

    app::AppOptions options;
    options.window = app::ScreenSize{width, height};
    options.scriptPath = script.string();
    options.prefsPath = (dir / "prefs.json").string();
    options.seed = 5;
    options.unpaced = unpaced;
    app::WindowRunStats stats;
    int code = 0;
    std::map<std::string, long> peak;
    double peakSeconds = 0;
    {
        PeakWatch watch;
        // As swish-window's main does.
        code = app::WindowRunner::Run(options, std::cerr, &stats, &app::ProcessMemory::SettleAfterWarmUp);
        peak = watch.peak();
        peakSeconds = watch.peakSeconds();
    }
    std::filesystem::remove_all(dir);
    if (code != 0) return code;
    std::printf("frames=%zu\n", stats.frameSeconds.size());
    std::printf("work50=%.3f\nwork99=%.3f\n", Percentile(stats.frameSeconds, 0.5) * 1e3,
                Percentile(stats.frameSeconds, 0.99) * 1e3);
    std::printf("interval99=%.3f\n", Percentile(stats.frameIntervals, 0.99) * 1e3);
    std::printf("late=%td\n", std::count_if(stats.frameSeconds.begin(), stats.frameSeconds.end(),
                                            [](double s) { return s > 1.0 / 30.0; }));
    std::printf("cpu50=%.3f\ncpu99=%.3f\n", Percentile(stats.frameCpuSeconds, 0.5) * 1e3,
                Percentile(stats.frameCpuSeconds, 0.99) * 1e3);
    std::printf("first=%.3f\n", stats.startupSeconds);
    std::printf("peakat=%.3f\n", peakSeconds);
    for (const auto& [kind, kb] : peak) std::printf("rss %s=%ld\n", kind.c_str(), kb);
    return 0;
}

struct RunResult {
    bool ok = false;
    double load = 0;
    std::map<std::string, double> figures;
    std::map<std::string, long> resident;
    double cpuSeconds = 0;
    long maxRssKb = 0;
};

RunResult RunOnce(int width, int height, bool unpaced) {
    RunResult r;
    int out[2];
    if (pipe(out) != 0) return r;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    std::fflush(stdout);  // nothing printed so far comes out twice
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<const char*> args{"window_frame_bench", "--child", size.c_str()};
        if (unpaced) args.push_back("--unpaced");
        args.push_back(nullptr);
        execv("/proc/self/exe", const_cast<char* const*>(args.data()));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    r.load = LoadAverage();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return r;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const auto eq = line.rfind('=');
        if (eq == std::string::npos) continue;
        if (line.rfind("rss ", 0) == 0) r.resident[line.substr(4, eq - 4)] = std::stol(line.substr(eq + 1));
        else r.figures[line.substr(0, eq)] = std::stod(line.substr(eq + 1));
    }
    r.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    r.maxRssKb = usage.ru_maxrss;
    r.ok = r.figures.count("frames") != 0;
    return r;
}

[[noreturn]] void Spin() {
    volatile unsigned long spin = 0;
    for (;;) spin = spin + 1;
}

// N processes that only spin, beside the measured one, until they go. In
// the bench's own session they compete with the game thread by thread; apart,
// they share a session of their own, as a build started from another terminal
// does (with the kernel's autogroup scheduling that session as a whole
// shares the machine with the game's).
class BusyLoad {
public:
    BusyLoad(int n, bool apart) {
        std::fflush(stdout);
        if (apart) {
            leader_ = fork();
            if (leader_ == 0) {
                setsid();
                for (int i = 0; i < n; ++i)
                    if (fork() == 0) Spin();
                for (;;) pause();
            }
            return;
        }
        for (int i = 0; i < n; ++i) {
            const pid_t pid = fork();
            if (pid == 0) Spin();
            if (pid > 0) pids_.push_back(pid);
        }
    }
    ~BusyLoad() {
        if (leader_ > 0) {
            kill(-leader_, SIGKILL);  // the leader and its spinners: the group setsid made
            waitpid(leader_, nullptr, 0);
        }
        for (pid_t pid : pids_) kill(pid, SIGKILL);
        for (pid_t pid : pids_) waitpid(pid, nullptr, 0);
    }

private:
    pid_t leader_ = -1;
    std::vector<pid_t> pids_;
};

void PrintRun(const char* label, const RunResult& r) {
    if (!r.ok) {
        std::printf("  %-14s  the run failed\n", label);
        return;
    }
    const auto f = [&](const char* k) { return r.figures.at(k); };
    const double frames = std::max(1.0, f("frames"));
    std::printf("  %-14s %5.1f %6.0f %5.0f %8.2f %8.2f %9.2f %8.2f %8.2f %8.2f %7.3f %8.1f\n", label, r.load, f("frames"),
                f("late"), f("work50"), f("work99"), f("interval99"), f("cpu50"), f("cpu99"), r.cpuSeconds * 1e3 / frames,
                f("first"), static_cast<double>(r.maxRssKb) / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<int, int>> sizes;
    int load = 0, repeat = 1;
    bool unpaced = false, child = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        int w = 0, h = 0;
        if (a == "--load" && i + 1 < argc) load = std::atoi(argv[++i]);
        else if (a == "--repeat" && i + 1 < argc) repeat = std::max(1, std::atoi(argv[++i]));
        else if (a == "--unpaced") unpaced = true;
        else if (a == "--child") child = true;
        else if (std::sscanf(a.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0) sizes.emplace_back(w, h);
        else {
            std::printf("usage: window_frame_bench [WxH ...] [--load N] [--repeat R] [--unpaced]\n");
            return 2;
        }
    }
    if (sizes.empty()) sizes.emplace_back(540, 960);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::printf("window_frame_bench: no display; run under xvfb-run\n");
        return 0;
    }
    if (child) return RunChild(sizes.front().first, sizes.front().second, unpaced);

    std::printf("window_frame_bench: %s; times in ms, load = 1-minute load average as the run ended, on %ld cores\n",
                unpaced ? "frames back to back" : "paced to the game's 30 fps", sysconf(_SC_NPROCESSORS_ONLN));
    for (const auto& [width, height] : sizes) {
        std::printf("%dx%d%s\n", width, height, load > 0 ? (", then beside " + std::to_string(load) + " busy processes").c_str() : "");
        std::printf("  %-14s %5s %6s %5s %8s %8s %9s %8s %8s %8s %7s %8s\n", "run", "load", "frames", "late", "work p50",
                    "work p99", "interval", "CPU p50", "CPU p99", "CPU mean", "first s", "peak MB");
        std::printf("  %-14s %5s %6s %5s %8s %8s %9s %8s %8s %8s %7s %8s\n", "", "", "", ">33ms", "", "", "p99", "/frame",
                    "/frame", "/frame", "", "");
        RunResult quiet;
        for (int r = 0; r < repeat; ++r) {
            const RunResult q = RunOnce(width, height, unpaced);
            PrintRun("quiet (floor)", q);
            if (r == 0) quiet = q;
        }
        for (const bool apart : {false, true}) {
            if (load <= 0) break;
            const std::string label = "load " + std::to_string(load) + (apart ? " apart" : "");
            for (int r = 0; r < repeat; ++r) {
                BusyLoad busy(load, apart);
                PrintRun(label.c_str(), RunOnce(width, height, unpaced));
            }
        }
        if (quiet.ok) {
            long total = 0;
            for (const auto& [kind, kb] : quiet.resident) total += kb;
            std::printf("  resident at the quiet run's peak, %.2f s into it: %.1f MB\n", quiet.figures["peakat"],
                        static_cast<double>(total) / 1024.0);
            std::vector<std::pair<long, std::string>> byKb;
            for (const auto& [kind, kb] : quiet.resident) byKb.emplace_back(kb, kind);
            std::sort(byKb.rbegin(), byKb.rend());
            for (const auto& [kb, kind] : byKb) std::printf("    %7.1f MB  %s\n", static_cast<double>(kb) / 1024.0, kind.c_str());
        }
    }
    std::printf("goals: 540x960 work p99 < 8 ms at low load, peak < 120 MB; 1080x1920 work p99 < 33 ms under load\n");
    return 0;
}
