/*
 * Pulls steps from the script's reader one at a time and dispatches each by its action type. Some
 * actions only queue input or a host message; others advance game time themselves. Time advances
 * through Frame() alone, which checks the limits, calls the runFrame callback and updates the
 * frame count and elapsed seconds that waits and limits are measured against. Actions aimed at a
 * ball or button look it up in the live scene first and return a reason text when it is missing,
 * which Run pairs with the script line. Reaching a limit is no error: helpers return early and Run
 * stops reading.
 */
#include "app/ScenarioRunner.h"

#include "app/RunLimits.h"

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/HostMessageRouter.h"
#include "engine/HostText.h"
#include "engine/RectTransform.h"
#include "engine/RenderBackend.h"
#include "engine/Scene.h"

#include <fmt/format.h>

#include <cmath>

namespace app {

namespace {

// Sums of float frame times drift from the decimal seconds a script names;
// anything this close counts as reached.
constexpr double kTimeSlack = 1e-6;

// Gathers the call operators of several lambdas into one object, so std::visit picks the handler
// by overload resolution. An action type that no handler accepts then fails to compile.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

}  // namespace

ScenarioRunner::ScenarioRunner(engine::Engine& engine, ScenarioOptions options)
    : engine_(&engine), options_(std::move(options)) {
    // The default callback holds `this`, so the runner must stay at its address for as long as
    // frames run.
    if (!options_.runFrame) options_.runFrame = [this](float dt) { engine_->Frame(dt); };
}

bool ScenarioRunner::Run(const ScenarioScript& script, ScriptError& error) {
    ScenarioScript::Reader reader = script.Read();
    ScenarioStep step{0, action::Release{}};
    ScriptError unread;
    while (!LimitReached()) {
        if (!reader.Next(step, unread)) {
            // Next leaves the error untouched at the end of the script, so an empty message means
            // a normal end. The local `unread` guarantees that it starts empty, whatever the
            // caller's `error` holds.
            if (unread.message.empty()) break;
            // Checked before the run, so the file changed under it.
            error = std::move(unread);
            return false;
        }
        if (std::string why = Execute(step.action); !why.empty()) {
            error = {step.line, std::move(why)};
            return false;
        }
    }
    // With no limit this loop would have no planned end, hence the guard. With a limit of 100
    // frames and a script that used 40, 60 more run here.
    if (options_.frameLimit || options_.secondsLimit)
        while (Frame()) {
        }
    return true;
}

std::string ScenarioRunner::Execute(const ScenarioAction& action) {
    engine::Input& input = engine_->input();
    return std::visit(
        Overloaded{
            [&](const action::Wait& a) { RunFor(a.seconds); return std::string(); },
            [&](const action::Frames& a) { RunFrames(a.count); return std::string(); },
            [&](const action::Host& a) {
                engine_->host().queue().Post({a.to.value_or(options_.hostReceiver), a.method, a.arg});
                return std::string();
            },
            [&](const action::Press& a) { input.QueueMouseDown(a.at); return std::string(); },
            [&](const action::Move& a) { input.QueueMouseMove(a.at); return std::string(); },
            [&](const action::Release&) { input.QueueMouseUp(); return std::string(); },
            [&](const action::Touch& a) { input.QueueTouch(a.id, a.phase, a.at); return std::string(); },
            [&](const action::Swipe& a) { Gesture(a.from, a.to, a.seconds, 0.0); return std::string(); },
            [&](const action::SwipeBall& a) {
                std::string why;
                auto ball = NewestBallOnScreen(why);
                if (!ball) return why;
                // Zero degrees points along +x and 90 along +y: from (270, 300), a length of 200
                // at 90 degrees ends at about (270, 500).
                const float radians = a.angleDegrees * engine::kPi / 180.0f;
                const engine::Vec2 from = *ball + a.offset;
                const engine::Vec2 to = from + a.length * engine::Vec2{std::cos(radians), std::sin(radians)};
                Gesture(from, to, a.seconds, a.hold);
                return std::string();
            },
            [&](const action::Flick& a) {
                std::string why;
                auto ball = NewestArcadeBallOnScreen(why);
                if (!ball) return why;
                Gesture(*ball, *ball + a.delta, a.seconds, a.hold);
                return std::string();
            },
            [&](const action::Click& a) {
                std::string why;
                auto centre = ButtonCentre(a.object, why);
                if (!centre) return why;
                // The press gets a frame of its own before the release is queued. If the limit
                // already stops that frame, no release is queued.
                input.QueueMouseDown(*centre);
                if (Frame()) {
                    input.QueueMouseUp();
                    Frame();
                }
                return std::string();
            },
            [&](const action::Imgui& a) {
                if (options_.pressImguiButton) options_.pressImguiButton(a.label);
                return std::string();
            },
            [&](const action::DeviceClock& a) { engine_->clock().Jump(a.seconds); return std::string(); },
            [&](const action::Screenshot& a) {
                // Without drawing or a renderer the line does nothing and still succeeds, so the
                // same script can run undrawn.
                if (options_.drawing && engine_->renderer()) engine_->renderer()->Screenshot(a.file);
                return std::string();
            },
        },
        action);
}

// Runs one press frame, the hold frames, the move frames and one release frame. At 60 frames per
// second, 0.1 s of hold and 0.25 s of movement make 1 + 6 + 15 + 1 = 23 frames. A limit reached
// midway ends the gesture with the button still down.
void ScenarioRunner::Gesture(engine::Vec2 from, engine::Vec2 to, double seconds, double hold) {
    engine::Input& input = engine_->input();
    input.QueueMouseDown(from);
    if (!Frame()) return;
    for (long i = 0, n = FramesFor(hold); i < n; ++i)
        if (!Frame()) return;
    // At least one step, so a zero duration still moves to the end point and the division below is
    // never by zero.
    const long steps = std::max(1L, FramesFor(seconds));
    for (long k = 1; k <= steps; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(steps);
        input.QueueMouseMove(from + (to - from) * t);
        if (!Frame()) return;
    }
    input.QueueMouseUp();
    Frame();
}

bool ScenarioRunner::Frame() {
    if (LimitReached()) return false;
    // Read once before the frame, so the time added to `elapsed_` is what the frame was given even
    // if the game changes its rate during it.
    const float dt = engine_->FixedFrameTime();
    options_.runFrame(dt);
    ++frames_;
    elapsed_ += dt;
    return true;
}

void ScenarioRunner::RunFrames(long count) {
    for (long i = 0; i < count; ++i)
        if (!Frame()) return;
}

void ScenarioRunner::RunFor(double seconds) {
    // Whole frames run until the deadline is met: at 0.02 s a frame, a wait of 0.05 s takes three
    // frames and ends at 0.06.
    const double until = elapsed_ + seconds;
    while (elapsed_ + kTimeSlack < until)
        if (!Frame()) return;
}

long ScenarioRunner::FramesFor(double seconds) const {
    // Lines are range-checked, but a game may ask for a tiny frame rate: saturate.
    const double frames = std::ceil(seconds / engine_->FixedFrameTime() - kTimeSlack);
    // Written as a negation so that NaN also gives 0.
    if (!(frames > 0)) return 0;
    return frames >= static_cast<double>(RunLimits::kMaxFrames) ? RunLimits::kMaxFrames : static_cast<long>(frames);
}

bool ScenarioRunner::LimitReached() const {
    if (engine_->trace().failed()) return true;  // the runner reports it and ends the run
    if (options_.frameLimit && frames_ >= *options_.frameLimit) return true;
    return options_.secondsLimit && elapsed_ + kTimeSlack >= *options_.secondsLimit;
}

std::optional<engine::Vec2> ScenarioRunner::NewestBallOnScreen(std::string& why) const {
    engine::Scene& scene = engine_->scene();
    const engine::GameObject* ball = nullptr;
    // The last match wins, so "newest" relies on the scene listing objects in creation order.
    for (const auto& o : scene.objects())
        if (o->CompareTag("Ball") && o->activeInHierarchy()) ball = o.get();
    if (!ball) {
        why = "swipe_ball: no active object tagged \"Ball\"";
        return std::nullopt;
    }
    const engine::Camera* camera = engine::Camera::main(scene);
    if (!camera) {
        why = "swipe_ball: the scene has no active camera";
        return std::nullopt;
    }
    const engine::Vec3 p = camera->WorldToScreenPoint(ball->transform().position());
    return engine::Vec2{p.x, p.y};
}

std::optional<engine::Vec2> ScenarioRunner::NewestArcadeBallOnScreen(std::string& why) const {
    engine::Scene& scene = engine_->scene();
    const engine::GameObject* named = nullptr;
    const engine::GameObject* tagged = nullptr;
    for (const auto& o : scene.objects()) {
        // An object marked for destruction can still be in the list and must not be picked.
        if (!o->activeInHierarchy() || o->destroyPending()) continue;
        if (o->name() == "BasketBall") named = o.get();
        if (o->CompareTag("Ball")) tagged = o.get();
    }
    // The name outranks the tag, even when the tagged object comes later in the list.
    const engine::GameObject* ball = named ? named : tagged;
    if (!ball) {
        why = "flick: no active object named \"BasketBall\" or tagged \"Ball\"";
        return std::nullopt;
    }
    const engine::Camera* camera = engine::Camera::main(scene);
    if (!camera) {
        why = "flick: the scene has no active camera";
        return std::nullopt;
    }
    const engine::Vec3 p = camera->WorldToScreenPoint(ball->transform().position());
    return engine::Vec2{p.x, p.y};
}

std::optional<engine::Vec2> ScenarioRunner::ButtonCentre(const std::string& name, std::string& why) const {
    engine::GameObject* object = engine_->scene().Find(name);
    if (!object) {
        why = fmt::format("click: no active object named \"{}\"", engine::HostText::Printable(name, 60));
        return std::nullopt;
    }
    auto* rect = object->GetComponent<engine::RectTransform>();
    if (!rect || !object->GetComponent<engine::Button>()) {
        why = fmt::format("click: \"{}\" is not a button", engine::HostText::Printable(name, 60));
        return std::nullopt;
    }
    return rect->ScreenRect().center();
}

}  // namespace app
