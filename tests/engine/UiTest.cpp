// The user-interface model: canvas geometry, canvas groups, text events,
// pointer routing to buttons and the drawing order.
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Material.h"
#include "engine/ParticleSystem.h"
#include "engine/null/NullRenderBackend.h"
#include "engine/null/ScriptedGui.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/TextMesh.h"
#include "engine/UiSystem.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace {

using engine::Vec2;

class UiTest : public EngineFixture {
protected:
    // Adds the canvas without flushing, so a test can build its whole tree first and then call
    // FlushAwake once.
    engine::GameObject& canvas(std::string name = "Canvas", int order = 0) {
        auto& o = scene().CreateObject(std::move(name));
        o.AddComponent<engine::Canvas>().sortingOrder = order;
        return o;
    }
    // An image of `size` at `pos` from the middle of its parent.
    engine::GameObject& image(std::string name, engine::GameObject& parent, Vec2 pos, Vec2 size) {
        auto& o = scene().CreateObject(std::move(name), &parent);
        o.AddComponent<engine::RectTransform>(size);
        o.AddComponent<engine::Image>();
        // The offset is written to the ordinary transform, while the size belongs to the
        // RectTransform. With the default anchor and pivot, the position is that of the image's
        // middle measured from the parent's middle.
        o.transform().SetLocalPosition({pos.x, pos.y, 0});
        return o;
    }
    // A button that records its events into `events`.
    engine::Button& button(engine::GameObject& o) {
        auto& b = o.AddComponent<engine::Button>();
        // Each callback holds its own copy of the name, so recording an event never reads the
        // object. The events go to the fixture's list, where several buttons can be told apart by
        // their prefix.
        const std::string n = o.name();
        b.onPointerDown.Add([this, n] { events.push_back(n + ":down"); });
        b.onPointerUp.Add([this, n] { events.push_back(n + ":up"); });
        b.onPointerExit.Add([this, n] { events.push_back(n + ":exit"); });
        b.onClick.Add([this, n] { events.push_back(n + ":click"); });
        return b;
    }
    // Each of these helpers queues one input and runs one frame, so a press, a move and a release
    // are seen in separate frames and their order is certain.
    void press(Vec2 at) { engine().input().QueueMouseDown(at); step(); }
    void move(Vec2 to) { engine().input().QueueMouseMove(to); step(); }
    void release() { engine().input().QueueMouseUp(); step(); }

    std::vector<std::string> events;
};

// The scale is the largest at which the 1080 by 1920 reference still fits, and the canvas size is
// the screen divided by it. On 540 by 960 the scale is 0.5, so the canvas stays 1080 by 1920. On
// 1080 by 2400 the width limits the scale to 1, and the extra height goes to the canvas.
TEST_F(UiTest, CanvasScalesTheReferenceToFitTheScreen) {
    struct Case { int w, h; float scale; Vec2 size; };
    const Case cases[] = {
        {1080, 1920, 1.0f, {1080, 1920}},
        {540, 960, 0.5f, {1080, 1920}},
        {1080, 2400, 1.0f, {1080, 2400}},   // taller phone: more canvas height
        {1920, 1080, 1.0f, {1920, 1080}},   // landscape: the reference turned on its side
        {960, 540, 0.5f, {1920, 1080}},
        {2400, 1080, 1.0f, {2400, 1080}},
        {0, 0, 1.0f, {0, 0}},               // a degenerate screen does not divide by zero
    };
    auto& c = canvas();
    scene().FlushAwake();
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h));
        // The same canvas serves all the cases and no frame runs after the change, so its scale
        // and size must follow the screen at once.
        engine().SetScreenSize(k.w, k.h);
        const auto& cv = *c.GetComponent<engine::Canvas>();
        EXPECT_FLOAT_EQ(cv.scaleFactor(), k.scale);
        EXPECT_NEAR(cv.canvasSize().x, k.size.x, 0.01f);
        EXPECT_NEAR(cv.canvasSize().y, k.size.y, 0.01f);
    }
}

TEST_F(UiTest, RectanglesFollowAnchorPivotScaleAndParent) {
    // Half the reference size in both directions gives a scale of 0.5 and a canvas of 1080 by
    // 1920, whose middle is (540, 960). The expected values below start from that point.
    engine().SetScreenSize(540, 960);
    auto& c = canvas();
    auto& panel = image("Panel", c, {100, -200}, {400, 300});
    // The panel's 400 by 300 becomes 200 by 150 on the canvas. Its middle pivot then puts the left
    // edge 100 and the lower edge 75 before its position.
    panel.transform().SetLocalScale({0.5f, 0.5f, 1});
    auto& corner = image("Corner", panel, {10, 20}, {40, 60});
    auto& rt = *corner.GetComponent<engine::RectTransform>();
    // Anchor and pivot at zero join the child's low corner to the panel's low corner, so its
    // position counts from there and not from the middles.
    rt.anchor = {0, 0};
    rt.pivot = {0, 0};
    scene().FlushAwake();

    const auto panelRect = panel.GetComponent<engine::RectTransform>()->CanvasRect();
    EXPECT_FLOAT_EQ(panelRect.x, 540 + 100 - 100);
    EXPECT_FLOAT_EQ(panelRect.y, 960 - 200 - 75);
    EXPECT_FLOAT_EQ(panelRect.width, 200);
    const auto r = rt.CanvasRect();
    // The panel's scale applies to the child's offset as well as to its size: (10, 20) becomes (5,
    // 10), and 40 by 60 becomes 20 by 30.
    EXPECT_FLOAT_EQ(r.x, panelRect.x + 5);
    EXPECT_FLOAT_EQ(r.y, panelRect.y + 10);
    EXPECT_FLOAT_EQ(r.width, 20);
    EXPECT_FLOAT_EQ(r.height, 30);
    const auto s = rt.ScreenRect();
    // Screen values are canvas values times the canvas scale. Here x is 545 * 0.5 = 272.5, and the
    // height is 30 * 0.5 = 15.
    EXPECT_FLOAT_EQ(s.x, r.x * 0.5f);
    EXPECT_FLOAT_EQ(s.height, 15);
}

TEST_F(UiTest, NestedCanvasGroupsCombine) {
    auto& c = canvas();
    auto& outer = image("Outer", c, {0, 0}, {10, 10});
    auto& inner = image("Inner", outer, {0, 0}, {10, 10});
    auto& g1 = outer.AddComponent<engine::CanvasGroup>();
    auto& g2 = inner.AddComponent<engine::CanvasGroup>();
    g1.alpha = 0.5f;
    g2.alpha = 0.5f;
    inner.GetComponent<engine::Image>()->color.a = 0.8f;
    g1.interactable = false;
    g2.blocksRaycasts = true;
    scene().FlushAwake();
    // The image's own alpha is multiplied by that of both groups: 0.8 * 0.5 * 0.5 = 0.2. With the
    // outer group disabled further down, 0.8 * 0.5 = 0.4 remains.
    EXPECT_FLOAT_EQ(inner.GetComponent<engine::Image>()->EffectiveAlpha(), 0.2f);
    // For the two switches, one group that says no is enough. The outer group turns the inner
    // object off although the inner group itself raises no objection.
    EXPECT_FALSE(engine::CanvasGroup::EffectiveInteractable(inner));
    EXPECT_TRUE(engine::CanvasGroup::EffectiveBlocksRaycasts(inner));
    g1.blocksRaycasts = false;
    EXPECT_FALSE(engine::CanvasGroup::EffectiveBlocksRaycasts(inner));
    g1.SetEnabled(false);  // a disabled group counts for nothing
    EXPECT_TRUE(engine::CanvasGroup::EffectiveInteractable(inner));
    EXPECT_FLOAT_EQ(inner.GetComponent<engine::Image>()->EffectiveAlpha(), 0.4f);
}

TEST_F(UiTest, TextEmitsOnlyOnChange) {
    auto& c = canvas();
    auto& o = scene().CreateObject("txScore", &c);
    auto& t = o.AddComponent<engine::Text>("0");
    auto& world = scene().CreateObject("GemText");
    auto& mesh = world.AddComponent<engine::TextMesh>();
    scene().FlushAwake();
    // Equal to the text given at construction, so nothing is emitted. Of the four SetText calls
    // here, only the change to "2" and the one on the world text count.
    t.SetText("0");
    t.SetText("2");
    t.SetText("2");
    mesh.SetText("+20");
    const auto texts = traceEvents("text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]["object"], "txScore");
    EXPECT_EQ(texts[0]["text"], "2");
    EXPECT_EQ(texts[1]["object"], "GemText");
    EXPECT_EQ(texts[1]["text"], "+20");
}

TEST_F(UiTest, ClickNeedsPressAndReleaseOverTheSameButton) {
    auto& c = canvas();
    auto& ok = image("btOk", c, {0, 0}, {200, 100});
    button(ok);
    scene().FlushAwake();
    step();

    // The button sits in the middle of the canvas, and the test counts on (540, 960) being over it
    // and (10, 10) being outside.
    press({540, 960});
    release();
    EXPECT_EQ(events, (std::vector<std::string>{"btOk:down", "btOk:up", "btOk:click"}));

    events.clear();
    press({540, 960});
    move({10, 10});
    move({540, 960});  // back over it: exit was sent once, a release here still clicks
    move({10, 10});
    // The pointer has left twice by now, yet exit is recorded once. The release outside still
    // sends up to the button that was pressed, but no click.
    release();
    EXPECT_EQ(events, (std::vector<std::string>{"btOk:down", "btOk:exit", "btOk:up"}));

    events.clear();
    press({10, 10});   // press elsewhere, release over the button: no click
    move({540, 960});
    release();
    EXPECT_TRUE(events.empty());
}

// Three elements overlap at the middle: Cover over btUnder on the higher canvas, and btLow on the
// lower one. Each stage takes the topmost of them out of the pointer's way and expects the next to
// receive the whole press.
TEST_F(UiTest, TopmostElementTakesThePointer) {
    auto& low = canvas("Low", 0);
    auto& high = canvas("High", 5);
    auto& under = image("btUnder", high, {0, 0}, {200, 200});
    auto& lowButton = image("btLow", low, {0, 0}, {400, 400});
    button(under);
    button(lowButton);
    auto& cover = image("Cover", high, {0, 0}, {100, 100});  // later sibling, drawn on top, not a button
    scene().FlushAwake();
    step();

    press({540, 960});
    release();
    EXPECT_TRUE(events.empty()) << "the cover blocks the buttons below it";
    // The hit is the topmost graphic whether or not it belongs to a button, which is why a plain
    // image is enough to stop a press.
    EXPECT_EQ(engine().ui().HitTest({540, 960}), cover.GetComponent<engine::Graphic>());

    // The cover is still drawn, but hit testing now passes through it to its sibling below.
    cover.GetComponent<engine::Image>()->raycastTarget = false;
    press({540, 960});
    release();
    EXPECT_EQ(events, (std::vector<std::string>{"btUnder:down", "btUnder:up", "btUnder:click"}));

    events.clear();
    // With btUnder out of the way too, nothing on the higher canvas takes the pointer and the
    // search goes on to the lower canvas. The group was added after the first flush, so the scene
    // is flushed again before the press.
    under.AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
    scene().FlushAwake();
    press({540, 960});
    release();
    EXPECT_EQ(events, (std::vector<std::string>{"btLow:down", "btLow:up", "btLow:click"}));
}

TEST_F(UiTest, NonInteractableButtonsGetNoEvents) {
    auto& c = canvas();
    auto& o = image("btOk", c, {0, 0}, {200, 100});
    auto& b = button(o);
    auto& group = o.AddComponent<engine::CanvasGroup>();
    scene().FlushAwake();
    step();
    struct Case { bool own, group; bool clicks; };
    // The button's own switch and its group's must both be on. The case with both off is left out,
    // since either one alone already silences the button.
    const Case cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
    for (const auto& k : cases) {
        events.clear();
        b.interactable = k.own;
        group.interactable = k.group;
        press({540, 960});
        release();
        // A direct Click obeys the same switches as the pointer. When allowed, it adds one click
        // to the down, up and click of the press, which makes the four events expected below.
        b.Click();
        EXPECT_EQ(events.size(), k.clicks ? 4u : 0u) << k.own << k.group;
    }
}

TEST_F(UiTest, ButtonDestroyedWhilePressedIsForgotten) {
    auto& c = canvas();
    auto& o = image("btOk", c, {0, 0}, {200, 100});
    button(o);
    scene().FlushAwake();
    step();
    press({540, 960});
    scene().Destroy(&o);
    // Completes the destruction while the pointer is still held down, so the release comes when
    // the pressed button no longer exists.
    step();
    release();  // must not reach the destroyed button
    EXPECT_EQ(events, (std::vector<std::string>{"btOk:down"}));
}

// The lower sorting order is drawn first, although its canvas was created second. Within a canvas
// a parent comes before its children, and a child such as A1 before its parent's next sibling B.
TEST_F(UiTest, DrawOrderIsBySortingOrderThenDepthFirst) {
    auto& top = canvas("Top", 2);
    auto& back = canvas("Back", -1);
    auto& a = image("A", top, {0, 0}, {1, 1});
    image("A1", a, {0, 0}, {1, 1});
    image("B", top, {0, 0}, {1, 1});
    image("Z", back, {0, 0}, {1, 1});
    auto& hidden = image("Hidden", back, {0, 0}, {1, 1});
    image("UnderHidden", hidden, {0, 0}, {1, 1});
    // Leaves out the whole branch: UnderHidden is active itself but has an inactive parent. The
    // canvas objects are not listed either, as they carry no image.
    hidden.SetActive(false);
    scene().FlushAwake();

    std::vector<engine::GameObject*> order;
    engine().ui().CollectDrawOrder(order);
    std::vector<std::string> names;
    for (auto* o : order) names.push_back(o->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Z", "A", "A1", "B"}));
}

// Canvases of one sorting order draw in their objects' creation order, even
// when their canvases were attached the other way round.
TEST_F(UiTest, EqualCanvasesDrawInTheirObjectsCreationOrder) {
    auto& first = scene().CreateObject("First");
    auto& second = canvas("Second", 1);
    // First is the older object but gets its canvas after Second has one, so creation order and
    // attachment order disagree and only the former gives the expected result.
    first.AddComponent<engine::Canvas>().sortingOrder = 1;
    auto& back = canvas("Back", 0);
    image("OnFirst", first, {0, 0}, {1, 1});
    image("OnSecond", second, {0, 0}, {1, 1});
    image("OnBack", back, {0, 0}, {1, 1});
    scene().FlushAwake();
    std::vector<engine::GameObject*> order;
    engine().ui().CollectDrawOrder(order);
    std::vector<std::string> names;
    for (auto* o : order) names.push_back(o->name());
    EXPECT_EQ(names, (std::vector<std::string>{"OnBack", "OnFirst", "OnSecond"}));
    second.SetActive(false);
    // The vector still holds the three entries of the first call. A size of two shows that the
    // call replaces the contents and does not append to them.
    engine().ui().CollectDrawOrder(order);
    EXPECT_EQ(order.size(), 2u);
}

// Draws two immediate-mode buttons each pass and counts their presses.
class GuiProbe : public engine::Behaviour<GuiProbe> {
public:
    int start = 0, stop = 0;
protected:
    void OnGUI(engine::ImmediateGui& gui) override {
        if (gui.Button({0, 0, 100, 40}, "Start")) ++start;
        if (gui.Button({0, 50, 100, 40}, "Stop")) ++stop;
    }
};

TEST_F(UiTest, ScriptedGuiPressesTheLabelInTheNextPassOnly) {
    // The gui is local to this test while the engine belongs to the fixture and outlives it, so
    // the engine must be detached from it before the test ends.
    engine::ScriptedGui gui(engine());
    engine().SetGui(&gui);
    auto [o, probe] = make<GuiProbe>("Menu");
    step();
    // Press only stores the label. The button answers when OnGUI draws it during the next step,
    // hence the count of zero before that step.
    gui.Press("Start");
    EXPECT_EQ(probe.start, 0);
    step();
    EXPECT_EQ(probe.start, 1);
    EXPECT_EQ(probe.stop, 0);
    step();
    EXPECT_EQ(probe.start, 1);  // one press, one pass

    gui.Press("Missing");
    step();
    step();
    EXPECT_EQ(logLines().size(), 1u);  // reported once when its pass went by
    engine().SetGui(nullptr);
}

TEST(MaterialTest, PropertiesByNameWithDefaults) {
    engine::Material m;
    m.SetFloat("_Glossiness", 0.3f);
    m.SetColor("_Color", {1, 0, 0, 1});
    m.SetTextureOffset("_MainTex", {0.5f, 0});
    m.SetFloat("_Glossiness", 0.7f);
    EXPECT_EQ(m.GetFloat("_Glossiness"), 0.7f);
    // A name that holds another kind of value counts as unset here, so the caller's default comes
    // back.
    EXPECT_EQ(m.GetFloat("_Color", -1.0f), -1.0f);  // a colour is not a float
    EXPECT_EQ(m.GetColor("_Color"), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vec2(0.5f, 0));
    EXPECT_EQ(m.GetTextureOffset("_Other"), Vec2(0, 0));
    // Setting a texture offset is enough to make the property exist. Reading one that was never
    // set gives zero and no error.
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_FALSE(m.HasProperty("_Emission"));
}

class ParticleSystemTest : public EngineFixture {};

TEST_F(ParticleSystemTest, EffectsLeaveTheGameRandomSequenceAlone) {
    // Starts from the seed the fixture uses, so it stands for a game sequence that no effect has
    // touched.
    engine::Random reference(kSeed);
    auto [o, ps] = make<engine::ParticleSystem>("Burst");
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particles().size(), 40u);
    steps(5);
    // The first draw from each generator agrees only if emitting and moving the 40 particles took
    // nothing from the engine's own generator.
    EXPECT_EQ(engine().random().Range(0, 1000000), reference.Range(0, 1000000));
    simulate(2.0);
    EXPECT_TRUE(ps.particles().empty());  // a one-off burst dies out
    EXPECT_FALSE(ps.isPlaying());
}

// A run whose frames show nothing makes no particle: a burst has played out
// after its first frame, a stream keeps playing with none.
TEST_F(ParticleSystemTest, NoParticlesWhereNothingIsDrawn) {
    engine().SetRenderer(std::make_unique<engine::NullRenderBackend>());
    auto [burstObject, burst] = make<engine::ParticleSystem>("Burst");
    auto [streamObject, stream] = make<engine::ParticleSystem>("Stream");
    // A rate above zero and looping make the empty list below meaningful: the stream has something
    // to emit and still holds no particle.
    stream.ratePerSecond = 120;
    stream.loop = true;
    steps(3);
    EXPECT_TRUE(burst.particles().empty());
    EXPECT_FALSE(burst.isPlaying());
    EXPECT_TRUE(stream.particles().empty());
    EXPECT_TRUE(stream.isPlaying());
}

}  // namespace
