// SDL's mouse and finger events reach engine::Input in screen pixels with
// the origin bottom-left, window points scaled to drawable pixels. Needs
// only SDL's event queue, no display.
#include "engine/Input.h"
#include "engine/sdl/SdlEventPump.h"

#include <SDL.h>
#include <imgui/imgui.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

class SdlEventPumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) GTEST_SKIP() << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    // `which` is SDL_TOUCH_MOUSEID for the mouse events SDL makes from a finger.
    static void PushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    static void PushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }

    engine::sdl::PumpResult Pump() { return pump_.Pump(input_, 540, 960, 1080, 1920); }

    engine::Input input_;
    engine::sdl::SdlEventPump pump_;
};

TEST_F(SdlEventPumpTest, MouseArrivesInDrawablePixelsFromTheBottomLeft) {
    struct Case { int x, y; engine::Vec2 expected; };
    const std::vector<Case> cases = {
        {0, 0, {0, 1920}},       // window top-left
        {540, 960, {1080, 0}},   // window bottom-right
        {100, 700, {200, 520}},
    };
    for (const Case& c : cases) {
        PushMouse(SDL_MOUSEMOTION, c.x, c.y);
        Pump();
        input_.BeginFrame();
        EXPECT_EQ(input_.mousePosition(), c.expected) << c.x << "," << c.y;
    }
}

TEST_F(SdlEventPumpTest, LeftButtonPressAndReleaseAreSeparateFrames) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 270, 480);
    PushMouse(SDL_MOUSEBUTTONUP, 270, 480);
    Pump();
    input_.BeginFrame();
    EXPECT_TRUE(input_.GetMouseButtonDown(0));
    EXPECT_EQ(input_.mousePosition(), (engine::Vec2{540, 960}));
    input_.BeginFrame();
    EXPECT_TRUE(input_.GetMouseButtonUp(0));
}

TEST_F(SdlEventPumpTest, MovesDriveTheMouseAxes) {
    PushMouse(SDL_MOUSEMOTION, 100, 500);
    Pump();
    input_.BeginFrame();
    PushMouse(SDL_MOUSEMOTION, 150, 400);  // 50 right, 100 up in window points
    Pump();
    input_.BeginFrame();
    EXPECT_FLOAT_EQ(input_.GetAxis("Mouse X"), 10.0f);  // 100 pixels x 0.1
    EXPECT_FLOAT_EQ(input_.GetAxis("Mouse Y"), 20.0f);
}

TEST_F(SdlEventPumpTest, FingersBecomeTouchesWithTheirPhases) {
    PushFinger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
    Pump();
    input_.BeginFrame();
    ASSERT_EQ(input_.touchCount(), 1);
    EXPECT_EQ(input_.GetTouch(0).fingerId, 7);
    EXPECT_EQ(input_.GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_EQ(input_.GetTouch(0).position, (engine::Vec2{270, 480}));

    PushFinger(SDL_FINGERMOTION, 7, 0.25f, 0.5f);
    Pump();
    input_.BeginFrame();
    EXPECT_EQ(input_.GetTouch(0).phase, engine::TouchPhase::Moved);
    EXPECT_EQ(input_.GetTouch(0).position, (engine::Vec2{270, 960}));

    PushFinger(SDL_FINGERUP, 7, 0.25f, 0.5f);
    Pump();
    input_.BeginFrame();
    EXPECT_EQ(input_.GetTouch(0).phase, engine::TouchPhase::Ended);
}

// Closing the window quits; Escape is the back key, which the window runner
// turns into a quit only when the game leaves it unused.
TEST_F(SdlEventPumpTest, QuitEndsTheRunAndEscapeIsTheBackKey) {
    struct Case { const char* name; SDL_Event event; bool quits; bool back; };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    SDL_Event other{};
    other.type = SDL_KEYDOWN;
    other.key.keysym.sym = SDLK_SPACE;
    for (const Case& c : {Case{"quit", quit, true, false}, Case{"escape", escape, false, true},
                          Case{"space", other, false, false}}) {
        SDL_Event e = c.event;
        SDL_PushEvent(&e);
        const auto result = Pump();
        EXPECT_EQ(result.quit, c.quits) << c.name;
        EXPECT_EQ(result.back, c.back) << c.name;
        input_.BeginFrame();
        EXPECT_EQ(input_.GetBackDown(), c.back) << c.name;
        input_.BeginFrame();
        EXPECT_FALSE(input_.GetBackDown()) << c.name << ": the back key lasts one frame";
    }
}

// A quick flick as X delivers it: the button goes down and the pointer
// moves on before the frame reads its input.
TEST_F(SdlEventPumpTest, APressAndAMoveInOneFrameKeepThePressPoint) {
    PushMouse(SDL_MOUSEMOTION, 270, 480);
    Pump();
    input_.BeginFrame();
    PushMouse(SDL_MOUSEBUTTONDOWN, 270, 480);
    PushMouse(SDL_MOUSEMOTION, 270, 450);
    Pump();
    input_.BeginFrame();
    EXPECT_TRUE(input_.GetMouseButtonDown(0));
    EXPECT_EQ(input_.mouseDownPosition(), (engine::Vec2{540, 960}));
    EXPECT_EQ(input_.mousePosition(), (engine::Vec2{540, 1020}));
    EXPECT_FLOAT_EQ(input_.GetAxis("Mouse Y"), 6.0f);
}

// SDL also turns a finger into mouse events; the finger alone drives the
// pointer, once.
TEST_F(SdlEventPumpTest, AFingerIsThePointerOnceWithoutSdlsMouseCopies) {
    PushFinger(SDL_FINGERDOWN, 3, 0.25f, 0.75f);
    PushMouse(SDL_MOUSEBUTTONDOWN, 135, 720, SDL_TOUCH_MOUSEID);
    PushFinger(SDL_FINGERMOTION, 3, 0.25f, 0.5f);
    PushMouse(SDL_MOUSEMOTION, 135, 480, SDL_TOUCH_MOUSEID);
    Pump();
    input_.BeginFrame();
    EXPECT_TRUE(input_.GetMouseButtonDown(0));
    EXPECT_EQ(input_.mouseDownPosition(), (engine::Vec2{270, 480}));
    EXPECT_EQ(input_.mousePosition(), (engine::Vec2{270, 960}));
    ASSERT_EQ(input_.touchCount(), 1);
    EXPECT_EQ(input_.GetTouch(0).pressPosition, (engine::Vec2{270, 480}));

    PushFinger(SDL_FINGERUP, 3, 0.25f, 0.5f);
    PushMouse(SDL_MOUSEBUTTONUP, 135, 480, SDL_TOUCH_MOUSEID);
    Pump();
    input_.BeginFrame();
    EXPECT_TRUE(input_.GetMouseButtonUp(0));
    input_.BeginFrame();
    EXPECT_FALSE(input_.GetMouseButtonDown(0));  // no second press from SDL's copy
    EXPECT_FALSE(input_.GetMouseButton(0));
}

// A window shown again after it was covered asks for its picture again.
TEST_F(SdlEventPumpTest, AnExposedWindowIsReported) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&e);
    EXPECT_TRUE(Pump().exposed);
    EXPECT_FALSE(Pump().exposed);
}

// A paused game's pump keeps what the user does from Dear ImGui, which would
// otherwise act on it in its first frame back (a wheel turn here; a click
// would press a button).
TEST_F(SdlEventPumpTest, APumpWithoutTheGuiLeavesDearImGuiUntold) {
    ImGuiContext* context = ImGui::CreateContext();
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    SDL_PushEvent(&wheel);
    pump_.Pump(input_, 540, 960, 1080, 1920, false);
    EXPECT_EQ(ImGui::GetIO().MouseWheel, 0.0f);
    SDL_PushEvent(&wheel);
    pump_.Pump(input_, 540, 960, 1080, 1920);
    EXPECT_EQ(ImGui::GetIO().MouseWheel, 1.0f);
    ImGui::DestroyContext(context);
}

}  // namespace
