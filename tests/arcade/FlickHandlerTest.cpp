#include "ArcadeFixture.h"

#include "arcade/FlickHandler.h"
#include "engine/PhysicsWorld.h"

#include <cmath>

namespace {

using engine::Vec3;

class FlickHandlerTest : public ArcadeFixture {
protected:
    void SetUp() override {
        camera = &addCamera();
        engine().physics().DefineLayer("SelectedBall", 9);
        auto& hoop = scene().CreateObject("Hoop");
        hoop.transform().SetPosition({0, 2, 6});
        auto material = std::make_shared<engine::Material>("unlit");
        // The tests read the power bar's cutoff through this pointer, so the renderer has to go on
        // using this same material.
        bar = std::make_shared<engine::Material>(*material);
        auto& powerBar = scene().CreateObject("PowerBar");
        powerBar.AddComponent<engine::MeshRenderer>(nullptr, bar);
        auto& o = scene().CreateObject("FlickHandler");
        flick = &o.AddComponent<FlickHandler>();
        flick->_Baskethoop = &hoop;
        flick->_Powerbar = &powerBar;
        flick->_Throwangle = 60;
        flick->_Projectileangle = 60;
        tmpl = &ballTemplate();
        scene().FlushAwake();
        step();
        // Comes after the first frame, so the handler is already awake when play starts.
        EventManager::OnStartGamePlayTrigger();
    }
    engine::GameObject& newBall() {
        // The ball lies straight ahead of the camera, which is at the origin looking along +z.
        auto& b = scene().Instantiate(*tmpl, Vec3{0, 0, 3}, engine::Quat{1, 0, 0, 0});
        b.SetName("BasketBall");
        return b;
    }
    // Presses on the ball and runs the selection and the idle tick.
    void grab(engine::GameObject& ball) {
        const Vec3 p = camera->WorldToScreenPoint(ball.transform().position());
        engine().input().QueueMouseDown({p.x, p.y});
        // A failed ASSERT in this helper ends only the helper; the calling test goes on.
        step();
        ASSERT_EQ(flick->meinputstate, geInputState::idle);
        step();
        ASSERT_EQ(flick->meinputstate, geInputState::ballholding);
    }
    // One held tick with the drag set to (dx, dy).
    void hold(float dx, float dy) {
        flick->mfdx = dx;
        flick->mfdy = dy;
        step();
    }
    float cutoff() const { return bar->GetFloat("_Cutoff", -1); }

    engine::Camera* camera = nullptr;
    FlickHandler* flick = nullptr;
    engine::GameObject* tmpl = nullptr;
    std::shared_ptr<engine::Material> bar;
};

// The speed at angle θ through a point dx across and dy up, from the equation of the flight.
float ClosedForm(float dx, float dy, float thetaDeg, float g) {
    const float t = thetaDeg * engine::kPi / 180.0f;
    // Solves dy = dx tan θ - g dx² / (2 v² cos² θ) for v. For 3 across, 2 up at 60 degrees: 9.81 *
    // 9 / (0.5 * 3.196) is about 55.2, so v is about 7.43. dx tan θ must exceed dy, otherwise the
    // point lies on or above the line of the throw and no speed reaches it.
    return std::sqrt(g * dx * dx / (2 * std::cos(t) * std::cos(t) * (dx * std::tan(t) - dy)));
}

TEST_F(FlickHandlerTest, InitialVelocityMatchesTheFlightEquation) {
    auto& ball = newBall();
    struct Case { Vec3 target; float theta; };
    const Case cases[] = {{{0, 2, 6}, 60}, {{0, 2, 6}, 45}, {{3, 1, 4}, 50}, {{0, -1, 5}, 40}, {{2, 0, 3}, 30}};
    for (const auto& c : cases) {
        const Vec3 d = c.target - ball.transform().position();
        // Only the level distance counts as across, so x and z are combined: (3, 1, 4) from (0, 0,
        // 3) is about 3.16 across and 1 up.
        const float across = std::sqrt(d.x * d.x + d.z * d.z);
        EXPECT_NEAR(flick->InitialVelocity(c.target, ball.transform(), c.theta), ClosedForm(across, d.y, c.theta, 9.81f),
                    1e-3f)
            << c.target.x << "," << c.target.y << "," << c.target.z << " at " << c.theta;
    }
    // The angle of the target itself cannot reach it: 0, never infinity.
    const Vec3 steep{0, 3, 6};  // 45 degrees up from (0, 0, 3)
    EXPECT_EQ(flick->InitialVelocity(steep, ball.transform(), 45), 0.0f);
}

// 10, 20 and 30 each fall in a band of their own, while 25 falls in none and leaves speed and
// colour as they were. The order of the cases therefore matters: 25 is tried once after 20 and
// once after 30.
TEST_F(FlickHandlerTest, TheLengthPicksTheBandAndTwentyFiveKeepsTheLastOne) {
    auto& ball = newBall();
    grab(ball);
    struct Case { float length; float FlickHandler::*speed; engine::Color colour; };
    const Case cases[] = {{10, &FlickHandler::mfminSpeed, FlickHandler::kYellow},
                          {20, &FlickHandler::mfaccSpeed, FlickHandler::kGreen},
                          {25, &FlickHandler::mfaccSpeed, FlickHandler::kGreen},  // kept from 20
                          {30, &FlickHandler::mfmaxSpeed, FlickHandler::kRed},
                          {25, &FlickHandler::mfmaxSpeed, FlickHandler::kRed}};   // kept from 30
    for (const auto& c : cases) {
        engine().input().QueueMouseMove(engine().input().mousePosition());
        hold(0, c.length);
        EXPECT_FLOAT_EQ(flick->mfswipelenth, c.length);
        EXPECT_EQ(flick->mfSpeed, flick->*c.speed) << c.length;
        EXPECT_EQ(flick->mswipecolor, c.colour) << c.length;
    }
    EXPECT_LT(flick->mfminSpeed, flick->mfaccSpeed);
    EXPECT_LT(flick->mfaccSpeed, flick->mfmaxSpeed);
}

TEST_F(FlickHandlerTest, ThePowerBarFollowsTheLengthAndRestsAtOne) {
    auto& ball = newBall();
    grab(ball);
    hold(0, 20);
    // The cutoff is 1 - length / 50: 20 gives 0.6 and 39 gives 0.22.
    EXPECT_FLOAT_EQ(cutoff(), 0.6f);
    hold(6, 30);  // does not count: the bar rests, the length stays
    EXPECT_FLOAT_EQ(cutoff(), 1.0f);
    EXPECT_FLOAT_EQ(flick->mfswipelenth, 20.0f);
    hold(0, 39);
    EXPECT_NEAR(cutoff(), 0.22f, 1e-6f);
    EXPECT_FALSE(traceEvents("material").empty());
}

TEST_F(FlickHandlerTest, ALengthAboveFortyReleasesWithoutTheButtonGoingUp) {
    auto& ball = newBall();
    grab(ball);
    hold(0, 41);
    EXPECT_EQ(flick->meinputstate, geInputState::throwball);
    EXPECT_FALSE(ball.GetComponent<engine::RigidBody>()->isKinematic());
}

TEST_F(FlickHandlerTest, ReleasesOutsideTheDragLimitsAreRejected) {
    struct Case { float dx, dy; bool accepted; };
    const Case cases[] = {{5, 20, false}, {-5, 20, false}, {0, 3, false}, {0, 4.9f, false}, {4.9f, 10, true}, {-4.9f, 5, true}};
    for (const auto& c : cases) {
        auto& ball = newBall();
        grab(ball);
        hold(0, 20);  // a length that counts, so only the release decides
        flick->mfdx = c.dx;
        flick->mfdy = c.dy;
        if (!c.accepted && c.dy <= 3) flick->mfswipelenth = 20;  // the kept length does not save it
        if (c.dy == 4.9f) flick->mfswipelenth = 4.9f;
        engine().input().QueueMouseUp();
        step();
        EXPECT_EQ(flick->meinputstate, c.accepted ? geInputState::throwball : geInputState::selectBall)
            << c.dx << "," << c.dy;
        if (!c.accepted) {
            EXPECT_EQ(flick->_SelectedBall.get(), nullptr);
            EXPECT_FLOAT_EQ(cutoff(), 1.0f);
            EXPECT_TRUE(ball.GetComponent<engine::RigidBody>()->isKinematic());
        }
        scene().Destroy(&ball);
        flick->InitInputState(geInputState::selectBall);
        step();
    }
}

// The spin differs from throw to throw, so twelve throws are made to test its range: whole numbers
// from 50 to 99 on each axis.
TEST_F(FlickHandlerTest, TheThrowTickSpinsRenamesAndMovesTheBall) {
    for (int n = 0; n < 12; ++n) {
        auto& ball = newBall();
        grab(ball);
        hold(0, 20);
        engine().input().QueueMouseUp();
        step();
        ASSERT_EQ(flick->meinputstate, geInputState::throwball);
        // The release step only changes the state; the throw itself happens in this next one.
        step();
        EXPECT_EQ(ball.name(), "FlickedBall");
        EXPECT_EQ(ball.layer(), 9);
        EXPECT_EQ(flick->meinputstate, geInputState::selectBall);
        scene().Destroy(&ball);
        step();
    }
    const auto torques = traceEvents("torque");
    ASSERT_EQ(torques.size(), 12u);
    for (const auto& t : torques)
        for (const auto& v : t["value"]) {
            const double x = v.get<double>();
            EXPECT_EQ(x, std::floor(x));
            EXPECT_GE(x, 50);
            EXPECT_LE(x, 99);
        }
    EXPECT_EQ(traceEvents("impulse").size(), 12u);
}

// A finger on the ball, dragged far enough for its lift to throw, when the
// app goes to the background: the embedding cancels the gesture at the first
// frame after resume. A cancel is not a lift: the ball hangs where it was and
// can be taken again. A lift of the same drag throws (the case's control).
TEST_F(FlickHandlerTest, AFingerCancelledByAPauseDoesNotThrow) {
    struct Case { const char* name; bool cancelled; geInputState after; };
    const Case cases[] = {{"lifted", false, geInputState::throwball}, {"cancelled by a pause", true, geInputState::selectBall}};
    for (const auto& c : cases) {
        auto& ball = newBall();
        const Vec3 at = ball.transform().position();
        const Vec3 p = camera->WorldToScreenPoint(at);
        auto& input = engine().input();
        input.QueueTouch(0, engine::TouchPhase::Began, {p.x, p.y});
        step();
        step();
        ASSERT_EQ(flick->meinputstate, geInputState::ballholding) << c.name;
        // A drag of 20 (green, on the hoop), below the length that goes by itself.
        const float up = 20.0f * static_cast<float>(engine().screenHeight()) / (FlickHandler::kAxisScale * 50.0f);
        input.QueueTouch(0, engine::TouchPhase::Moved, {p.x, p.y + up});
        step();
        ASSERT_NEAR(flick->mfswipelenth, 20.0f, 1e-3f) << c.name;
        ASSERT_EQ(flick->meinputstate, geInputState::ballholding) << c.name;
        if (c.cancelled)
            input.CancelGestures();  // what the embedding does at the first frame after resume
        else
            input.QueueTouch(0, engine::TouchPhase::Ended, {p.x, p.y + up});
        step();
        EXPECT_EQ(flick->meinputstate, c.after) << c.name;
        steps(3);  // a throw's tick would come here
        if (c.cancelled) {
            EXPECT_EQ(flick->_SelectedBall.get(), nullptr);
            EXPECT_FLOAT_EQ(cutoff(), 1.0f);
            EXPECT_TRUE(ball.GetComponent<engine::RigidBody>()->isKinematic());
            EXPECT_EQ(ball.transform().position(), at) << "the ball moved after the cancel";
            EXPECT_EQ(ball.name(), "BasketBall");
        }
        scene().Destroy(&ball);
        flick->InitInputState(geInputState::selectBall);
        step();
    }
    EXPECT_EQ(traceEvents("impulse").size(), 1u) << "only the lifted finger throws";
}

TEST_F(FlickHandlerTest, AReleaseDuringTheIdleTickIsNotSeen) {
    auto& ball = newBall();
    const Vec3 p = camera->WorldToScreenPoint(ball.transform().position());
    engine().input().QueueMouseDown({p.x, p.y});
    step();
    engine().input().QueueMouseUp();
    step();  // idle
    steps(3);
    EXPECT_EQ(flick->meinputstate, geInputState::ballholding);
    EXPECT_EQ(flick->_SelectedBall.get(), &ball);
}

}  // namespace
