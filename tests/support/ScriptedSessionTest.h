#pragma once
// A test suite over one scripted headless session of the swish binary: the
// suite's SetUpTestSuite plays it once (Play) and every test of the suite
// reads what it left. It is played on a fresh preference file with seed 3
// and the device clock at 2026-12-23T10:00:00, in a folder of the suite's
// own for this process (CTest runs each test of a suite in a process of its
// own, in parallel); the folder is gone once the trace is read.
//
// `Suite` is the deriving fixture, so that each suite keeps its own session.
#include "app/SwishProcess.h"
#include "support/TraceQuery.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

template <class Suite>
class ScriptedSessionTest : public ::testing::Test {
protected:
    using Json = nlohmann::json;

    // `options` follow the common ones (a --variant, a --framework).
    static void Play(const std::string& suite, const std::filesystem::path& script,
                     const std::vector<std::string>& options = {}) {
        namespace fs = std::filesystem;
        const fs::path dir = fs::path(::testing::TempDir()) / ("swish-" + suite + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::vector<std::string> args{"--headless", "--seed", "3", "--device-time", "2026-12-23T10:00:00",
                                      "--prefs", (dir / "prefs.json").string(), "--script", script.string(),
                                      "--trace", (dir / "trace.jsonl").string()};
        args.insert(args.end(), options.begin(), options.end());
        const SwishResult run = RunSwish(args, dir);
        session_ = new Session{run.exitCode, run.err, trace_query::Parse(ReadFile(dir / "trace.jsonl"))};
        fs::remove_all(dir);
    }
    static void TearDownTestSuite() {
        delete session_;
        session_ = nullptr;
    }

    static int exitCode() { return session_->exitCode; }
    static const std::string& err() { return session_->err; }
    static const std::vector<Json>& events() { return session_->events; }
    static std::vector<Json> find(const std::string& ev, const std::function<bool(const Json&)>& pred = {}) {
        return trace_query::Find(events(), ev, pred);
    }
    static std::vector<Json> logs(const std::string& text) { return trace_query::FindWhere(events(), "log", "text", text); }
    static long frameOf(const Json& e) { return trace_query::FrameOf(e); }

private:
    struct Session {
        int exitCode = -1;
        std::string err;  // what the binary wrote to stderr
        std::vector<Json> events;
    };
    static inline const Session* session_ = nullptr;
};
