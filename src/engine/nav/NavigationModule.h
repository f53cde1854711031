#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneModule.h"
#include "engine/nav/NavBuildInput.h"
#include "engine/nav/NavWorld.h"

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;

// The scene's navigation: owns the level's NavWorld, keeps the agents and obstacles of the
// scene on it, and in the navigation stage of the frame applies obstacle changes, moves the
// agents on the crowd and writes their positions (and headings) back to their objects.
//
// Agents and obstacles register when they wake (so the module must be added before they are
// created). Those enabled before a bake go onto the navmesh when it is baked.
class NavigationModule final : public SceneModule {
  public:
    NavigationModule();
    ~NavigationModule() override;

    // Bakes the level's navmesh (replacing the previous one) from world-space input and puts
    // every active and enabled agent and obstacle on it. Throws NavError and keeps the previous
    // navmesh when the bake fails.
    void Bake(const NavBuildInput& input);
    // Bakes on a thread of its own while the frames go on, and cuts there the obstacles enabled
    // at the end of this frame; those changed after are cut again when it arrives. The navmesh
    // is put in place at the navigation stage of the next frame, which waits for the bake if it
    // is still running, so it arrives in the same frame on every machine; `onBaked` runs right
    // after. A bake that fails logs one error naming `what` and leaves the scene without a
    // navmesh. Starting another bake first waits for the one running.
    void BakeInBackground(Scene& scene, NavBuildInput input, std::string what,
                          std::function<void()> onBaked = {});
    bool baking() const { return pending_.valid(); }
    // Off: the next frame does not wait for a running bake; the navmesh is put in place in the
    // first frame that finds it done, and until then the player's steps and the agents wait.
    void SetWaitForBake(bool wait) { waitForBake_ = wait; }
    // Puts a running bake's navmesh in place now, waiting for it; nothing when none runs.
    void FinishBake(Scene& scene);
    // Drops the navmesh; agents and obstacles stay registered and return with the next bake.
    void Unload();

    NavWorld* world() { return world_.get(); }
    const NavWorld* world() const { return world_.get(); }

    // The player's relative step, kept on the walkable surface; a step into an obstacle slides
    // round it as round it is. Without a navmesh nothing constrains it.
    Vec3 MoveAlongSurface(const Vec3& from, const Vec3& offset) const;
    // The nearest walkable point up to `reach` away in the ground plane; `pos` itself without a
    // navmesh or when nothing walkable is that near.
    Vec3 NearestWalkablePoint(const Vec3& pos, float reach) const;

    void Navigate(Scene& scene, float deltaTime) override;
    void EndOfFrame(Scene& scene) override;

  private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;

    void Register(NavMeshAgent& agent);
    void Register(NavMeshObstacle& obstacle);
    void Unregister(NavMeshAgent& agent);
    void Unregister(NavMeshObstacle& obstacle);
    void MoveObject(NavMeshAgent& agent, float deltaTime) const;
    Vec3 SlideRoundObstacle(const Vec3& from, const Vec3& offset, const Vec3& to) const;

    // A navmesh with the cuts made for the obstacles as they were at the end of the frame its
    // bake started in, in the order they were sent (none where a cut failed).
    struct Baked {
        std::unique_ptr<NavWorld> world;
        std::vector<std::optional<NavObstacleId>> ids;
    };
    struct PendingCut {
        Ref<NavMeshObstacle> obstacle;
        NavCylinder cut;
    };
    static Baked BakeAndCut(const NavBuildInput& input, std::future<std::vector<NavCylinder>> cuts);
    // Hands the running bake the obstacles to cut, once.
    void SendCuts();
    void Adopt(Baked baked, const std::vector<PendingCut>& cuts = {});

    std::unique_ptr<NavWorld> world_;
    // A bake running on its own thread, the frame it was started in, what it is of and the
    // obstacles it cuts.
    std::future<Baked> pending_;
    std::vector<PendingCut> pendingCuts_;
    // Declared after the bake, so a module going with a bake that still waits for its cuts
    // breaks this promise (ending the bake) before the bake is waited for.
    std::promise<std::vector<NavCylinder>> cutsToSend_;
    bool cutsSent_ = true;
    int pendingSince_ = 0;
    bool waitForBake_ = true;
    std::string pendingWhat_;
    std::function<void()> onBaked_;
    // Registration order, so that every pass over them runs the same way each time.
    std::vector<Ref<NavMeshAgent>> agents_;
    std::vector<Ref<NavMeshObstacle>> obstacles_;
};

}  // namespace engine
