// The court as a whole process: the swish binary started headless, as a
// player's hour or a scripted session would start it, from exec to exit
// (start-up, scripts, preference saves and the log included), beside the
// bare Bullet step of the same court in the same run. A process is timed by
// the CPU time it used (user + system, its threads included, from wait4):
// on a shared machine its wall time swings with the load, its CPU time
// hardly. The wall time goes beside it as a counter.
//
//   BM_HourOfPlay          108,000 frames (an hour at 30 fps) of throws every
//                          few seconds, CPU time; goal: at most 1.20 times
//                          BM_BareBulletHour.
//   BM_BareBulletHour      the floor: the court's own Bullet world, stepped
//                          bare for the same 108,000 frames with a ball
//                          thrown as often, awake as long as the game's
//                          (from the throw until a second after it first
//                          meets the floor, when the game removes it) and
//                          asleep while it waits (CPU time).
//   BM_Throws200/disk      200 scripted throws, preference file on the disk
//                          beside the build, stderr to a file.
//   BM_Throws200/memory    the same with the preference file on a tmpfs
//                          (/dev/shm), where a save waits on no disk; goal:
//                          the disk run within 10% of this one (medians of
//                          seven runs). Wall time: what a save waiting on the
//                          disk costs is time, not CPU.
//   BM_StartToExit         a headless run of one frame (--frames 1), its
//                          preference file on a tmpfs so that the exit's
//                          save waits on no disk: exec to exit, wall time
//                          (the CPU time as a counter); goal: under 6 ms.
//   BM_ExecFloor           the floor of start-up: exec to exit of a program
//                          that does nothing (/bin/true), wall time.
//   BM_WindowStartToFirstFrame  exec until the window run says its first
//                          frame is on screen (its debug log, echoed with
//                          --verbose, is read from a pipe); goal: under 250 ms.
//   BM_WindowStartToOneFrameExit  exec to exit after one frame in a window
//                          (the exit included; for information).
//
// The scripts and preference files go to a scratch folder that is removed
// at the end. SWISH_BENCH_BINARY=/path/to/swish measures another build.
#include "court/GameSystem.h"
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PhysicsWorld.h"
#include "hostflags/SystemState.h"
#include "scenes/CourtAutoplay.h"
#include "scenes/CourtBall.h"
#include "scenes/CourtScene.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kHourFrames = 108000;
// One throw per script step: the swipe's own frames, then the wait.
constexpr double kWaitAfterThrow = 4.5;
constexpr int kFramesPerThrow = 8 + static_cast<int>(kWaitAfterThrow * 30);

fs::path Scratch() {
    static const fs::path dir = [] {
        fs::path d = fs::path(SWISH_BENCH_SCRATCH) / ("session-bench-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// Throws straight, now and then off the line so runs end and restart; the
// host refills HP on the throw that finds none.
fs::path WriteThrowScript(const std::string& name, int throws) {
    const fs::path path = Scratch() / name;
    std::ofstream out(path);
    out << "{\"host\": \"setAutoRefill\"}\n{\"wait\": 1.5}\n";
    for (int i = 0; i < throws; ++i) {
        const char* angle = (i % 7 == 6) ? "73.3" : "90";
        out << "{\"swipe_ball\": {\"angle\": " << angle << ", \"length\": 500, \"seconds\": 0.2}}\n"
            << "{\"wait\": " << kWaitAfterThrow << "}\n";
    }
    return path;
}

// The argv of a run of swish with `args`, for posix_spawn. SWISH_BENCH_BINARY
// runs another build of swish through the same runs (before/after comparisons).
class SwishArgv {
public:
    explicit SwishArgv(const std::vector<std::string>& args) {
        const char* other = std::getenv("SWISH_BENCH_BINARY");
        words_.push_back(other && *other ? other : SWISH_BINARY);
        words_.insert(words_.end(), args.begin(), args.end());
        Point();
    }
    // Another program than swish.
    SwishArgv(std::string program, const std::vector<std::string>& args) {
        words_.push_back(std::move(program));
        words_.insert(words_.end(), args.begin(), args.end());
        Point();
    }
    const char* path() const { return pointers_[0]; }
    char* const* data() const { return pointers_.data(); }

private:
    void Point() {
        for (auto& w : words_) pointers_.push_back(w.data());
        pointers_.push_back(nullptr);
    }

    std::vector<std::string> words_;
    std::vector<char*> pointers_;
};

// Waits for a spawned run; whether it exited with 0. `cpuSeconds` gets the
// user and system time the run used, its threads included.
bool ExitedCleanly(pid_t pid, double* cpuSeconds = nullptr) {
    int status = 0;
    rusage usage{};
    const bool clean = ::wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    if (cpuSeconds) *cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return clean;
}

struct RunTimes {
    double wall = -1;  // seconds from exec to exit; -1: the run failed
    double cpu = -1;   // its user + system seconds
};

// Runs `argv` to its exit with stdout and stderr to `log`.
RunTimes RunToExit(const SwishArgv& argv, const fs::path& log) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv.path(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    RunTimes times;
    double cpu = 0;
    if (spawned != 0 || !ExitedCleanly(pid, &cpu)) return times;
    times.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    times.cpu = cpu;
    return times;
}

RunTimes RunSwish(const std::vector<std::string>& args, const fs::path& log) { return RunToExit(SwishArgv(args), log); }

// Runs swish with stdout and stderr to a pipe; the seconds from exec until a
// line holding `marker` arrives, or -1 when it never does or the run fails.
double RunSwishUntilLine(const std::vector<std::string>& args, const std::string& marker) {
    const SwishArgv argv(args);
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, fds[1], 1);
    posix_spawn_file_actions_adddup2(&files, fds[1], 2);
    posix_spawn_file_actions_addclose(&files, fds[0]);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv.path(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    ::close(fds[1]);
    double seconds = -1;
    std::string seen;
    char buf[4096];
    for (ssize_t n; spawned == 0 && (n = ::read(fds[0], buf, sizeof buf)) > 0;) {
        seen.append(buf, static_cast<std::size_t>(n));
        if (seconds < 0 && seen.find(marker) != std::string::npos)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    ::close(fds[0]);
    if (spawned != 0 || !ExitedCleanly(pid)) return -1;
    return seconds;
}

std::vector<std::string> HeadlessArgs(const fs::path& prefs) {
    return {"--headless", "--seed", "7", "--device-time", "2026-12-23T10:00:00", "--prefs", prefs.string()};
}

enum class Clock { kCpu, kWall };

// Runs swish with `args` once an iteration, each time from no preference
// file; the iteration's time is the run's CPU or wall time, the other one
// goes beside it as a counter (its mean over the iterations, in ms).
void RunProcess(benchmark::State& state, std::vector<std::string> args, const fs::path& prefs, Clock clock) {
    const fs::path log = Scratch() / "stderr.txt";
    double other = 0;
    for (auto _ : state) {
        fs::remove(prefs);
        fs::remove(prefs.string() + ".lock");
        const RunTimes t = RunSwish(args, log);
        if (t.wall < 0) {
            state.SkipWithError(("swish failed; see " + log.string()).c_str());
            return;
        }
        state.SetIterationTime(clock == Clock::kCpu ? t.cpu : t.wall);
        other += clock == Clock::kCpu ? t.wall : t.cpu;
    }
    state.counters[clock == Clock::kCpu ? "wall_ms" : "cpu_ms"] =
        benchmark::Counter(other * 1e3 / static_cast<double>(state.iterations()));
}

// A folder on a tmpfs for the preference files of one kind of run, removed by the caller.
fs::path TmpfsFolder(const std::string& name) {
    const fs::path folder = fs::path("/dev/shm") / ("swish-bench-" + name + "-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    return folder;
}

// Runs a throw script with the preference file on the disk (range 1) or on a tmpfs (range 0).
void RunThrows(benchmark::State& state, const std::string& scriptName, int throws, std::vector<std::string> extra,
               Clock clock) {
    const bool onDisk = state.range(0) != 0;
    const fs::path folder = onDisk ? Scratch() : TmpfsFolder("throws");
    const fs::path prefs = folder / "prefs.json";
    auto args = HeadlessArgs(prefs);
    const fs::path script = WriteThrowScript(scriptName, throws);
    args.insert(args.end(), {"--script", script.string()});
    args.insert(args.end(), extra.begin(), extra.end());
    RunProcess(state, args, prefs, clock);
    if (!onDisk) fs::remove_all(folder);
    state.SetLabel(onDisk ? "prefs on disk" : "prefs on tmpfs");
}

void BM_HourOfPlay(benchmark::State& state) {
    RunThrows(state, "hour.jsonl", kHourFrames / kFramesPerThrow + 1, {"--frames", std::to_string(kHourFrames)},
              Clock::kCpu);
    state.counters["frames"] = kHourFrames;
}
BENCHMARK(BM_HourOfPlay)->ArgName("disk")->Arg(1)->Arg(0)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Throws200(benchmark::State& state) { RunThrows(state, "throws200.jsonl", 200, {}, Clock::kWall); }
// Seven runs each, compared by their medians: a run of 160 ms on a shared
// machine varies by more than the 10% the comparison is about.
BENCHMARK(BM_Throws200)
    ->ArgName("disk")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_StartToExit(benchmark::State& state) {
    const fs::path folder = TmpfsFolder("start");
    auto args = HeadlessArgs(folder / "prefs.json");
    args.insert(args.end(), {"--frames", "1"});
    RunProcess(state, args, folder / "prefs.json", Clock::kWall);
    fs::remove_all(folder);
}
BENCHMARK(BM_StartToExit)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

void BM_ExecFloor(benchmark::State& state) {
    const SwishArgv argv("/bin/true", {});
    const fs::path log = Scratch() / "stderr.txt";
    for (auto _ : state) {
        const RunTimes t = RunToExit(argv, log);
        if (t.wall < 0) {
            state.SkipWithError("/bin/true failed");
            return;
        }
        state.SetIterationTime(t.wall);
    }
}
BENCHMARK(BM_ExecFloor)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// The window figures need a display; without one the benchmark is skipped.
bool SkippedWithoutDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return false;
    state.SkipWithError("no display; run under xvfb-run for the window figure");
    return true;
}

// A window run's preference file, on a tmpfs: the save at exit is no part of start-up.
fs::path WindowPrefs(const std::string& name) {
    return fs::path("/dev/shm") / ("swish-bench-" + name + "-" + std::to_string(::getpid()) + ".json");
}

// The preference file and the store's lock file beside it.
void RemovePrefs(const fs::path& prefs) {
    fs::remove(prefs);
    fs::remove(prefs.string() + ".lock");
}

// A 540x960 window, exec until its first frame is on screen (goal: under
// 250 ms). Needs a display (run the benchmark under xvfb-run); skipped
// without one.
void BM_WindowStartToFirstFrame(benchmark::State& state) {
    if (SkippedWithoutDisplay(state)) return;
    const fs::path prefs = WindowPrefs("first");
    for (auto _ : state) {
        fs::remove(prefs);
        const double seconds = RunSwishUntilLine(
            {"--window", "540x960", "--frames", "1", "--verbose", "--prefs", prefs.string()}, "first frame on screen");
        if (seconds < 0) {
            state.SkipWithError("the window run failed or never said its first frame was on screen");
            break;
        }
        state.SetIterationTime(seconds);
    }
    RemovePrefs(prefs);
}
BENCHMARK(BM_WindowStartToFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The same, exec to exit after one frame (the exit included).
void BM_WindowStartToOneFrameExit(benchmark::State& state) {
    if (SkippedWithoutDisplay(state)) return;
    const fs::path prefs = WindowPrefs("window");
    RunProcess(state, {"--window", "540x960", "--frames", "1", "--prefs", prefs.string()}, prefs, Clock::kWall);
    RemovePrefs(prefs);
}
BENCHMARK(BM_WindowStartToOneFrameExit)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The court built by the game, then its Bullet world stepped alone: the
// engine does nothing per frame but what a bare Bullet program would (the
// physics ticks a frame of 1/30 s holds, as the game's frame loop counts
// them, four sub-steps each), with the ball living as the game's lives: launched
// from the waiting ball's spot with a straight throw's velocity and spin at
// the script's pace, removed a second after it first meets the floor (when
// the court destroys it), and waiting for the next throw as a kinematic body
// at rest, asleep.
void BM_BareBulletHour(benchmark::State& state) {
    engine::EngineConfig config;
    config.seed = 7;
    engine::Engine e(config);
    e.log().SetEcho(false);
    e.SetClock(engine::MakeVirtualClock(0.0));
    scenes::CourtScene::Build(e, {});
    scenes::CourtAutoplay player(e);
    if (!player.WaitForBall()) {
        state.SkipWithError("no ball came");
        return;
    }
    engine::GameObject* waiting = GameSystem::Instance()->GetBall();
    const engine::Vec3 spot = waiting->transform().position();
    const engine::Vec3 hoop = GameSystem::Instance()->GetHoopPosition();
    const engine::Vec3 ground = glm::normalize(engine::Vec3{hoop.x - spot.x, 0, hoop.z - spot.z});
    const engine::Vec3 launch = engine::Vec3{ground.x, 1.7f, ground.z} * 5.1f;
    // The game's ball hangs in the world where the bare one waits: out of the way.
    waiting->SetActive(false);
    const float radius = scenes::CourtBall::kRadius;

    btDiscreteDynamicsWorld& world = e.physics().bulletWorld();
    btSphereShape sphere(radius);
    btVector3 inertia;
    sphere.calculateLocalInertia(scenes::CourtBall::kMass, inertia);
    btRigidBody ball(btRigidBody::btRigidBodyConstructionInfo(scenes::CourtBall::kMass, nullptr, &sphere, inertia));
    ball.setRestitution(scenes::CourtBall::kBounce);
    ball.setFriction(scenes::CourtBall::kFriction);
    ball.setDamping(0.0f, 0.05f);
    ball.setFlags(ball.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    ball.setCcdMotionThreshold(radius * 0.5f);
    ball.setCcdSweptSphereRadius(radius * 0.9f);
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin(btVector3(spot.x, spot.y, spot.z));
    const int dynamicFlags = ball.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    auto wait = [&] {
        world.removeRigidBody(&ball);
        ball.setMassProps(0, btVector3(0, 0, 0));
        ball.setCollisionFlags(dynamicFlags | btCollisionObject::CF_KINEMATIC_OBJECT);
        ball.setLinearVelocity(btVector3(0, 0, 0));
        ball.setAngularVelocity(btVector3(0, 0, 0));
        ball.setWorldTransform(pose);
        ball.setInterpolationWorldTransform(pose);
        ball.forceActivationState(ISLAND_SLEEPING);
        world.addRigidBody(&ball);
    };
    auto launchBall = [&] {
        world.removeRigidBody(&ball);
        ball.setCollisionFlags(dynamicFlags);
        ball.setMassProps(scenes::CourtBall::kMass, inertia);
        ball.updateInertiaTensor();
        ball.setWorldTransform(pose);
        ball.setInterpolationWorldTransform(pose);
        ball.setLinearVelocity(btVector3(launch.x, launch.y, launch.z));
        ball.setAngularVelocity(btVector3(2, 2, 2));
        ball.forceActivationState(ACTIVE_TAG);
        world.addRigidBody(&ball);
    };
    world.addRigidBody(&ball);
    wait();
    constexpr int kRemovedAfterFloor = 30;  // frames: the court's second before it destroys the ball
    const float h = engine::Time::kFixedStep / 4;
    const double frameTime = 1.0 / e.time().targetFrameRate, tick = engine::Time::kFixedStep;
    long awakeFrames = 0;
    for (auto _ : state) {
        double accumulator = 0;
        int landedAt = -1;
        bool flying = false, falling = false;
        for (int frame = 0; frame < kHourFrames; ++frame) {
            if (frame % kFramesPerThrow == 0) {
                launchBall();
                flying = true;
                landedAt = -1;
            }
            // The floor: the first bounce below the spot it was thrown from (the ring and the board are above it).
            const float fall = ball.getLinearVelocity().y();
            if (flying && landedAt < 0 && falling && fall >= 0 && ball.getWorldTransform().getOrigin().y() < spot.y)
                landedAt = frame;
            falling = fall < 0;
            if (flying && landedAt >= 0 && frame - landedAt >= kRemovedAfterFloor) {
                wait();
                flying = false;
            }
            awakeFrames += ball.isActive() && flying;
            for (accumulator += frameTime; accumulator + 1e-9 >= tick; accumulator -= tick)
                for (int i = 0; i < 4; ++i) world.stepSimulation(h, 0, h);
        }
    }
    world.removeRigidBody(&ball);
    state.counters["frames"] = kHourFrames;
    state.counters["ball_awake_%"] =
        100.0 * static_cast<double>(awakeFrames) / (static_cast<double>(kHourFrames) * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BareBulletHour)->Iterations(3)->Unit(benchmark::kMillisecond);

bool IsManualTime(const benchmark::BenchmarkReporter::Run& r) {
    return r.benchmark_name().find("/manual_time") != std::string::npos;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(::isatty(1) ? OO_ColorTabular : OO_Tabular) {}
    // A whole-process run's manual time (CPU or wall, as the run chose); an
    // in-process run's CPU time.
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            seconds[r.benchmark_name()] = (IsManualTime(r) ? r.GetAdjustedRealTime() : r.GetAdjustedCPUTime()) /
                                          benchmark::GetTimeUnitMultiplier(r.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
};

// The time of the benchmark whose name starts with `prefix`: the median of
// its repetitions when it has them.
double Find(const std::map<std::string, double>& m, const std::string& prefix) {
    double found = 0;
    for (const auto& [name, v] : m) {
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string median = "_median";
        if (name.size() >= median.size() && name.compare(name.size() - median.size(), median.size(), median) == 0)
            return v;
        if (found == 0) found = v;
    }
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& s = reporter.seconds;
    const double bare = Find(s, "BM_BareBulletHour");
    for (const char* where : {"disk:1", "disk:0"}) {
        const double hour = Find(s, std::string("BM_HourOfPlay/") + where);
        if (hour > 0 && bare > 0)
            std::printf("hour of play (%s), whole process / bare Bullet step, CPU time: %.2f (%.0f ms vs %.0f ms; goal: at most 1.20)\n",
                        where, hour / bare, hour * 1e3, bare * 1e3);
    }
    const double disk = Find(s, "BM_Throws200/disk:1"), memory = Find(s, "BM_Throws200/disk:0");
    if (disk > 0 && memory > 0)
        std::printf("200 throws, prefs on disk / on tmpfs: %.2f (goal: at most 1.10)\n", disk / memory);
    const double start = Find(s, "BM_StartToExit"), exec = Find(s, "BM_ExecFloor");
    if (start > 0)
        std::printf("headless exec to exit of one frame, prefs on tmpfs: %.1f ms (exec of /bin/true: %.1f ms; goal: under 6 ms)\n",
                    start * 1e3, exec * 1e3);
    const double first = Find(s, "BM_WindowStartToFirstFrame");
    if (first > 0) std::printf("window exec to first frame: %.1f ms (goal: under 250 ms)\n", first * 1e3);
    const double window = Find(s, "BM_WindowStartToOneFrameExit");
    if (window > 0) std::printf("window exec to exit after one frame: %.1f ms\n", window * 1e3);
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(Scratch(), ignored);
    return 0;
}
