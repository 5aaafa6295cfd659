// The three registration forms of scene-wide singletons.
#include "support/EngineFixture.h"

#include "engine/Component.h"
#include "engine/SingletonSlot.h"

namespace {

// Awake keeps what RegisterUnique returned, so a test can read from the component itself whether
// the slot took it or refused it.
class UniqueManager : public engine::Behaviour<UniqueManager> {
public:
    static UniqueManager* Instance() { return slot_.get(); }
    static inline engine::SingletonSlot<UniqueManager> slot_;
    // Also false until Awake has run, so a test reads it only once make has returned.
    bool registered = false;

protected:
    void Awake() override { registered = slot_.RegisterUnique(this); }
};

class ReplacedManager : public engine::Behaviour<ReplacedManager> {
public:
    static ReplacedManager* Instance() { return slot_.get(); }
    static inline engine::SingletonSlot<ReplacedManager> slot_;

protected:
    void Awake() override { slot_.Replace(this); }
};

class LastManager : public engine::Behaviour<LastManager> {
public:
    static LastManager* Instance() { return slot_.get(); }
    static inline engine::SingletonSlot<LastManager> slot_;

protected:
    void Awake() override { slot_.KeepLast(this); }
};

// Each test's engine has slots of its own: nothing to clear between tests.
class SingletonTest : public EngineFixture {};

TEST_F(SingletonTest, RegisterUniqueKeepsTheFirstAndDestroysTheNewcomersObject) {
    auto [first, a] = make<UniqueManager>("first");
    auto [second, b] = make<UniqueManager>("second");
    // The handle is taken while the second object still exists. After the step below, the plain
    // reference may no longer be used, and only the handle can tell that the object is gone.
    engine::Handle<engine::GameObject> secondHandle(&second);
    EXPECT_TRUE(a.registered);
    EXPECT_FALSE(b.registered);
    EXPECT_EQ(UniqueManager::Instance(), &a);
    step();
    EXPECT_FALSE(secondHandle);
    EXPECT_TRUE(engine::Handle<engine::GameObject>(&first));
}

TEST_F(SingletonTest, RegisterUniqueTakesOverOnceTheFirstIsGone) {
    auto [first, a] = make<UniqueManager>("first");
    (void)a;
    scene().Destroy(&first);
    // Destroy alone does not finish the job. The frame has to run before the slot is expected to
    // read empty.
    step();
    EXPECT_EQ(UniqueManager::Instance(), nullptr) << "the slot reads empty once its object is gone";
    auto [second, b] = make<UniqueManager>("second");
    (void)second;
    EXPECT_TRUE(b.registered);
    EXPECT_EQ(UniqueManager::Instance(), &b);
}

TEST_F(SingletonTest, RegisterUniqueLetsANewcomerInWhenTheFirstIsBeingDestroyed) {
    auto [first, a] = make<UniqueManager>("first");
    (void)a;
    scene().Destroy(&first);  // a scene change tearing the old one down this frame
    // No step runs between Destroy and this registration, so the newcomer meets a slot whose
    // holder is condemned but not yet removed, and it must still be accepted.
    auto [second, b] = make<UniqueManager>("second");
    (void)second;
    EXPECT_TRUE(b.registered);
    // The first object's removal completes in this frame and must not empty the slot, which by now
    // belongs to the second.
    step();
    EXPECT_EQ(UniqueManager::Instance(), &b);
}

TEST_F(SingletonTest, ReplaceAndKeepLastTakeTheNewestAndDestroyNothing) {
    auto [o1, r1] = make<ReplacedManager>("r1");
    auto [o2, r2] = make<ReplacedManager>("r2");
    auto [o3, l1] = make<LastManager>("l1");
    auto [o4, l2] = make<LastManager>("l2");
    (void)r1;
    (void)l1;
    // The frame gives any pending destruction the chance to happen, so the handles below would
    // show an object that had been condemned by a later registration.
    step();
    EXPECT_EQ(ReplacedManager::Instance(), &r2);
    EXPECT_EQ(LastManager::Instance(), &l2);
    for (auto* o : {&o1, &o2, &o3, &o4}) EXPECT_TRUE(engine::Handle<engine::GameObject>(o));
}

}  // namespace
