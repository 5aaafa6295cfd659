#pragma once
// The test fixture every engine and game test builds on: one Engine with a
// fixed seed, the stderr echo off, preferences in memory, a virtual device
// clock at a fixed date, and the trace captured to a string.
//
//   class MyTest : public EngineFixture {};
//   TEST_F(MyTest, Something) {
//       auto [obj, probe] = make<Probe>("Probe");   // both references
//       step();               // one frame of 1/30 s
//       simulate(1.0);        // frames until 1 s of game time has passed
//       EXPECT_TRUE(traceHas("create"));
//   }
//
// Time is driven only by step()/simulate(); nothing here reads a wall clock.
// TearDown() destroys the engine, so OnDestroy callbacks still find the
// derived fixture's members alive; a fixture overriding TearDown calls this one.
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

class EngineFixture : public ::testing::Test {
public:
    static constexpr std::uint64_t kSeed = 12345;
    static constexpr float kFrame = 1.0f / 30.0f;
    // 2026-12-23T10:00:00, local time of the virtual device clock.
    static double StartEpoch() {
        double epoch = 0;
        engine::ParseIso8601("2026-12-23T10:00:00", epoch);
        return epoch;
    }

protected:
    EngineFixture() : engine_(std::make_unique<engine::Engine>(MakeConfig())) {
        engine_->log().SetEcho(false);
        engine_->SetClock(engine::MakeVirtualClock(StartEpoch()));
        engine_->trace().CaptureToString(&trace_);
    }
    void TearDown() override { engine_.reset(); }

    static engine::EngineConfig MakeConfig() {
        engine::EngineConfig c;
        c.seed = kSeed;
        return c;
    }

    engine::Engine& engine() { return *engine_; }
    engine::Scene& scene() { return engine_->scene(); }
    double now() const { return engine_->time().time; }

    // One frame; the scene builder's pending Awake runs at its start.
    void step(float dt = kFrame) { engine_->Frame(dt); }
    void steps(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) step(dt);
    }
    // Runs frames of `dt` until the game clock has advanced by `seconds`
    // (to within float rounding), so a routine waiting that long has resumed.
    void simulate(double seconds, float dt = kFrame) {
        const double until = now() + seconds;
        while (now() + 1e-6 < until) step(dt);
        step(dt);  // the frame whose clock reached `until` runs its routines
    }

    // A live object with one component of each listed type, awoken at once.
    template <class... Ts>
    std::tuple<engine::GameObject&, Ts&...> make(std::string name, engine::GameObject* parent = nullptr) {
        engine::GameObject& o = scene().CreateObject(std::move(name), parent);
        std::tuple<engine::GameObject&, Ts&...> out{o, o.AddComponent<Ts>()...};
        scene().FlushAwake();
        return out;
    }
    // A template holding one component of each listed type.
    template <class... Ts>
    std::tuple<engine::GameObject&, Ts&...> makeTemplate(std::string name) {
        engine::GameObject& o = scene().CreateTemplate(std::move(name));
        return {o, o.AddComponent<Ts>()...};
    }

    // Every captured trace line, parsed.
    std::vector<nlohmann::json> traceLines() const {
        std::vector<nlohmann::json> out;
        std::istringstream in(trace_);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(nlohmann::json::parse(line, nullptr, false));
        return out;
    }
    // The captured events named `ev`, in order.
    std::vector<nlohmann::json> traceEvents(std::string_view ev) const {
        std::vector<nlohmann::json> out;
        for (auto& j : traceLines())
            if (j.is_object() && j.value("ev", "") == ev) out.push_back(j);
        return out;
    }
    bool traceHas(std::string_view ev) const { return !traceEvents(ev).empty(); }
    // The texts of every debug-log line so far.
    std::vector<std::string> logLines() const {
        std::vector<std::string> out;
        for (auto& j : traceEvents("log")) out.push_back(j.value("text", ""));
        return out;
    }
    void clearTrace() { trace_.clear(); }
    const std::string& rawTrace() const { return trace_; }

private:
    std::string trace_;  // declared before engine_: outlives the trace writing into it
    std::unique_ptr<engine::Engine> engine_;
};
