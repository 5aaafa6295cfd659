// How the static layer decides, frame by frame, what it holds: a court of a
// floor, a wall and a ball, played through the changes a game makes (the
// ball flying, a wall moved, an object hidden or added, the camera moved).
// Planning draws nothing, so no GL context is needed.
#include "engine/gl/StaticLayer.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::gl::StaticLayer;
using Start = StaticLayer::Start;

struct Court {
    std::vector<StaticLayer::Item> items;
    StaticLayer::View view;
    int ids[3] = {1, 2, 3};  // floor, wall, ball: their addresses tell them apart

    Court() {
        view.width = 540;
        view.height = 960;
        for (int& id : ids) items.push_back({&id, std::make_shared<engine::Mesh>(), engine::Mat4(1), {}});
    }
    StaticLayer::Item& item(int i) { return items[static_cast<std::size_t>(i)]; }
    void Move(int i, float x) { item(i).model = glm::translate(engine::Mat4(1), {x, 0, 0}); }
};

struct Step {
    std::string what;
    std::function<void(Court&, int frame)> change;  // before the frame is planned
    Start start;
    std::string held;  // per item, floor wall ball: 'L' in the layer, '.' drawn
};

std::string Held(const StaticLayer& layer, std::size_t count) {
    std::string s;
    for (std::size_t i = 0; i < count; ++i) s += layer.inLayer(i) ? 'L' : '.';
    return s;
}

TEST(StaticLayerPlan, MeshesThatStoodStillAreHeldAndAnyChangeToThemOrTheViewLetsThemGo) {
    const auto none = [](Court&, int) {};
    const auto ballFlies = [](Court& c, int frame) { c.Move(2, 0.1f * static_cast<float>(frame)); };
    const std::vector<Step> steps = {
        {"first frame", none, Start::Clear, "..."},
        {"all unchanged twice", none, Start::Rebuild, "LLL"},
        {"still", none, Start::Reuse, "LLL"},
        {"the ball is thrown", ballFlies, Start::Rebuild, "LL."},
        {"the ball flies", ballFlies, Start::Reuse, "LL."},
        {"the ball flies on", ballFlies, Start::Reuse, "LL."},
        {"the wall moves", [](Court& c, int f) { c.Move(1, 5); c.Move(2, 0.1f * static_cast<float>(f)); },
         Start::Rebuild, "L.."},
        {"the wall stands again", ballFlies, Start::Reuse, "L.."},
        {"the camera jumps to the next ball",
         [](Court& c, int f) { c.view.eye.x = 1; c.Move(2, 0.1f * static_cast<float>(f)); }, Start::Rebuild, "LL."},
        {"the camera moves on", [](Court& c, int f) { c.view.eye.x = 2; c.Move(2, 0.1f * static_cast<float>(f)); },
         Start::Clear, "..."},
        {"the camera stays", ballFlies, Start::Rebuild, "LL."},
        {"the wall is hidden", [](Court& c, int f) { c.items.erase(c.items.begin() + 1); c.Move(1, 0.1f * f); },
         Start::Rebuild, "L."},
        {"a new object appears",
         [](Court& c, int f) {
             c.Move(1, 0.1f * static_cast<float>(f));
             c.items.push_back({&c.ids[1], std::make_shared<engine::Mesh>(), engine::Mat4(1), {}});
         },
         Start::Reuse, "L.."},
    };
    Court court;
    StaticLayer layer;
    for (std::size_t frame = 0; frame < steps.size(); ++frame) {
        const Step& s = steps[frame];
        s.change(court, static_cast<int>(frame));
        EXPECT_EQ(layer.Plan(court.view, court.items), s.start) << s.what;
        EXPECT_EQ(Held(layer, court.items.size()), s.held) << s.what;
    }
}

TEST(StaticLayerPlan, AMeshThatSettlesLaterIsDrawnWithEachFrameUntilTheLayerIsDrawnAgain) {
    Court court;
    StaticLayer layer;
    auto plan = [&] { return layer.Plan(court.view, court.items); };
    plan();
    EXPECT_EQ(plan(), Start::Rebuild);
    court.Move(2, 1.0f);  // thrown, then lands and lies still on the floor
    EXPECT_EQ(plan(), Start::Rebuild);
    EXPECT_FALSE(layer.inLayer(2));
    for (int frame = 0; frame < 100; ++frame) {
        ASSERT_EQ(plan(), Start::Reuse) << "frame " << frame << " of the ball at rest";
        ASSERT_FALSE(layer.inLayer(2));
    }
    court.Move(1, 2.0f);  // the wall moves: the layer is drawn again, with the ball
    EXPECT_EQ(plan(), Start::Rebuild);
    EXPECT_TRUE(layer.inLayer(2));
    EXPECT_FALSE(layer.inLayer(1));
}

TEST(StaticLayerPlan, ASurfaceOrMeshChangeIsAChange) {
    const std::vector<std::pair<const char*, std::function<void(StaticLayer::Item&)>>> changes = {
        {"colour", [](StaticLayer::Item& i) { i.surface.color.g = 0.5f; }},
        {"emission", [](StaticLayer::Item& i) { i.surface.emission.r = 0.5f; }},
        {"gloss", [](StaticLayer::Item& i) { i.surface.gloss = 0.9f; }},
        {"texture offset", [](StaticLayer::Item& i) { i.surface.offset.x = 0.25f; }},
        {"pattern", [](StaticLayer::Item& i) { i.surface.pattern = engine::gl::SurfacePattern::Wood; }},
        {"mesh", [](StaticLayer::Item& i) { i.mesh = std::make_shared<engine::Mesh>(); }},
    };
    for (const auto& [what, change] : changes) {
        Court court;
        StaticLayer layer;
        layer.Plan(court.view, court.items);
        ASSERT_EQ(layer.Plan(court.view, court.items), Start::Rebuild);
        change(court.item(0));
        layer.Plan(court.view, court.items);
        EXPECT_FALSE(layer.inLayer(0)) << what;
        EXPECT_TRUE(layer.inLayer(1)) << what;
    }
}

}  // namespace

namespace {

TEST(StaticLayerPlan, WithoutItsReflectingFloorSettledThereIsNoLayer) {
    Court court;
    court.view.mirrored = true;
    court.item(0).required = true;  // the floor
    StaticLayer layer;
    layer.Plan(court.view, court.items);
    ASSERT_EQ(layer.Plan(court.view, court.items), Start::Rebuild);
    EXPECT_TRUE(layer.inLayer(0));
    court.Move(0, 1.0f);  // the floor moves: nothing of the layer can be shown
    EXPECT_EQ(layer.Plan(court.view, court.items), Start::Clear);
    EXPECT_FALSE(layer.inLayer(1)) << "the wall is drawn with the frame";
    EXPECT_EQ(layer.Plan(court.view, court.items), Start::Rebuild) << "the floor stood still again";
    court.item(0).required = false;  // the reflection switched off: a new view, drawn again at once
    court.view.mirrored = false;
    EXPECT_EQ(layer.Plan(court.view, court.items), Start::Rebuild);
    EXPECT_TRUE(layer.inLayer(0));
}

}  // namespace
