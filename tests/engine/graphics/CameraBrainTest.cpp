#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "engine/graphics/GraphicsWorld.h"
#include "engine/graphics/MainCamera.h"
#include "support/Near.h"

using testing_support::ExpectNear;

using namespace graphicstest;

namespace {

// Moves its object along +X in LateUpdate, as late as game code moves anything.
class LateMover : public Component {
  public:
    float speed = 2.0f;

  protected:
    void LateUpdate() override {
        Vec3 p = transform().position();
        p.x += speed * scene().time().deltaTime;
        transform().SetPosition(p);
    }
};

constexpr float kDt = 0.125f;  // exact in binary: 8 frames are exactly one second

// The share of the way from `from` to `to` that `at` has come.
float Progress(Vec3 from, Vec3 to, Vec3 at) {
    return glm::dot(at - from, to - from) / glm::length2(to - from);
}

struct Rig {
    GraphicsWorld w;
    GameObject& player = w.scene.CreateObject("Player");
    Camera& camera = w.AddCamera();
    VirtualCamera& main = w.AddShot("Main", true, &player, {0, 10, -8});
    VirtualCamera& closeUp = MakeCloseUp();

    VirtualCamera& MakeCloseUp() {
        VirtualCamera& v = w.AddShot("CloseUp", false, nullptr, {});
        v.transform().SetPosition({20, 4, 0});
        v.transform().SetRotation(LookRotation({0, -1, 1}));
        v.fieldOfView = 30.0f;
        v.blendTime = 1.0f;
        v.gameObject().SetActive(false);
        return v;
    }
    Vec3 MainEye() const { return player.transform().position() + main.offset; }
};

}  // namespace

TEST(CameraBrain, TheMainShotFollowsItsTargetInTheSameFrame) {
    Rig rig;
    rig.player.AddComponent<LateMover>();
    rig.w.Frames(3, kDt);
    const Vec3 target = rig.player.transform().position();
    EXPECT_GT(target.x, 0.5f);
    ExpectNear(rig.camera.transform().position(), rig.MainEye());
    // Looking from the offset at the target: the target is in the middle of the view.
    ExpectNear(rig.camera.transform().forward(), glm::normalize(-rig.main.offset));
    EXPECT_FLOAT_EQ(rig.camera.fieldOfView, 60.0f);  // the shot keeps the camera's own
}

TEST(CameraBrain, BlendsToAShownSecondaryShotAndBackWhenItIsHidden) {
    Rig rig;
    rig.w.Frame(kDt);
    const Vec3 rest = rig.MainEye();
    ExpectNear(rig.camera.transform().position(), rest);

    rig.closeUp.gameObject().SetActive(true);
    const Vec3 shot = rig.closeUp.transform().position();
    rig.w.Frames(2, kDt);  // a quarter of the blend: easing in, behind a straight line
    EXPECT_EQ(rig.w.brain.liveCamera(), &rig.closeUp);
    EXPECT_TRUE(rig.w.brain.isBlending());
    const float quarter = Progress(rest, shot, rig.camera.transform().position());
    EXPECT_GT(quarter, 0.05f);
    EXPECT_LT(quarter, 0.25f);
    rig.w.Frames(2, kDt);  // half way
    EXPECT_NEAR(Progress(rest, shot, rig.camera.transform().position()), 0.5f, 1e-3f);
    EXPECT_GT(rig.camera.fieldOfView, 30.0f);
    EXPECT_LT(rig.camera.fieldOfView, 60.0f);
    rig.w.Frames(4, kDt);  // the whole second
    EXPECT_FALSE(rig.w.brain.isBlending());
    ExpectNear(rig.camera.transform().position(), shot);
    ExpectNear(rig.camera.transform().forward(), rig.closeUp.transform().forward());
    EXPECT_FLOAT_EQ(rig.camera.fieldOfView, 30.0f);

    // Out again over the close-up's blend time, to where the main shot is by then.
    rig.closeUp.blendTime = 0.5f;
    rig.closeUp.gameObject().SetActive(false);
    rig.w.Frames(2, kDt);
    EXPECT_TRUE(rig.w.brain.isBlending());
    EXPECT_NEAR(Progress(shot, rest, rig.camera.transform().position()), 0.5f, 1e-3f);
    rig.w.Frames(2, kDt);
    EXPECT_FALSE(rig.w.brain.isBlending());
    EXPECT_EQ(rig.w.brain.liveCamera(), &rig.main);
    ExpectNear(rig.camera.transform().position(), rest);
    EXPECT_FLOAT_EQ(rig.camera.fieldOfView, 60.0f);
}

TEST(CameraBrain, TheNewestShownSecondaryWinsUnlessAnotherHasHigherPriority) {
    Rig rig;
    VirtualCamera& a = rig.w.AddShot("A", false, nullptr, {});
    VirtualCamera& b = rig.w.AddShot("B", false, nullptr, {});
    a.gameObject().SetActive(false);
    b.gameObject().SetActive(false);
    rig.w.Frame(kDt);
    EXPECT_EQ(rig.w.brain.liveCamera(), &rig.main);

    b.gameObject().SetActive(true);
    a.gameObject().SetActive(true);
    rig.w.Frame(kDt);
    EXPECT_EQ(rig.w.brain.liveCamera(), &a);
    a.gameObject().SetActive(false);
    rig.w.Frame(kDt);
    EXPECT_EQ(rig.w.brain.liveCamera(), &b);
    b.priority = 1;
    a.gameObject().SetActive(true);
    rig.w.Frame(kDt);
    EXPECT_EQ(rig.w.brain.liveCamera(), &b);
    rig.w.scene.Destroy(b.gameObject());
    rig.w.Frame(kDt);  // gone at the end of this frame
    rig.w.Frame(kDt);
    EXPECT_EQ(rig.w.brain.liveCamera(), &a);
}

TEST(CameraBrain, PlacesTheMarkedCameraElseTheFirstInTheScene) {
    GraphicsWorld w;
    Camera& first = w.AddCamera({0, 0, 0});
    Camera& marked = w.AddCamera({0, 0, 0});
    GameObject& target = w.scene.CreateObject("Target");
    w.AddShot("Main", true, &target, {0, 5, -5});
    w.Frame();
    EXPECT_EQ(w.brain.camera(w.scene), &first);
    ExpectNear(first.transform().position(), {0, 5, -5});

    marked.gameObject().AddComponent<MainCamera>();
    w.Frame();
    EXPECT_EQ(w.brain.camera(w.scene), &marked);
    ExpectNear(marked.transform().position(), {0, 5, -5});

    marked.gameObject().SetActive(false);
    EXPECT_EQ(w.brain.camera(w.scene), &first);
}
