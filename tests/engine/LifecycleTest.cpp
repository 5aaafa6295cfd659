// Lifecycle order of components as the main loop drives them.
#include "support/EngineFixture.h"

#include "engine/Component.h"

#include <string>
#include <vector>

namespace {

// Records every lifecycle call as "<name>.<event>" into a shared journal.
struct Journal {
    std::vector<std::string> lines;
    // Matches whole lines; each comparison adds 0 or 1 to the total.
    int count(const std::string& line) const {
        int n = 0;
        for (auto& l : lines) n += l == line;
        return n;
    }
    bool has(const std::string& line) const { return count(line) > 0; }
};

// Component that writes each lifecycle callback to the journal under its own label, so tests can
// compare order and counts across objects.
class Probe : public engine::Behaviour<Probe> {
public:
    Journal* journal = nullptr;
    std::string label = "p";
    // The journal is null until a test sets it; a callback before that is dropped without a
    // record.
    void note(const char* what) { if (journal) journal->lines.push_back(label + "." + what); }

protected:
    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void Start() override { note("Start"); }
    void FixedUpdate() override { note("FixedUpdate"); }
    void Update() override { note("Update"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }
};

// The probes made through this fixture share one journal, which puts the calls of different
// objects in a single sequence.
class LifecycleTest : public EngineFixture {
protected:
    Probe& probe(const std::string& name, engine::GameObject* parent = nullptr) {
        auto& o = scene().CreateObject(name, parent);
        auto& p = o.AddComponent<Probe>();
        // Setting these after AddComponent is early enough because Awake has not run yet. If
        // AddComponent called Awake itself, that line would be missing from the journal.
        p.journal = &journal;
        p.label = name;
        return p;
    }
    Journal journal;
};

TEST_F(LifecycleTest, FirstFrameRunsAwakeEnableStartThenTicksInOrder) {
    probe("a");
    EXPECT_TRUE(journal.lines.empty()) << "Awake waits for FlushAwake";
    step();
    const std::vector<std::string> expected{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update"};
    EXPECT_EQ(journal.lines, expected);
    // The second frame must tick the probe again without repeating Awake or Start.
    step();
    EXPECT_EQ(journal.count("a.Start"), 1);
    EXPECT_EQ(journal.count("a.Awake"), 1);
}

TEST_F(LifecycleTest, PhysicsTicksFollowTheFixedStepAndReadItAsDeltaTime) {
    // Reads the same deltaTime field in both callbacks: it holds the fixed step during FixedUpdate
    // and the frame's length during Update.
    struct StepReader : engine::Behaviour<StepReader> {
        std::vector<float> fixedDeltas;
        float frameDelta = 0;
        void FixedUpdate() override { fixedDeltas.push_back(ctx().time().deltaTime); }
        void Update() override { frameDelta = ctx().time().deltaTime; }
    };
    auto [obj, reader] = make<StepReader>("reader");
    (void)obj;
    // Time left over from a frame has to carry into the next. Each 0.05 s frame holds two whole
    // steps, so dropping the remainder would give 6 ticks instead of 7.
    steps(3, 0.05f);  // 0.15 s of frames = 7 ticks of 0.02 s
    ASSERT_EQ(reader.fixedDeltas.size(), 7u);
    for (float d : reader.fixedDeltas) EXPECT_EQ(d, engine::Time::kFixedStep);
    EXPECT_EQ(reader.frameDelta, 0.05f);
}

TEST_F(LifecycleTest, FrameTimeIsCappedSoAStallDoesNotReplayBurstsOfPhysics) {
    int ticks = 0;
    // A local struct cannot use the test's local variables, so the count is reached through a
    // pointer. It must be set before the first step, because FixedUpdate does not check it for
    // null.
    struct Counter : engine::Behaviour<Counter> {
        int* ticks = nullptr;
        void FixedUpdate() override { ++*ticks; }
    };
    auto [obj, counter] = make<Counter>("c");
    (void)obj;
    counter.ticks = &ticks;
    step(5.0f);
    EXPECT_EQ(ticks, 12);  // the 0.25 s cap holds twelve whole 0.02 s steps
    // Game time also advances by the capped amount, so the rest of the 5 s stall is lost, not
    // caught up later.
    EXPECT_FLOAT_EQ(static_cast<float>(now()), engine::Time::kMaxFrameTime);
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivationAndTogglesEnableDisable) {
    auto& p = probe("a");
    // Switched off before the first flush, so the step below must not wake the object.
    p.gameObject().SetActive(false);
    step();
    EXPECT_TRUE(journal.lines.empty());
    // Activation runs Awake and OnEnable inside the call, before any step. Start still waits for
    // the next frame.
    p.gameObject().SetActive(true);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    step();
    p.gameObject().SetActive(false);
    p.gameObject().SetActive(true);
    step();
    EXPECT_EQ(journal.count("a.Awake"), 1);
    EXPECT_EQ(journal.count("a.Start"), 1);
    EXPECT_EQ(journal.count("a.OnDisable"), 1);
    // One enable comes from the first activation and one from the off and on toggle, which does
    // not run Awake or Start again.
    EXPECT_EQ(journal.count("a.OnEnable"), 2);
}

TEST_F(LifecycleTest, DeactivatingAParentStopsTicksBelowIt) {
    auto& parent = probe("parent");
    probe("child", &parent.gameObject());
    step();
    parent.gameObject().SetActive(false);
    // Drops the lines written up to and during deactivation, so whatever appears next would come
    // from the two steps.
    journal.lines.clear();
    steps(2);
    EXPECT_TRUE(journal.lines.empty());
    parent.gameObject().SetActive(true);
    step();
    // The child's own active state was not touched; its callbacks follow the parent's.
    EXPECT_TRUE(journal.has("child.OnEnable"));
    EXPECT_TRUE(journal.has("child.Update"));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoTicksAndStartWaitsForEnable) {
    auto& p = probe("a");
    // Disabling the component differs from deactivating its object: Awake still runs, while
    // OnEnable and Start are held back until it is enabled.
    p.SetEnabled(false);
    step();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.Awake"}));
    p.SetEnabled(true);
    step();
    EXPECT_EQ(journal.count("a.Start"), 1);
    EXPECT_TRUE(journal.has("a.Update"));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameWithChildren) {
    // Destroys its victim in Update, then builds a new handle at once to see whether the object
    // still resolves. Clearing the pointer keeps later updates from destroying it again.
    struct Killer : engine::Behaviour<Killer> {
        engine::GameObject* victim = nullptr;
        bool victimValidInUpdate = false;
        void Update() override {
            if (!victim) return;
            scene().Destroy(victim);
            victimValidInUpdate = engine::Handle<engine::GameObject>(victim).get() != nullptr;
            victim = nullptr;
        }
    };
    auto& parent = probe("parent");
    auto& child = probe("child", &parent.gameObject());
    // These handles are taken while both objects live and must turn empty once they are gone.
    engine::Handle<engine::GameObject> parentHandle(&parent.gameObject());
    engine::Handle<Probe> childHandle(&child);
    step();
    auto [ko, killer] = make<Killer>("killer");
    (void)ko;
    step();  // killer starts this frame; destroys in its first Update
    journal.lines.clear();
    // The victim is set after the killer has already run a frame, so the destruction falls in the
    // next step and its callbacks are the ones recorded after the clear.
    killer.victim = &parent.gameObject();
    step();
    EXPECT_TRUE(killer.victimValidInUpdate);
    EXPECT_TRUE(journal.has("parent.OnDestroy"));
    EXPECT_TRUE(journal.has("child.OnDestroy"));
    EXPECT_TRUE(journal.has("child.OnDisable"));
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(scene().Find("child"), nullptr);
    const auto destroys = traceEvents("destroy");
    // The child is removed as part of its parent and adds no destroy event of its own.
    ASSERT_EQ(destroys.size(), 1u);
    EXPECT_EQ(destroys[0]["object"], "parent");
}

TEST_F(LifecycleTest, ObjectDestroyedEarlierInAPhaseIsNotTickedLaterInIt) {
    // The victim pointer stays set after the destroy, so no further step may follow the one that
    // kills.
    struct Killer : engine::Behaviour<Killer> {
        engine::GameObject* victim = nullptr;
        void Update() override { if (victim) scene().Destroy(victim); }
    };
    // Created before the probe so that its Update comes first; the test depends on this order.
    auto [ko, killer] = make<Killer>("killer");
    (void)ko;
    auto& later = probe("later");
    step();
    killer.victim = &later.gameObject();
    journal.lines.clear();
    step();
    EXPECT_FALSE(journal.has("later.Update"));
    EXPECT_TRUE(journal.has("later.OnDestroy"));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    auto& p = probe("a");
    step();
    scene().Destroy(&p.gameObject(), 1.0f);
    const double due = now() + 1.0;
    engine::Handle<engine::GameObject> h(&p.gameObject());
    // The handle ends the loop: it turns empty in the step that removes the object.
    while (h) {
        step();
        if (h) {
            // While the object is alive its time must not have come. The 1e-6 absorbs rounding in
            // the summed frame times.
            EXPECT_LT(now() + 1e-6, due);
        }
    }
    EXPECT_GE(now() + 1e-6, due);
    // Removal may lag the due time by less than one frame.
    EXPECT_LT(now(), due + kFrame);
    EXPECT_EQ(journal.count("a.OnDestroy"), 1);
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsBeforeItsFirstTick) {
    // Creates one probe from inside an update. The flag limits it to one, and the journal is set
    // before the newcomer's Awake, which waits for the next frame.
    struct Spawner : engine::Behaviour<Spawner> {
        Journal* journal = nullptr;
        bool spawned = false;
        void Update() override {
            if (spawned) return;
            spawned = true;
            auto& o = scene().CreateObject("spawned");
            auto& p = o.AddComponent<Probe>();
            p.journal = journal;
            p.label = "spawned";
        }
    };
    auto [so, spawner] = make<Spawner>("spawner");
    (void)so;
    spawner.journal = &journal;
    step();
    EXPECT_TRUE(journal.lines.empty()) << "a newcomer is not ticked in the phase that made it";
    step();
    // At least five, not exactly five, since a frame may hold more than one physics tick; that is
    // why the last line is checked through back().
    ASSERT_GE(journal.lines.size(), 5u);
    const std::vector<std::string> firstThree(journal.lines.begin(), journal.lines.begin() + 3);
    EXPECT_EQ(firstThree, (std::vector<std::string>{"spawned.Awake", "spawned.OnEnable", "spawned.Start"}));
    EXPECT_EQ(journal.lines[3], "spawned.FixedUpdate");
    EXPECT_EQ(journal.lines.back(), "spawned.Update");
}

TEST_F(LifecycleTest, DestroyFromOnDestroyLandsInTheSamePassAndSpawnsSurvive) {
    // Changes the scene from inside OnDestroy, while the destroy pass is running: it can request
    // another destruction and create a new object.
    struct Chain : engine::Behaviour<Chain> {
        engine::GameObject* next = nullptr;
        const engine::GameObject* spawnFrom = nullptr;
        void OnDestroy() override {
            if (next) scene().Destroy(next);
            if (spawnFrom) scene().Instantiate(*spawnFrom);
        }
    };
    auto& tmpl = scene().CreateTemplate("Effect");
    auto [first, a] = make<Chain>("first");
    auto [second, b] = make<Chain>("second");
    (void)b;
    a.next = &second;
    a.spawnFrom = &tmpl;
    engine::Handle<engine::GameObject> secondHandle(&second);
    step();
    scene().Destroy(&first);
    // A single step has to remove both objects. If the nested request waited for the next pass,
    // the second handle would still be valid below.
    step();
    EXPECT_FALSE(secondHandle);
    EXPECT_NE(scene().Find("Effect"), nullptr);
    // Each object had its own Destroy call, so each leaves an event.
    EXPECT_EQ(traceEvents("destroy").size(), 2u);
}

TEST_F(LifecycleTest, SetActiveTracesOnlyChanges) {
    auto& p = probe("lamp");
    step();
    // Three calls but one real change: the object is already active at the first and already
    // inactive at the third.
    p.gameObject().SetActive(true);
    p.gameObject().SetActive(false);
    p.gameObject().SetActive(false);
    const auto ev = traceEvents("active");
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0]["object"], "lamp");
    EXPECT_EQ(ev[0]["value"], false);
}

}  // namespace
