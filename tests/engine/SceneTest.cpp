// The scene model: templates and copies, finding, keeping across scenes.
#include "support/EngineFixture.h"

#include "engine/CloneMap.h"
#include "engine/Component.h"

namespace {

// Points at a child of its own template; the copy must point at its own child.
class Launcher : public engine::Behaviour<Launcher> {
public:
    engine::GameObject* effect = nullptr;   // inside the template
    engine::GameObject* target = nullptr;   // outside it
    int awakes = 0;
    int updates = 0;
    bool effectWasMappedAtAwake = false;
    // The map translates pointers into the template to their counterparts in the copy and hands
    // back outside pointers as they are, so both fields can go through it without asking which
    // kind they hold. A new reference field needs its own line here, or the copy keeps pointing
    // into the template.
    void RemapReferences(const engine::CloneMap& map) override {
        effect = map.Map(effect);
        target = map.Map(target);
    }

protected:
    void Awake() override {
        ++awakes;
        // Compares with the effect's parent because an unmapped pointer would still be non-null:
        // it would name the template's child, whose parent is the template and not this object.
        // The flag thus records that remapping came before Awake.
        effectWasMappedAtAwake = effect && effect->parent() == &gameObject();
    }
    void Update() override { ++updates; }
};

class SceneTest : public EngineFixture {};

TEST_F(SceneTest, InstantiateCopiesTheTreeRemapsReferencesAndAwakesAtOnce) {
    auto& target = scene().CreateObject("Hoop");
    auto& tmpl = scene().CreateTemplate("Ball");
    tmpl.SetTag("Ball");
    tmpl.transform().SetLocalScale({2, 2, 2});
    // Created with the template as parent, the child becomes part of the template too, which keeps
    // it out of the running scene.
    auto& fx = scene().CreateObject("Sparks", &tmpl);
    EXPECT_TRUE(fx.isTemplate());
    auto& launcher = tmpl.AddComponent<Launcher>();
    launcher.effect = &fx;
    launcher.target = &target;
    // Gives the template a frame in which it could wrongly be awoken or updated.
    step();
    EXPECT_EQ(launcher.awakes, 0) << "a template is never awoken";
    EXPECT_EQ(launcher.updates, 0) << "a template is never ticked";

    auto& copy = scene().Instantiate(tmpl, engine::Vec3{1, 2, 3}, engine::Quat{1, 0, 0, 0});
    auto* copied = copy.GetComponent<Launcher>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, &launcher);
    // No step lies between Instantiate and this check, so Awake must have run inside the call.
    EXPECT_EQ(copied->awakes, 1);
    EXPECT_TRUE(copied->effectWasMappedAtAwake);
    ASSERT_EQ(copy.childCount(), 1u);
    EXPECT_EQ(copied->effect, copy.child(0));
    EXPECT_EQ(copied->target, &target);
    EXPECT_EQ(copy.tag(), "Ball");
    EXPECT_FALSE(copy.isTemplate());
    EXPECT_EQ(copy.transform().localScale(), (engine::Vec3{2, 2, 2}));

    // One event is expected for the whole copy, although it also made a child, and it carries the
    // position passed to Instantiate.
    const auto creates = traceEvents("create");
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(creates[0]["object"], "Ball");
    EXPECT_EQ(creates[0]["pos"], nlohmann::json::array({1.0, 2.0, 3.0}));
    step();
    EXPECT_EQ(copied->updates, 1);
    EXPECT_EQ(launcher.updates, 0);
}

TEST_F(SceneTest, InstantiateUnderAParentUsesItsSpace) {
    auto& parent = scene().CreateObject("Rack");
    parent.transform().SetPosition({10, 0, 0});
    auto& tmpl = scene().CreateTemplate("Ball");
    auto& copy = scene().Instantiate(tmpl, engine::Vec3{1, 0, 0}, engine::Quat{1, 0, 0, 0}, &parent);
    EXPECT_EQ(copy.parent(), &parent);
    // The position passed in is a world position even with a parent: 1 - 10 = -9 in the parent's
    // space, which puts the copy back at world x = 1.
    EXPECT_EQ(copy.transform().localPosition(), (engine::Vec3{-9, 0, 0}));
    EXPECT_EQ(copy.transform().position(), (engine::Vec3{1, 0, 0}));
}

TEST_F(SceneTest, InactiveTemplateGivesAnInactiveCopyAwokenOnActivation) {
    auto& tmpl = scene().CreateTemplate("Popup");
    // The copy takes over the inactive flag, and that holds back its Awake until SetActive(true),
    // which then runs it without a step.
    tmpl.SetActive(false);
    tmpl.AddComponent<Launcher>();
    auto& copy = scene().Instantiate(tmpl);
    auto* l = copy.GetComponent<Launcher>();
    EXPECT_EQ(l->awakes, 0);
    copy.SetActive(true);
    EXPECT_EQ(l->awakes, 1);
}

TEST_F(SceneTest, FindSeesActiveLiveObjectsOnly) {
    scene().CreateTemplate("Ghost");
    auto& hidden = scene().CreateObject("Hidden");
    hidden.SetActive(false);
    auto& parent = scene().CreateObject("Parent");
    auto& child = scene().CreateObject("Child", &parent);
    EXPECT_EQ(scene().Find("Ghost"), nullptr);
    EXPECT_EQ(scene().Find("Hidden"), nullptr);
    EXPECT_EQ(scene().Find("Child"), &child);
    // The child's own flag stays on; it drops out of the scene-wide search because its parent is
    // inactive.
    parent.SetActive(false);
    EXPECT_EQ(scene().Find("Child"), nullptr);
    EXPECT_EQ(parent.Find("Child"), &child) << "a path below an object ignores activity";
}

TEST_F(SceneTest, ClearKeepsObjectsMarkedToStay) {
    auto& kept = scene().CreateObject("Bridge");
    scene().CreateObject("Inside", &kept);
    auto& gone = scene().CreateObject("Court");
    // The reference gone dangles after Clear, so the check goes through a handle, which reads as
    // false once its object no longer exists.
    engine::Handle<engine::GameObject> goneHandle(&gone);
    // Only the parent is marked, yet Inside must survive with it: the mark covers the tree below
    // the object.
    scene().KeepAcrossScenes(&kept);
    scene().Clear();
    EXPECT_FALSE(goneHandle);
    EXPECT_NE(scene().Find("Bridge"), nullptr);
    EXPECT_NE(scene().Find("Inside"), nullptr);
}

TEST_F(SceneTest, DestroyingATemplateIsRefusedWithALogLine) {
    auto& tmpl = scene().CreateTemplate("Ball");
    engine::Handle<engine::GameObject> h(&tmpl);
    scene().Destroy(&tmpl);
    // Destruction normally lands at the end of a frame, so without this step a live handle would
    // prove nothing.
    step();
    EXPECT_TRUE(h);
    ASSERT_EQ(logLines().size(), 1u);
    // rfind with position 0 can match only at the start, so this is a test for the prefix.
    EXPECT_EQ(logLines()[0].rfind("error: ", 0), 0u);
}

TEST_F(SceneTest, SetParentRefusesACycle) {
    auto& a = scene().CreateObject("A");
    auto& b = scene().CreateObject("B", &a);
    // B is already below A, so this would close a loop. The call must leave both parent links as
    // they were, not just its own.
    a.SetParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

TEST_F(SceneTest, WorldPoseComposesThroughParents) {
    auto& a = scene().CreateObject("A");
    a.transform().SetPosition({0, 0, 5});
    a.transform().SetEulerAngles({0, 90, 0});  // +z turns to +x
    auto& b = scene().CreateObject("B", &a);
    b.transform().SetLocalPosition({0, 0, 1});
    // Turned by 90 degrees, B's local offset (0, 0, 1) becomes (1, 0, 0); added to A's (0, 0, 5)
    // that gives (1, 0, 5).
    const engine::Vec3 p = b.transform().position();
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.z, 5.0f, 1e-5f);
    // The second argument keeps the world pose, so the local position is recomputed and x stays at
    // 1. Without it the old local offset, with x = 0, would become the world position.
    b.SetParent(nullptr, true);
    EXPECT_NEAR(b.transform().position().x, 1.0f, 1e-5f);
}

}  // namespace
