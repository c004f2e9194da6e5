#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "support/TweenFixture.h"

namespace {

using eng::Ease;

constexpr float kEps = 1e-4f;

// Compares axis by axis, so a failure names the component that is off; eps bounds each axis, not
// the length of the difference.
void ExpectVec(const glm::vec3& got, const glm::vec3& want, float eps = kEps) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

TEST(EaseTest, CurvesHitTheirKnownValues) {
    struct Case {
        Ease ease;
        float t, want;
    };
    // The sine and cosine of 45 degrees. In-sine at half time is 1 - cos(45) = 1 - s, and
    // InOutSine at 0.25 is half of that.
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InSine, 0.5f, 1.0f - s},
        {Ease::OutSine, 0.5f, s},           {Ease::InOutSine, 0.25f, 0.5f - 0.5f * s},
        {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::Flash, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(eng::EaseValue(c.ease, c.t), c.want, 1e-5f) << int(c.ease) << " at " << c.t;
    // Every curve starts at 0 and ends at 1 (Flash with an even count ends where it began).
    for (int e = 0; e <= int(Ease::Flash); ++e) {
        // Counts on the enumerators running from 0 to Flash without gaps; an ease added after
        // Flash would not be covered by this loop.
        EXPECT_NEAR(eng::EaseValue(Ease(e), 0.0f), 0.0f, 1e-6f) << e;
        EXPECT_NEAR(eng::EaseValue(Ease(e), 1.0f), 1.0f, 1e-6f) << e;
    }
    EXPECT_GT(eng::EaseValue(Ease::OutBack, 0.7f), 1.0f);  // overshoots
    // With a count of 2 the value climbs to 1 by half time and is back at 0 at the end.
    EXPECT_NEAR(eng::EaseValue(Ease::Flash, 0.25f, 2.0f), 0.5f, 1e-6f);
    EXPECT_NEAR(eng::EaseValue(Ease::Flash, 0.5f, 2.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(eng::EaseValue(Ease::Flash, 1.0f, 2.0f), 0.0f, 1e-6f);
}

class TweenTest : public EngineFixture {
  protected:
    eng::Node* node = scene().CreateRoot("Box");
};

TEST_F(TweenTest, MovesWithTheDefaultEaseAndCompletesOnceOnTime) {
    int completed = 0, updates = 0;
    auto t = eng::DOLocalMove(node, {2, 0, 0}, 1.0f).OnComplete([&] { ++completed; }).OnUpdate([&] {
        ++updates;
    });
    Run(0.5);
    // 1 - (1 - 0.5)^2 = 0.75 of the way, so x is 1.5.
    EXPECT_NEAR(node->localPosition().x, 2.0f * 0.75f, kEps);  // out-quad at half time
    EXPECT_TRUE(t.IsActive());
    // Stops at 0.99 s to show that completion does not come early; the next 0.01 s fills the
    // second.
    Run(0.49);
    EXPECT_EQ(completed, 0);
    Run(0.01);
    EXPECT_EQ(completed, 1);
    ExpectVec(node->localPosition(), {2, 0, 0});
    EXPECT_FALSE(t.IsActive());
    // Updates must end with the tween, so the later frames may not raise this count.
    const int seen = updates;
    Run(0.5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(updates, seen);
    EXPECT_EQ(eng::Tweens::Get().activeCount(), 0);
}

// A tween made in Update starts in that frame's tween phase but does not use
// the time of the frame it was made in.
TEST_F(TweenTest, TweenMadeDuringAFrameStartsFromThere) {
    struct Starter : eng::Component {
        ENG_COMPONENT(Starter)
        eng::Tween tween;
        void Update() override {
            // The frame check lets the tween be made once: when it ends, the count is already past
            // 2.
            if (!tween.IsActive() && eng::Time::frameCount() == 2)
                tween = eng::DOScale(node(), 3.0f, 0.2f).SetEase(Ease::Linear);
        }
    };
    node->AddComponent<Starter>();
    Frame(0.1);
    Frame(0.1);  // made here, nothing elapsed
    ExpectVec(node->localScale(), {1, 1, 1});
    // Half of the 0.2 s: linear from 1 to 3 gives 2.
    Frame(0.1);
    ExpectVec(node->localScale(), {2, 2, 2});
    Frame(0.1);
    ExpectVec(node->localScale(), {3, 3, 3});
}

TEST_F(TweenTest, KillWithoutCompleteNeverCallsBackAndKillWithCompleteJumpsToTheEnd) {
    int a = 0, b = 0;
    auto ta = eng::DOLocalMoveY(node, 5.0f, 1.0f).OnComplete([&] { ++a; });
    eng::Node* other = scene().CreateRoot("Other");
    auto tb = eng::DOScale(other, 4.0f, 1.0f).OnComplete([&] { ++b; });
    Run(0.3);
    // Kept to show that a plain Kill leaves the node where the last frame put it, neither jumping
    // to 5 nor going back to 0.
    const float y = node->localPosition().y;
    ta.Kill();
    tb.Kill(true);
    EXPECT_EQ(b, 1);
    ExpectVec(other->localScale(), {4, 4, 4});
    // Runs past both durations, so a late completion of the first tween or a second one of the
    // other would show.
    Run(1.0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_FLOAT_EQ(node->localPosition().y, y);
    EXPECT_FALSE(ta.IsActive());
    ta.Kill(true);  // a dead handle does nothing
    EXPECT_EQ(a, 0);

    // A tween may kill itself from its own update, and a completion may start the next tween.
    eng::Tween self;
    // The lambda reads self when a frame updates the tween, by which time this assignment has
    // stored the handle.
    self = eng::DOLocalMoveX(node, 9.0f, 1.0f).OnUpdate([&] { self.Kill(); });
    // The follow-up uses none of the time of the frame that creates it, so z is 1 after the first
    // 0.1 s and -1 after the next.
    eng::DOLocalMoveZ(node, 1.0f, 0.1f).OnComplete([&] {
        eng::DOLocalMoveZ(node, -1.0f, 0.1f).SetEase(Ease::Linear);
    });
    Run(0.1);
    EXPECT_FALSE(self.IsActive());
    EXPECT_NEAR(node->localPosition().z, 1.0f, kEps);
    Run(0.1);
    EXPECT_NEAR(node->localPosition().z, -1.0f, kEps);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently) {
    int calls = 0;
    auto move = eng::DOLocalMove(node, {1, 1, 1}, 0.5f).OnComplete([&] { ++calls; });
    auto seq = eng::DOSequence();
    // The sequence is given no target of its own; losing the node that its stage scales must end
    // it, without its callback or completion.
    seq.Append(eng::DOScale(node, 2.0f, 0.2f)).AppendCallback([&] { ++calls; });
    seq.OnComplete([&] { ++calls; });
    float value = 0.0f;
    struct Holder : eng::Component {
        ENG_COMPONENT(Holder)
    };
    auto* holder = scene().CreateRoot("Holder")->AddComponent<Holder>();
    // The last argument ties a tween of a plain variable to a component's life. Below, the
    // component is destroyed while its node stays.
    auto generic = eng::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f, holder)
                       .OnUpdate([&] { ++calls; });
    Run(0.1);
    // Drops the updates counted while the holder was alive, so anything above zero would come from
    // after the destruction.
    calls = 0;
    eng::Destroy(node);
    eng::Destroy(holder);
    Run(1.0);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(generic.IsActive());
    EXPECT_EQ(eng::Tweens::Get().activeCount(), 0);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused) {
    eng::Node* window = scene().CreateRoot("Window");
    auto scaled = eng::DOScale(node, 0.0f, 0.3f);
    int opened = 0;
    // SetUpdate(true) puts this tween on unscaled time; it finishes while a time scale of 0 holds
    // the other at its start.
    eng::DOScale(window, 0.0f, 0.3f).SetUpdate(true).OnComplete([&] { ++opened; });
    eng::Time::SetTimeScale(0.0f);
    Run(0.3);
    EXPECT_EQ(opened, 1);
    ExpectVec(window->localScale(), {0, 0, 0});
    ExpectVec(node->localScale(), {1, 1, 1});
    EXPECT_TRUE(scaled.IsActive());
    eng::Time::SetTimeScale(2.0f);  // the speed boost doubles game-time tweens
    // 0.15 s at double speed is the full 0.3 s, as the pause gave the scaled tween nothing.
    Run(0.15);
    EXPECT_FALSE(scaled.IsActive());
}

TEST_F(TweenTest, DelayReadsTheStartWhenPlayBegins) {
    auto t = eng::DOLocalMoveX(node, 10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    Run(0.25);
    node->SetLocalPosition({4, 7, 0});  // moved while the tween waits
    // Uses up the delay. Play starts from x = 4, so half of the following second gives 4 + 6 / 2 =
    // 7.
    Run(0.25);
    Run(0.5);
    EXPECT_NEAR(node->localPosition().x, 7.0f, kEps);  // halfway from 4 to 10
    EXPECT_NEAR(node->localPosition().y, 7.0f, kEps);  // other axes untouched
    Run(0.5);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, LoopsYoyoAndForever) {
    int done = 0;
    eng::DOLocalMoveX(node, 1.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(2, eng::LoopType::Yoyo)
        .OnComplete([&] { ++done; });
    // A pass takes 0.5 s, so 0.75 s is halfway through the return; with two passes the move ends
    // where it began.
    Run(0.75);
    EXPECT_NEAR(node->localPosition().x, 0.5f, kEps);  // on the way back
    Run(0.25);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(node->localPosition().x, 0.0f, kEps);

    // A count of -1 repeats without end: 20 passes bring no completion, yet Kill(true) reports one
    // and leaves y at the end value.
    auto forever = eng::DOLocalMoveY(node, 1.0f, 0.1f).SetLoops(-1).OnComplete([&] { ++done; });
    Run(2.0);
    EXPECT_TRUE(forever.IsActive());
    forever.Kill(true);
    EXPECT_EQ(done, 2);
    EXPECT_NEAR(node->localPosition().y, 1.0f, kEps);
}

TEST_F(TweenTest, RotationsTakeTheShortWayUnlessToldOtherwise) {
    node->SetLocalEulerAngles({0, 350, 0});
    // From 350 to 10 is 20 degrees upwards, so half time is at 360, read as 0. Blending the plain
    // numbers would give 180.
    eng::DOLocalRotate(node, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    Run(0.5);
    EXPECT_NEAR(node->localEulerAngles().y, 0.0f, 1e-2f);  // through 0, not 180
    Run(0.5);
    EXPECT_NEAR(node->localEulerAngles().y, 10.0f, 1e-2f);

    // A wheel turned three full turns plus 90 degrees about its z axis.
    eng::Node* wheel = scene().CreateRoot("Wheel");
    // LocalAxisAdd keeps the whole turns: 1170 degrees in 3 s is 390 per second, read back as 30
    // after the first second and as 1170 - 1080 = 90 at the end.
    eng::DOLocalRotate(wheel, {0, 0, 1080 + 90}, 3.0f, eng::RotateMode::LocalAxisAdd)
        .SetEase(Ease::Linear);
    Run(1.0);
    EXPECT_NEAR(wheel->localEulerAngles().z, 30.0f, 1e-2f);  // 390 degrees in
    Run(2.0);
    EXPECT_NEAR(wheel->localEulerAngles().z, 90.0f, 1e-2f);
}

// A path made after others ended (killed before it started, longer, done)
// reuses their lists: it must follow its own points only.
TEST_F(TweenTest, APathAfterEndedPathsFollowsOnlyItsOwnPoints) {
    const std::vector<glm::vec3> longer = {{5, 5, 0}, {6, 0, 0}, {7, 5, 0}, {8, 0, 0}, {9, 9, 9}};
    eng::DOPath(node, longer, 1.0f).Kill(false);  // never started
    eng::DOPath(node, longer, 0.5f);
    Run(1.0);  // done
    node->SetPosition({0, 0, 0});
    // The start and both points lie on the y axis, while the longer path's points have x of 5 or
    // more, so a leftover point would pull the node sideways.
    const std::vector<glm::vec3> shorter = {{0, 2, 0}, {0, 4, 0}};
    auto t = eng::DOPath(node, shorter, 1.0f).SetEase(Ease::Linear);
    float widest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        Frame(1.0 / 100);
        widest = std::max({widest, std::abs(node->position().x), std::abs(node->position().z)});
    }
    EXPECT_LT(widest, kEps);
    ExpectVec(node->position(), shorter.back());
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, PathPassesThroughEveryPointAtEvenSpeed) {
    // The last stretch is about 99 units long, the others about 1.4. Equal time per stretch would
    // move about 2 units a frame there, against an average near 0.5, and fail the speed check
    // below.
    const std::vector<glm::vec3> points = {{1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 99}};
    auto t = eng::DOPath(node, points, 1.0f).SetEase(Ease::Linear);
    std::vector<float> nearest(points.size(), 1e9f);
    glm::vec3 prev = node->position();
    std::vector<float> steps;
    for (int i = 0; i < 200; ++i) {
        Frame(1.0 / 200);
        const glm::vec3 p = node->position();
        steps.push_back(glm::length(p - prev));
        prev = p;
        for (size_t k = 0; k < points.size(); ++k)
            nearest[k] = std::min(nearest[k], glm::length(p - points[k]));
    }
    // A frame covers about 0.52 units, so the nearest sampled position can miss a point by about
    // 0.26; 0.3 leaves room for that.
    for (size_t k = 0; k < points.size(); ++k) EXPECT_LT(nearest[k], 0.3f) << "point " << k;
    ExpectVec(node->position(), points.back());
    EXPECT_FALSE(t.IsActive());
    // Constant speed: no frame moves much more than the average.
    float total = 0.0f, most = 0.0f;
    for (float s : steps) total += s, most = std::max(most, s);
    EXPECT_LT(most, 1.2f * total / steps.size());

    // A local path under a moved parent stays local.
    eng::Node* child = node->AddChild("Coin");
    // Puts the parent far off, so a path written to the world position would show at once in the
    // child's local one.
    node->SetPosition({100, 0, 0});
    eng::DOLocalPath(child, {{0, 1, 0}, {0, 2, 0}}, 0.2f);
    Run(0.2);
    ExpectVec(child->localPosition(), {0, 2, 0});
}

// The furniture pop: scale from 0 through tall-thin and squashed to full size,
// three in-sine stages of 0.15 s chained on one timeline.
TEST_F(TweenTest, SequenceChainsStagesOnOneTimeline) {
    node->SetLocalScale(glm::vec3(0.0f));
    const glm::vec3 o(1.0f);
    const float d = 0.3f;
    std::vector<std::string> order;
    auto seq = eng::DOSequence();
    // A stage has to read its start scale when its turn comes. Read at creation, it would be 0 for
    // all three, and the second and third would jump back to nothing.
    seq.Append(eng::DOScale(node, {o.x - d, o.y + d, o.z - d}, 0.15f).SetEase(Ease::InSine))
        .Append(eng::DOScale(node, {o.x + d / 2, o.y - d / 2, o.z + d / 2}, 0.15f)
                    .SetEase(Ease::InSine))
        .Append(eng::DOScale(node, o, 0.15f).SetEase(Ease::InSine).OnComplete([&] {
            order.push_back("last stage");
        }))
        .AppendCallback([&] { order.push_back("callback"); });
    seq.OnComplete([&] { order.push_back("sequence"); });

    const double dt = 1.0 / 60.0;
    Run(0.15, dt);
    ExpectVec(node->localScale(), {0.7f, 1.3f, 0.7f}, 1e-3f);
    Run(0.15, dt);
    ExpectVec(node->localScale(), {1.15f, 0.85f, 1.15f}, 1e-3f);
    Run(0.075, dt);
    // 1.15 - 0.15 x 0.293, about 1.106.
    const float mid = 1.15f + (1.0f - 1.15f) * eng::EaseValue(Ease::InSine, 0.5f);
    EXPECT_NEAR(node->localScale().x, mid, 1e-3f);
    EXPECT_TRUE(order.empty());
    Run(0.075, dt);
    ExpectVec(node->localScale(), o, 1e-4f);
    // All three fall at 0.45 s; within that instant the stage's own completion comes first, then
    // the appended callback, then the sequence's completion.
    EXPECT_EQ(order, (std::vector<std::string>{"last stage", "callback", "sequence"}));
    EXPECT_FALSE(seq.IsActive());

    // Join runs beside the last append; an interval holds the line.
    eng::Node* cam = scene().CreateRoot("Camera");
    float fov = 60.0f;
    order.clear();
    auto focus = eng::DOSequence();
    focus.Append(eng::DOMove(cam, {4, 0, 0}, 0.5f))
        .Join(eng::To([&] { return fov; }, [&](float v) { fov = v; }, 70.0f, 0.5f))
        .AppendCallback([&] { order.push_back("arrived"); })
        .AppendInterval(0.5f)
        .Append(eng::DOMove(cam, {0, 0, 0}, 0.5f));
    // The join overlaps the first move and the callback takes no time, which leaves 0.5 + 0.5 +
    // 0.5.
    EXPECT_FLOAT_EQ(focus.Duration(), 1.5f);
    Run(0.5);
    ExpectVec(cam->position(), {4, 0, 0});
    EXPECT_FLOAT_EQ(fov, 70.0f);
    EXPECT_EQ(order, std::vector<std::string>{"arrived"});
    Run(0.5);
    ExpectVec(cam->position(), {4, 0, 0});
    Run(0.5);
    ExpectVec(cam->position(), {0, 0, 0});
    EXPECT_FALSE(focus.IsActive());
}

TEST_F(TweenTest, KillTargetAndTimers) {
    eng::DOLocalMoveX(node, 1.0f, 1.0f);
    eng::DOScale(node, 2.0f, 1.0f);
    int fired = 0;
    auto timer = eng::DelayedCall(0.2f, [&] { ++fired; });
    // Adds 10 rather than 1, so the total tells which of the two timers fired.
    auto killed = eng::DelayedCall(0.2f, [&] { fired += 10; });
    Run(0.1);
    // Returns how many tweens it ended. The timers are not bound to the node, so they are not
    // counted and go on.
    EXPECT_EQ(eng::DOKill(node), 2);
    killed.Kill();
    Run(0.1);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.IsActive());

    std::vector<double> seen;
    // Near 1.5e15 neighbouring floats lie 2^27, about 134 million, apart, so a value passed
    // through a float would miss the expected one.
    eng::VirtualDouble(1e15, 2e15, 1.0, [&](double v) { seen.push_back(v); }).SetEase(Ease::Linear);
    Run(1.0, 0.25);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_DOUBLE_EQ(seen[1], 1.5e15);  // doubles all the way, no float rounding
    EXPECT_DOUBLE_EQ(seen[3], 2e15);
}

}  // namespace

namespace {

// Completion frames and the end position of a move, a delayed call and an
// unscaled call, on plain frames or on frames standing for as many as the
// tweens say nothing completes in.
std::vector<double> RunTweens(bool skip) {
    auto clock = std::make_shared<eng::ManualClock>();
    eng::Engine engine(eng::EngineConfig{clock, nullptr});
    // At 1.25 the move's 2.2 s take 1.76 real seconds and the first call's 0.7 s take 0.56, while
    // the unscaled call keeps its 1.9. All end well within 240 frames, which are 4 s.
    eng::Time::SetTimeScale(1.25f);
    eng::Node* node = engine.scenes().active().CreateRoot("Box");
    std::vector<double> out;
    // Frame numbers are stored as doubles so that they share one vector with the end position.
    auto done = [&] { out.push_back(double(engine.time().frameCount)); };
    eng::DOLocalMove(node, {3, 0, 0}, 2.2f).OnComplete(done);
    eng::DelayedCall(0.7f, done);
    eng::DelayedCall(1.9f, done, true);
    const double dt = 1.0 / 60.0;
    std::vector<double> marks, ahead;
    std::vector<float> upcoming;
    engine.Frame();  // the tweens start
    while (engine.time().frameCount < 240) {
        int n = 1;
        if (skip) {
            ahead.clear();
            double now = clock->Now();
            // Looks at most 60 frames ahead and not past frame 240, so both kinds of run stop on
            // the same frame.
            const long left = std::min(60L, 240 - engine.time().frameCount);
            // Coming clock times, built by adding dt again and again as the clock is advanced
            // below. DeltasFor turns them into frame deltas, from which FramesBeforeDue tells how
            // many frames can run as one.
            for (long i = 0; i < left; ++i) ahead.push_back(now += dt);
            engine.time().DeltasFor(ahead, upcoming);
            n = eng::Tweens::Get().FramesBeforeDue(upcoming, engine.time().timeScale);
        }
        marks.clear();
        for (int i = 0; i < n; ++i) {
            clock->Advance(dt);
            marks.push_back(clock->Now());
        }
        // Hands over the clock time of each frame this call stands for; a plain run passes just
        // one.
        engine.Frame(marks);
    }
    out.push_back(node->localPosition().x);
    return out;
}

TEST(TweenSkip, TweensCompleteOnTheSameFramesWhenFramesBetweenRunAsOne) {
    const std::vector<double> plain = RunTweens(false);
    // Three completion frames and the position. Without this check two runs in which nothing
    // completed would also agree.
    ASSERT_EQ(plain.size(), 4u);
    EXPECT_EQ(plain, RunTweens(true));
}

}  // namespace

namespace {

// A growth that is only drawn does not end a stretch while nothing is shown,
// and still plays every frame the stretch stands for.
TEST(TweenSkip, APresentationOnlyTweenIsPassedOverWhileNothingIsShown) {
    auto clock = std::make_shared<eng::ManualClock>();
    eng::Engine engine(eng::EngineConfig{clock, nullptr});
    eng::Node* node = engine.scenes().active().CreateRoot("PopUp");
    bool grown = false;
    eng::DOScale(node, 2.0f, 0.25f).SetPresentationOnly().OnComplete([&] { grown = true; });
    engine.Frame();  // the tween starts
    std::vector<double> ahead;
    double now = clock->Now();
    for (int i = 0; i < 60; ++i) ahead.push_back(now += 1.0 / 60.0);
    std::vector<float> upcoming;
    engine.time().DeltasFor(ahead, upcoming);
    const eng::Tweens& tweens = eng::Tweens::Get();
    EXPECT_LT(tweens.FramesBeforeDue(upcoming, 1.0f, true), 20);
    EXPECT_EQ(tweens.FramesBeforeDue(upcoming, 1.0f, false), 60);
    engine.Frame(ahead);
    EXPECT_TRUE(grown);
    EXPECT_FLOAT_EQ(node->localScale().x, 2.0f);
}

}  // namespace
