/*
 * Runs the frame over a tree of game objects and settles waking and destruction around it. Destroy
 * only marks and queues; Step drives the passes and then flushes the queues, so a Destroy inside a
 * callback frees nothing a pass still points at. Order flattens the tree, each pass filters that
 * into members, and running narrows members to those live and started. A changed tree makes all
 * these lists stale, a component going live or starting only the last.
 */
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

Scene::Scene(std::uint64_t seed)
    : random_(seed),
      updates_{Component::kSilentUpdate, &Component::Update, {}, true, {}, true},
      lateUpdates_{Component::kSilentLateUpdate, &Component::LateUpdate, {}, true, {}, true},
      fixedUpdates_{Component::kSilentFixedUpdate, &Component::FixedUpdate, {}, true, {}, true} {}

Scene::~Scene() {
    Clear();
    // Modules go after the objects: components may still talk to them while being destroyed.
    modules_.clear();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects_.back();
    if (parent) {
        object.parent_ = parent;
        parent->children_.push_back(&object);
    } else {
        roots_.push_back(&object);
    }
    object.RefreshActiveInHierarchy();
    MarkOrderDirty();
    return object;
}

void Scene::AddRoot(GameObject& object) {
    roots_.push_back(&object);
}

void Scene::RemoveRoot(GameObject& object) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
}

// Roots may share a name, so a failed search under one goes on to the next: for "A/B/C" each root
// named A is asked for "B/C".
GameObject* Scene::FindByPath(const std::string& path) const {
    const std::size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (GameObject* root : roots_) {
        if (root->name() != rootName || root->destroyRequested()) continue;
        if (slash == std::string::npos) return root;
        if (GameObject* found = root->FindByPath(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

namespace {
void MarkSubtree(GameObject& object, auto& mark) {
    mark(object);
    for (GameObject* child : object.children())
        MarkSubtree(*child, mark);
}
}  // namespace

// The whole subtree is marked, so that Activate wakes nothing more in it, but only the top is
// queued, since DestroyNow walks down from it.
void Scene::Destroy(GameObject& object) {
    if (object.destroyRequested()) return;
    auto mark = [](GameObject& o) { static_cast<Object&>(o).markDestroyRequested(); };
    MarkSubtree(object, mark);
    pendingObjects_.push_back(&object);
}

void Scene::Destroy(Component& component) {
    // Going with its object anyway.
    if (component.destroyRequested() || component.gameObject().destroyRequested()) return;
    component.markDestroyRequested();
    pendingComponents_.push_back(&component);
}

void Scene::Activate(Component& c) {
    // Something woken earlier in the same pass may have destroyed it already.
    if (c.destroyRequested() || c.owner_->destroyRequested()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Tested afresh because Awake may have disabled or destroyed the component. Awake runs even
    // for a disabled one; OnEnable waits for it to be enabled on an active object. live_ is set
    // before OnEnable, so a nested Activate does not call it twice.
    if (c.enabled_ && !c.live_ && c.owner_->activeInHierarchy() && !c.destroyRequested()) {
        c.live_ = true;
        MarkRunningStale();
        if (!c.started_) startsPending_ = true;
        c.OnEnable();
    }
}

// live_ drops before the callback, so a nested call returns at once. The running lists are not
// made stale: a pass tests live_ again before each call.
void Scene::Deactivate(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    c.OnDisable();
}

void Scene::Awaken(GameObject& root) {
    if (!root.activeInHierarchy()) return;
    // Index loops: callbacks may add components or children.
    for (std::size_t i = 0; i < root.components_.size(); ++i)
        Activate(*root.components_[i]);
    for (std::size_t i = 0; i < root.children_.size(); ++i)
        Awaken(*root.children_[i]);
}

void Scene::DeactivateSubtree(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i)
        Deactivate(*object.components_[i]);
    for (std::size_t i = 0; i < object.children_.size(); ++i)
        DeactivateSubtree(*object.children_[i]);
}

const std::vector<Component*>& Scene::Order() {
    if (!orderDirty_) return order_;
    order_.clear();
    // Depth first without recursion: roots and children are pushed in reverse so that the first
    // comes off first. With roots A and B, and A1 under A, the walk gives A, A1, B; if A1 has
    // execution order -10 and the others 0, the stable sort gives A1, A, B.
    std::vector<const GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->components_)
            order_.push_back(c.get());
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(*it);
    }
    std::stable_sort(order_.begin(), order_.end(), [](const Component* a, const Component* b) {
        return a->ExecutionOrder() < b->ExecutionOrder();
    });
    orderDirty_ = false;
    // The pass lists hold pointers taken from the old order, some of which may have been freed
    // since.
    updates_.stale = lateUpdates_.stale = fixedUpdates_.stale = true;
    return order_;
}

void Scene::RunPass(Pass& pass) {
    // Callbacks may add components, which join from the next pass on: the lists are only
    // rebuilt between passes, and a removed component stays in memory until the end of the frame.
    const std::vector<Component*>& order = Order();
    if (pass.stale) {
        pass.members.clear();
        for (Component* c : order)
            if (!(c->silent_ & pass.silentBit)) pass.members.push_back(c);
        pass.stale = false;
        pass.runningStale = true;
    }
    if (pass.runningStale) {
        pass.running.clear();
        for (std::uint32_t i = 0; i < pass.members.size(); ++i) {
            const Component* c = pass.members[i];
            if (c->live_ && c->started_ && !c->destroyRequested()) pass.running.push_back(i);
        }
        pass.runningStale = false;
    }
    for (std::size_t k = 0, n = pass.running.size(); k < n; ++k) {
        const std::uint32_t i = pass.running[k];
        Component* c = pass.members[i];
        // The list was right when built, but an earlier callback in this pass may have switched
        // this one off.
        if (!c->live_ || !c->started_ || c->destroyRequested()) continue;
        (c->*pass.call)();
        if (c->silent_ & pass.silentBit) pass.stale = true;
        // A member further on may have just gone live: it is called in this pass too.
        if (pass.runningStale) return RunMembers(pass, i + 1);
    }
}

// If running holds 0 and 3 and the call on 0 brings the already started member 2 live, RunPass
// goes on here from 1 and reaches 2, then 3. A member before the caller waits for the next pass.
void Scene::RunMembers(Pass& pass, std::size_t from) {
    for (std::size_t i = from, n = pass.members.size(); i < n; ++i) {
        Component* c = pass.members[i];
        if (!c->live_ || !c->started_ || c->destroyRequested()) continue;
        (c->*pass.call)();
        if (c->silent_ & pass.silentBit) pass.stale = true;
    }
}

void Scene::RunStarts() {
    if (!startsPending_) return;
    // Cleared before the loop, so a component that goes live inside a Start sets it again and gets
    // its own Start next frame if this loop does not reach it.
    startsPending_ = false;
    const std::vector<Component*>& order = Order();
    for (std::size_t i = 0, n = order.size(); i < n; ++i) {
        Component* c = order[i];
        if (c->live_ && !c->started_ && !c->destroyRequested()) {
            c->started_ = true;
            MarkRunningStale();
            c->Start();
        }
    }
}

// At the default 0.02 s step, 0.05 s of scaled time runs two steps and carries 0.01 s over. With
// 0.2 s it stops at 8 steps and drops the remaining 0.04 s, so slow frames cannot pile up ever
// more steps for later ones.
void Scene::RunFixedSteps() {
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    // A small tolerance keeps 0.02 s frames from drifting into skipped steps.
    while (fixedAccumulator_ + 1e-6f >= time_.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        ++steps;
        RunPass(fixedUpdates_);
        for (auto& m : modules_)
            m->FixedStep(*this, time_.fixedDeltaTime);
    }
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0.0f;
}

void Scene::Step(float unscaledDeltaTime) {
    time_.unscaledDeltaTime = unscaledDeltaTime;
    time_.deltaTime = unscaledDeltaTime * time_.timeScale;
    time_.unscaledTime += unscaledDeltaTime;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    for (auto& m : modules_)
        m->BeginFrame(*this);
    RunFixedSteps();
    // The fixed steps above skip a component that has not started, so its first FixedUpdate comes
    // next frame at the earliest.
    RunStarts();
    RunPass(updates_);
    for (auto& m : modules_)
        m->AfterUpdate(*this, time_.deltaTime);
    for (auto& m : modules_)
        m->Animate(*this, time_.deltaTime);
    for (auto& m : modules_)
        m->Navigate(*this, time_.deltaTime);
    RunPass(lateUpdates_);
    for (auto& m : modules_)
        m->EndOfFrame(*this);
    FlushEndOfFrame();
}

void Scene::FlushEndOfFrame() {
    // Deferred calls and destruction may cause more of each; settle them all this frame.
    for (int round = 0; round < 16 && (!deferred_.empty() || !pendingObjects_.empty() ||
                                       !pendingComponents_.empty());
         ++round) {
        // Taken out first, so a call that defers another adds to the emptied list, which runs in
        // the next round. What is left after 16 rounds waits for the next frame.
        auto calls = std::move(deferred_);
        deferred_.clear();
        for (auto& call : calls)
            call();
        RemoveMarked();
    }
}

// The component counts as alive until both callbacks are done, so a Ref to it still resolves
// inside them. One that never woke gets no OnDestroy.
void Scene::Retire(Component& c) {
    Deactivate(c);
    if (c.awoken_) c.OnDestroy();
    c.markRemoved();
}

void Scene::DestroyNow(GameObject& object) {
    // Children first are still in the tree while their parent's components are torn down.
    for (std::size_t i = 0; i < object.components_.size(); ++i)
        Retire(*object.components_[i]);
    const auto children = object.children_;
    for (GameObject* child : children)
        DestroyNow(*child);
    object.markRemoved();
}

void Scene::RemoveMarked() {
    auto components = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (Component* c : components) {
        if (!c->life()->alive) continue;
        Retire(*c);
        GameObject& owner = *c->owner_;
        auto& list = owner.components_;
        list.erase(
            std::remove_if(list.begin(), list.end(),
                           [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
            list.end());
        ++owner.componentsVersion_;
        ++componentsVersion_;
        MarkOrderDirty();
    }

    auto objects = std::move(pendingObjects_);
    pendingObjects_.clear();
    if (objects.empty()) return;
    for (GameObject* o : objects)
        if (o->life()->alive) DestroyNow(*o);
    // Unlink every dead object from a live parent or the root list, then free them together.
    for (auto& o : objects_)
        if (!o->life()->alive) {
            if (o->parent_ && o->parent_->life()->alive) o->parent_->Detach(o.get());
            RemoveRoot(*o);
        }
    // Freed only after the loop, which reads the parent's flag even when the parent is dead too.
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->life()->alive; });
    MarkOrderDirty();
}

void Scene::Clear() {
    const auto roots = roots_;
    for (GameObject* root : roots)
        Destroy(*root);
    while (!pendingObjects_.empty() || !pendingComponents_.empty())
        RemoveMarked();
    // Calls still waiting are dropped, not run.
    deferred_.clear();
    roots_.clear();
    objects_.clear();
    pendingObjects_.clear();
    pendingComponents_.clear();
    order_.clear();
    for (Pass* pass : {&updates_, &lateUpdates_, &fixedUpdates_}) {
        pass->members.clear();
        pass->stale = true;
    }
}

}  // namespace engine
