#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneModule.h"
#include "engine/core/Time.h"

namespace engine {

// Owns the game objects and runs the frame:
//   1. modules' BeginFrame (input),
//   2. fixed steps of scaled time: FixedUpdate, then modules' FixedStep (triggers),
//   3. Start for components that have not started, Update, modules' AfterUpdate,
//   4. modules' Animate, 5. modules' Navigate,
//   6. LateUpdate, modules' EndOfFrame,
//   7. deferred calls and deferred destruction.
class Scene {
  public:
    static constexpr int kMaxFixedStepsPerFrame = 8;

    explicit Scene(std::uint64_t seed = 1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Marked now, removed with its subtree at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Removes every object at once (scene unload), calling OnDisable/OnDestroy.
    void Clear();

    const std::vector<GameObject*>& roots() const { return roots_; }
    // Moves on every time a component is added to or removed from any object.
    std::uint64_t componentsVersion() const { return componentsVersion_; }
    // Moves on every time an object is created, reparented or removed, or a component added or
    // removed: what a subtree holds can only have changed when it has moved.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    // Moves on every time an object is renamed.
    std::uint64_t namesVersion() const { return namesVersion_; }
    std::size_t objectCount() const { return objects_.size(); }
    // Path of names from a root, joined by "/".
    GameObject* FindByPath(const std::string& path) const;

    // Components that are a T, in hierarchy order (roots in order, depth first).
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const GameObject* root : roots_)
            root->CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    // While loading, components attached to objects do not wake; Awaken() wakes a subtree once
    // its fields are in place.
    void BeginLoad() { ++loadDepth_; }
    void EndLoad() { --loadDepth_; }
    bool loading() const { return loadDepth_ > 0; }
    void Awaken(GameObject& root);

    void Step(float unscaledDeltaTime);
    // Runs at the end of the current frame, after LateUpdate.
    void Defer(std::function<void()> call) { deferred_.push_back(std::move(call)); }

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Log& log() { return log_; }

    template <class M, class... Args>
    M& AddModule(Args&&... args) {
        auto module = std::make_unique<M>(std::forward<Args>(args)...);
        M& ref = *module;
        moduleIndex_[std::type_index(typeid(M))] = module.get();
        std::erase_if(moduleList_, [](const auto& e) { return *e.first == typeid(M); });
        moduleList_.emplace_back(&typeid(M), module.get());
        recentModules_.fill({});
        modules_.push_back(std::move(module));
        return ref;
    }
    template <class M>
    M* GetModule() const {
        // Components ask for modules many times a frame; the few there are are found by the
        // address of their type first, before hashing its name, and the last ones found are
        // kept by that address.
        auto& recent = recentModules_[(reinterpret_cast<std::uintptr_t>(&typeid(M)) >> 4) %
                                      recentModules_.size()];
        if (recent.first == &typeid(M)) return static_cast<M*>(recent.second);
        for (const auto& entry : moduleList_)
            if (entry.first == &typeid(M)) {
                recent = entry;
                return static_cast<M*>(entry.second);
            }
        auto it = moduleIndex_.find(std::type_index(typeid(M)));
        return it == moduleIndex_.end() ? nullptr : static_cast<M*>(it->second);
    }
    template <class M>
    M& Module() const {
        M* m = GetModule<M>();
        if (!m) throw std::logic_error(std::string("scene module missing: ") + typeid(M).name());
        return *m;
    }

  private:
    friend class GameObject;
    friend class Component;

    void MarkOrderDirty() {
        orderDirty_ = true;
        ++hierarchyVersion_;
    }
    void MarkRunningStale() {
        updates_.runningStale = lateUpdates_.runningStale = fixedUpdates_.runningStale = true;
    }
    // The components of one frame callback, in order; those known to do nothing are left out.
    // Of those, most sit on inactive objects: the ones live and started when the list was last
    // looked at are kept apart, by their places in it, until a component goes live or starts.
    struct Pass {
        unsigned char silentBit;
        void (Component::*call)();
        std::vector<Component*> members;
        bool stale = true;
        std::vector<std::uint32_t> running;
        bool runningStale = true;
    };

    const std::vector<Component*>& Order();
    void RunFixedSteps();
    void RunStarts();
    void RunPass(Pass& pass);
    // Calls the pass on members[from..], going by the members themselves.
    void RunMembers(Pass& pass, std::size_t from);
    void FlushEndOfFrame();
    void RemoveMarked();
    void DestroyNow(GameObject& object);
    void Retire(Component& component);
    void Activate(Component& component);
    void Deactivate(Component& component);
    void DeactivateSubtree(GameObject& object);
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);

    Time time_;
    Random random_;
    Log log_;
    std::vector<std::unique_ptr<SceneModule>> modules_;
    std::unordered_map<std::type_index, SceneModule*> moduleIndex_;
    std::vector<std::pair<const std::type_info*, SceneModule*>> moduleList_;
    mutable std::array<std::pair<const std::type_info*, SceneModule*>, 16> recentModules_{};
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> order_;
    bool orderDirty_ = true;
    Pass updates_;
    Pass lateUpdates_;
    Pass fixedUpdates_;
    // Set when a component goes live before its Start.
    bool startsPending_ = true;
    std::vector<GameObject*> pendingObjects_;
    std::vector<Component*> pendingComponents_;
    std::vector<std::function<void()>> deferred_;
    float fixedAccumulator_ = 0.0f;
    std::uint64_t componentsVersion_ = 0;
    std::uint64_t hierarchyVersion_ = 0;
    std::uint64_t namesVersion_ = 0;
    int loadDepth_ = 0;
};

}  // namespace engine
