// Deferred routines: waits against the game clock, ending with their object.
#include "support/EngineFixture.h"

#include "engine/Component.h"
#include "engine/Routine.h"

#include <functional>
#include <memory>

namespace {

// Sets a flag when the coroutine frame holding it is freed.
struct FrameGuard {
    // Written by the destructor, so the flag must outlive the coroutine frame that holds the
    // guard.
    bool* freed;
    explicit FrameGuard(bool* f) : freed(f) {}
    ~FrameGuard() { *freed = true; }
};

class Runner : public engine::Behaviour<Runner> {
public:
    // Negative means not resumed yet; the tests wait on that sign, so a routine must store the
    // game clock here only after its wait.
    double resumedAt = -1;
    int steps = 0;
    bool freed = false;

    // The guard is a local of the coroutine, so it lives in the frame: freed turns true both when
    // the body runs to its end and when a suspended frame is destroyed.
    engine::Routine After(float seconds) {
        FrameGuard guard(&freed);
        co_await engine::WaitSeconds(seconds);
        resumedAt = ctx().time().time;
        ++steps;
    }
    // Has no end of its own, so freed can only turn true when something stops the routine and its
    // frame is destroyed.
    engine::Routine EveryFrame() {
        FrameGuard guard(&freed);
        for (;;) {
            co_await engine::NextFrame{};
            ++steps;
        }
    }
    engine::Routine Until(std::function<bool()> pred) {
        co_await engine::WaitUntil(std::move(pred));
        resumedAt = ctx().time().time;
    }
    // Takes a pointer because the id is known only once StartRoutine has returned, while the body
    // already runs up to its first wait inside that call. Reading *self after NextFrame gives the
    // caller time to store the id; read earlier, it would still be 0.
    engine::Routine StopSelfThenWait(engine::RoutineId* self) {
        FrameGuard guard(&freed);
        co_await engine::NextFrame{};
        StopRoutine(*self);
        ++steps;  // the current step runs to its end
        co_await engine::NextFrame{};
        ++steps;  // never reached
    }
    // Ends its own routine indirectly, through the object's active state. The first ++steps runs
    // after the deactivation and is expected to count; the second sits behind another wait and is
    // not.
    engine::Routine DeactivateOwnObject() {
        FrameGuard guard(&freed);
        co_await engine::NextFrame{};
        gameObject().SetActive(false);
        ++steps;
        co_await engine::NextFrame{};
        ++steps;
    }
    // The co_return is what makes this a coroutine, as there is no wait in the body.
    engine::Routine Immediate() {
        ++steps;
        co_return;
    }
};

class RoutineTest : public EngineFixture {
protected:
    // Calls make each time, so a test calls this once and keeps the reference.
    Runner& runner() {
        auto [o, r] = make<Runner>("runner");
        (void)o;
        return r;
    }
};

struct WaitCase {
    float frameTime;
    float wait;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << "frame time " << c.frameTime << ", wait " << c.wait; }

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

// EnableBall(1.0) started at t resumes in the first frame whose clock is >= t + 1.0,
// even where float frame times sum to a hair under it.
TEST_P(RoutineWaitTest, ResumesInTheFirstFrameWhoseClockReachesTheEnd) {
    const WaitCase c = GetParam();
    Runner& r = runner();
    // Starts the wait from a clock that is already a sum of frame times, so rounding from earlier
    // frames is part of the test.
    steps(3, c.frameTime);
    const double started = now();
    r.StartRoutine(r.After(c.wait));
    double previous = now();
    while (r.resumedAt < 0) {
        // Bounds the loop: a routine that is not resumed within a second after its due time fails
        // the test instead of hanging it.
        ASSERT_LT(now(), started + c.wait + 1.0) << "never resumed";
        previous = now();
        step(c.frameTime);
    }
    // Together the two checks pin down one frame. With a frame time of 0.1 and a wait of 0.3, the
    // start is at about 0.3 and the end at about 0.6: the frame at 0.6 must resume it, and the one
    // before, at 0.5, must still lie short of the end. The 1e-6 absorbs rounding of the summed
    // frame times.
    EXPECT_GE(r.resumedAt + 1e-6, started + c.wait);
    EXPECT_LT(previous + 1e-6, started + c.wait) << "resumed a frame late";
    EXPECT_TRUE(r.freed);
    EXPECT_EQ(scene().routines().Count(), 0u);
}

// The waits are whole numbers of frames, 30, 60, 50, 3 and 15, so the end falls right on a frame
// boundary, where a rounding error would cost a frame.
INSTANTIATE_TEST_SUITE_P(FrameRates, RoutineWaitTest,
                         ::testing::Values(WaitCase{1.0f / 30, 1.0f}, WaitCase{1.0f / 60, 1.0f},
                                           WaitCase{0.02f, 1.0f}, WaitCase{0.1f, 0.3f},
                                           WaitCase{1.0f / 30, 0.5f}));

TEST_F(RoutineTest, ZeroSecondsWaitsOneFrame) {
    Runner& r = runner();
    r.StartRoutine(r.After(0.0f));
    // Even a wait of zero suspends: StartRoutine returns with the body still before its resumedAt
    // line.
    EXPECT_LT(r.resumedAt, 0);
    step();
    EXPECT_EQ(r.resumedAt, now());
}

TEST_F(RoutineTest, NextFrameStartedInUpdateResumesInTheFollowingFrame) {
    struct Starter : engine::Behaviour<Starter> {
        Runner* runner = nullptr;
        void Update() override {
            // Clearing the pointer afterwards makes this a single start; otherwise each later
            // frame would add another routine and the step counts would grow faster than one per
            // frame.
            if (runner) runner->StartRoutine(runner->EveryFrame());
            runner = nullptr;
        }
    };
    Runner& r = runner();
    auto [so, starter] = make<Starter>("starter");
    (void)so;
    step();
    starter.runner = &r;
    step();
    // The routine was started during this frame's Update, and its NextFrame must not be satisfied
    // by the same frame.
    EXPECT_EQ(r.steps, 0);
    step();
    EXPECT_EQ(r.steps, 1);
    steps(3);
    EXPECT_EQ(r.steps, 4);
}

TEST_F(RoutineTest, WaitUntilResumesTheFrameThePredicateHolds) {
    Runner& r = runner();
    bool open = false;
    // The predicate captures open by reference, so the test can change the outcome between frames
    // without touching the routine.
    r.StartRoutine(r.Until([&] { return open; }));
    steps(3);
    EXPECT_LT(r.resumedAt, 0);
    open = true;
    step();
    EXPECT_EQ(r.resumedAt, now());
}

TEST_F(RoutineTest, RoutineThatNeverWaitsReturnsNoId) {
    Runner& r = runner();
    // The body runs to its end inside StartRoutine, so there is nothing left to wait for or to
    // stop, and the id is 0. A caller cannot tell this apart from a refused start by the id alone.
    EXPECT_EQ(r.StartRoutine(r.Immediate()), 0u);
    EXPECT_EQ(r.steps, 1);
    EXPECT_EQ(scene().routines().Count(), 0u);
}

// How an owner can stop: which ones end its routines and free their frames.
struct EndCase {
    const char* name;
    // Receives the scene too, because one case has to create a parent object.
    std::function<void(engine::Scene&, Runner&)> act;
    bool ends;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class RoutineEndTest : public RoutineTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RoutineEndTest, OwnerStateDecidesWhetherRoutinesGoOn) {
    const EndCase& c = GetParam();
    Runner& r = runner();
    r.StartRoutine(r.EveryFrame());
    step();
    ASSERT_EQ(r.steps, 1);
    c.act(scene(), r);
    step();  // destruction lands at the end of this frame
    // The baseline is taken after the frame in which the owner changed, so that whatever that
    // frame still ran is left out. A routine that goes on must then add exactly 2 in the two
    // frames below.
    const int stepsThen = r.steps;
    steps(2);
    if (c.ends) {
        EXPECT_TRUE(r.freed);
        EXPECT_EQ(scene().routines().Count(), 0u);
    } else {
        EXPECT_FALSE(r.freed);
        EXPECT_EQ(r.steps, stepsThen + 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Owners, RoutineEndTest,
    ::testing::Values(
        EndCase{"DisableComponent", [](engine::Scene&, Runner& r) { r.SetEnabled(false); }, false},
        EndCase{"DeactivateObject", [](engine::Scene&, Runner& r) { r.gameObject().SetActive(false); }, true},
        EndCase{"DeactivateParent",
                [](engine::Scene& s, Runner& r) {
                    // The runner's own active flag is left alone here; its routines end because an
                    // ancestor is inactive.
                    auto& p = s.CreateObject("parent");
                    r.gameObject().SetParent(&p);
                    p.SetActive(false);
                },
                true},
        EndCase{"StopAll", [](engine::Scene&, Runner& r) { r.StopAllRoutines(); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Lives outside any component, so its flag can be read after the owner is gone.
engine::Routine Forever(bool* freed, int* steps) {
    FrameGuard guard(freed);
    for (;;) {
        co_await engine::NextFrame{};
        ++*steps;
    }
}

TEST_F(RoutineTest, DestroyingTheObjectFreesItsRoutinesAtTheEndOfTheFrame) {
    bool freed = false;
    int stepsRun = 0;
    Runner& r = runner();
    // The coroutine is not a member of Runner; it belongs to r because StartRoutine is called on
    // r.
    r.StartRoutine(Forever(&freed, &stepsRun));
    step();
    scene().Destroy(&r.gameObject());
    // Destroy only marks the object, so the frame must still exist until the next step has
    // finished.
    EXPECT_FALSE(freed);
    step();
    EXPECT_TRUE(freed);
    EXPECT_EQ(scene().routines().Count(), 0u);
    // The frame of the destruction may still have run a step, so the count is compared from here
    // on.
    const int stepsThen = stepsRun;
    steps(2);
    EXPECT_EQ(stepsRun, stepsThen);
}

TEST_F(RoutineTest, StoppingItselfFinishesTheStepThenFreesTheFrame) {
    Runner& r = runner();
    engine::RoutineId id = 0;
    // The address of id goes in before id has its value; this works because the body reads it only
    // after its first wait.
    id = r.StartRoutine(r.StopSelfThenWait(&id));
    ASSERT_NE(id, 0u);
    // The first frame resumes the body, which stops itself and still counts 1. The other two give
    // a wrongly kept routine the chance to count 2.
    steps(3);
    EXPECT_EQ(r.steps, 1);
    EXPECT_TRUE(r.freed);
    EXPECT_EQ(scene().routines().Count(), 0u);
}

TEST_F(RoutineTest, DeactivatingItsOwnObjectFromInsideIsSafe) {
    Runner& r = runner();
    r.StartRoutine(r.DeactivateOwnObject());
    // Freeing the frame while its body is still running would be fatal, so it has to wait until
    // the body suspends again; steps == 1 and freed together show that order.
    steps(3);
    EXPECT_EQ(r.steps, 1);
    EXPECT_TRUE(r.freed);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedAndLogged) {
    Runner& r = runner();
    r.gameObject().SetActive(false);
    // An id of 0 and an unchanged count mean the routine was not taken on; the single log line is
    // how the refusal is reported.
    EXPECT_EQ(r.StartRoutine(r.EveryFrame()), 0u);
    EXPECT_EQ(scene().routines().Count(), 0u);
    ASSERT_EQ(logLines().size(), 1u);
}

TEST_F(RoutineTest, StopOneLeavesTheOthers) {
    Runner& r = runner();
    const auto first = r.StartRoutine(r.EveryFrame());
    r.StartRoutine(r.After(10.0f));
    r.StopRoutine(first);
    // What is left is the ten-second wait, which has not been given a frame to run in.
    EXPECT_EQ(scene().routines().CountFor(&r), 1u);
}

}  // namespace
