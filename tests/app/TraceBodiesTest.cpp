// --trace-bodies makes a throw checkable from outside the game: the court's
// colliders once, the flying ball every physics tick. From those alone the
// test finds the ring and the score trigger and follows a scored ball down
// through the ring's opening.
#include "app/SwishProcess.h"
#include "support/TraceQuery.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The two runs share seed, device time and script and differ only in the flag, so the plain run
// shows that the collider and body lines appear only when asked for.
TEST(TraceBodiesTest, AScoredBallIsSeenComingDownThroughTheRing) {
    const fs::path dir = ScratchFolder();
    // The stream is a temporary, closed at the end of this statement, so the whole script is on
    // disk before a child process opens it.
    std::ofstream(dir / "script.jsonl") << "{\"wait\": 1.2}\n"
                                           "{\"swipe_ball\": {\"angle\": 90, \"length\": 420, \"seconds\": 0.2}}\n"
                                           "{\"wait\": 3}\n";
    // Each run gets its own prefs and trace file, so the second doesn't start from settings the
    // first one stored.
    const auto run = [&](const std::string& trace, bool bodies) {
        std::vector<std::string> args{"--headless", "--seed", "3", "--device-time", "2026-12-23T10:00:00",
                                      "--prefs", (dir / (trace + ".prefs")).string(), "--script",
                                      (dir / "script.jsonl").string(), "--trace", (dir / trace).string()};
        if (bodies) args.push_back("--trace-bodies");
        return RunSwish(args, dir);
    };
    ASSERT_EQ(run("plain.jsonl", false).exitCode, 0);
    const SwishResult r = run("bodies.jsonl", true);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<Json> plain = trace_query::Parse(ReadFile(dir / "plain.jsonl"));
    const std::vector<Json> events = trace_query::Parse(ReadFile(dir / "bodies.jsonl"));
    EXPECT_TRUE(trace_query::Find(plain, "collider").empty());
    EXPECT_TRUE(trace_query::Find(plain, "body").empty());

    // Each collider once, all in one frame, with bounds around their centres.
    const auto colliders = trace_query::Find(events, "collider");
    ASSERT_FALSE(colliders.empty());
    Json ring, trigger;
    for (const auto& c : colliders) {
        EXPECT_EQ(trace_query::FrameOf(c), trace_query::FrameOf(colliders.front()));
        for (int k = 0; k < 3; ++k) {
            EXPECT_LE(c["bounds"][0][k].get<double>(), c["centre"][k].get<double>()) << c.dump();
            EXPECT_GE(c["bounds"][1][k].get<double>(), c["centre"][k].get<double>()) << c.dump();
        }
        if (c["tag"] == "BasketRing") ring = c;
        if (c["tag"] == "ScoreObject") trigger = c;
    }
    ASSERT_TRUE(ring.is_object());
    ASSERT_TRUE(trigger.is_object());

    // The goal, and the ball's path up to it.
    const auto judged = trace_query::Find(events, "judged");
    ASSERT_EQ(judged.size(), 1u);
    ASSERT_TRUE(judged[0]["goal"].get<bool>());
    const long goalFrame = trace_query::FrameOf(judged[0]);
    const double ringY = ring["centre"][1];
    // The radius is taken along x, from the ring's centre to the upper corner of its bounds.
    const double outerRadius = ring["bounds"][1][0].get<double>() - ring["centre"][0].get<double>();
    std::vector<Json> path;
    for (const auto& b : trace_query::Find(events, "body"))
        if (b["object"] == "Ball" && trace_query::FrameOf(b) <= goalFrame) path.push_back(b);
    // This must stop the test when it fails, because front() and back() below need a path that
    // isn't empty.
    ASSERT_GT(path.size(), 20u);
    EXPECT_GT(trace_query::FrameOf(path.front()), trace_query::FrameOf(colliders.front()));
    // A distance can't be negative, so -1 left after the loop means no crossing was found.
    double crossing = -1;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const Json& a = path[i - 1]["pos"];
        const Json& b = path[i]["pos"];
        // With >= on one side and < on the other, a ball exactly at ring height counts once on its
        // way down, and the divisor below is above zero.
        if (a[1].get<double>() >= ringY && b[1].get<double>() < ringY) {
            // t is how far along the tick the ball met the ring's height: from 3.1 to 2.9 with the
            // ring at 3.0 gives 0.5, so x and z are taken halfway.
            const double t = (a[1].get<double>() - ringY) / (a[1].get<double>() - b[1].get<double>());
            const double x = a[0].get<double>() + (b[0].get<double>() - a[0].get<double>()) * t;
            const double z = a[2].get<double>() + (b[2].get<double>() - a[2].get<double>()) * t;
            // A later crossing overwrites an earlier one, so the check uses the last descent up to
            // the goal frame.
            crossing = std::hypot(x - ring["centre"][0].get<double>(), z - ring["centre"][2].get<double>());
        }
        EXPECT_NE(path[i]["pos"], path[i - 1]["pos"]) << "a body line per tick of a flying ball";
    }
    ASSERT_GE(crossing, 0.0) << "the ball never came down through the ring's height";
    EXPECT_LT(crossing, outerRadius - 0.04) << "scored from outside the ring";
    // The ball came down onto the trigger, which lies under the ring.
    EXPECT_LT(path.back()["pos"][1].get<double>(), ringY);
    EXPECT_LT(trigger["bounds"][1][1].get<double>(), ringY);
}

}  // namespace
