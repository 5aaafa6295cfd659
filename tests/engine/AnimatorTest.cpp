// Animator states: keyframed position, scale, alpha and active, driven by frame time.
#include "engine/Animator.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "support/EngineFixture.h"

namespace {

using engine::AnimationClip;
using engine::AnimationTrack;
using P = engine::AnimationTrack::Property;

// Builds a clip with one alpha track from 0 to 1 over the given seconds. The empty path means the
// animator's own object, so on a one second clip the alpha equals the elapsed time.
AnimationClip Fade(float seconds, bool loop = false) {
    AnimationClip clip;
    clip.loop = loop;
    clip.tracks.push_back({P::Alpha, "", {{0.0f, 0.0f}, {seconds, 1.0f}}});
    return clip;
}

class AnimatorTest : public EngineFixture {};

TEST_F(AnimatorTest, PlayEmitsAndSamplesEachPropertyOverTime) {
    auto [o, animator, group] = make<engine::Animator, engine::CanvasGroup>("Panel");
    // The name matters: the tracks below find this child through the path "Badge".
    auto& child = scene().CreateObject("Badge", &o);
    scene().FlushAwake();
    AnimationClip clip;
    clip.tracks.push_back({P::PositionY, "", {{0.0f, 0.0f}, {1.0f, 100.0f}}});
    clip.tracks.push_back({P::ScaleX, "Badge", {{0.0f, 1.0f}, {1.0f, 3.0f}}});
    clip.tracks.push_back({P::Alpha, "", {{0.5f, 1.0f}, {0.0f, 0.0f}}});  // out of order: sorted on add
    // Active holds the value of the last key passed: still off at 0.25 s and 0.5 s, on at 0.75 s.
    clip.tracks.push_back({P::Active, "Badge", {{0.0f, 0.0f}, {0.6f, 1.0f}}});
    clip.tracks.push_back({P::PositionX, "Missing/Path", {{0.0f, 5.0f}}});  // skipped, not a crash
    animator.AddState("Show", clip);

    animator.Play("Show");
    EXPECT_FALSE(child.activeSelf());  // the first keys apply at once
    // A quarter of the way through the one second tracks, y is 25 and the scale is 1 + 0.25 x 2 =
    // 1.5. The alpha track ends at 0.5 s, so it is already halfway.
    step(0.25f);
    EXPECT_FLOAT_EQ(o.transform().localPosition().y, 25.0f);
    EXPECT_FLOAT_EQ(child.transform().localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(group.alpha, 0.5f);
    EXPECT_FALSE(child.activeSelf());  // active steps, it does not blend
    step(0.25f);
    step(0.25f);
    EXPECT_TRUE(child.activeSelf());
    simulate(1.0);
    EXPECT_FLOAT_EQ(o.transform().localPosition().y, 100.0f);  // holds the last value

    const auto anims = traceEvents("anim");
    // Play() is traced once, not once per sampled frame.
    ASSERT_EQ(anims.size(), 1u);
    EXPECT_EQ(anims[0]["object"], "Panel");
    EXPECT_EQ(anims[0]["state"], "Show");
}

TEST_F(AnimatorTest, FinishedStateLeavesPropertiesToOthers) {
    auto [o, animator, image] = make<engine::Animator, engine::Image>("Flash");
    animator.AddState("Fade", Fade(0.5f));
    animator.Play("Fade");
    simulate(1.0);
    EXPECT_FLOAT_EQ(image.color.a, 1.0f);  // no group: the graphic's alpha
    // Written after the state has ended. If the animator still sampled its last key, the next step
    // would put the alpha back to 1.
    image.color.a = 0.3f;
    step();
    EXPECT_FLOAT_EQ(image.color.a, 0.3f);
}

TEST_F(AnimatorTest, LoopingStateWrapsAndReplayRestarts) {
    auto [o, animator, group] = make<engine::Animator, engine::CanvasGroup>("Pulse");
    animator.AddState("Pulse", Fade(1.0f, true));
    animator.Play("Pulse");
    // Five steps make 1.25 s, which wraps around the one second clip to 0.25 s.
    steps(5, 0.25f);
    EXPECT_NEAR(group.alpha, 0.25f, 1e-5f);
    animator.Play("Pulse");
    // No step lies between, so replaying the same state must rewind and apply its first key at
    // once.
    EXPECT_FLOAT_EQ(group.alpha, 0.0f);
    EXPECT_EQ(traceEvents("anim").size(), 2u);
}

TEST_F(AnimatorTest, UnknownStateIsLoggedAndKeepsTheCurrentOne) {
    auto [o, animator, group] = make<engine::Animator, engine::CanvasGroup>("Panel");
    animator.AddState("Idle", Fade(1.0f));
    animator.Play("Idle");
    // The failed call leaves one log line and no trace event, so the single event counted below
    // belongs to "Idle".
    animator.Play("Nope");
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_EQ(logLines().size(), 1u);
    EXPECT_EQ(traceEvents("anim").size(), 1u);
}

TEST_F(AnimatorTest, CopyFromTemplateStartsIdleWithTheStates) {
    auto [t, animator] = makeTemplate<engine::Animator>("Popup");
    t.AddComponent<engine::CanvasGroup>();
    // Added before Instantiate(), so the copy has to bring the state along for Play() to find it.
    animator.AddState("Open", Fade(1.0f));
    auto& copy = scene().Instantiate(t);
    auto* a = copy.GetComponent<engine::Animator>();
    ASSERT_TRUE(a);
    // The copy has the states but isn't playing one until asked.
    EXPECT_TRUE(a->currentState().empty());
    a->Play("Open");
    steps(2, 0.25f);
    EXPECT_FLOAT_EQ(copy.GetComponent<engine::CanvasGroup>()->alpha, 0.5f);
}

}  // namespace
