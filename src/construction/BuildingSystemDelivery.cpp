// Deliveries: the missing resources leave the player and fly into the building piece by piece.
#include <algorithm>

#include "construction/BuildingSystem.h"
#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/world/Building.h"
#include "engine/core/Scene.h"
#include "engine/core/WhileAlive.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/runtime/ContentAccess.h"
#include "engine/tween/TweenManager.h"

// One run of the delivery routine: the pieces of one step, and how many of its entries were
// found complete while they land.
struct BuildingSystem::Delivery {
    // A counted-on reference, tested before use: the building can go away during the opening wait
    // or while pieces are in the air.
    engine::Ref<::Building> building;
    std::shared_ptr<Corvel::BuildingUpgradsHolder> holder;
    // Shared with the landing callbacks, so the step outlives the routine that launched the
    // pieces.
    std::shared_ptr<Corvel::BuildingLevelUpgrade> step;
    std::int32_t conditionCompleteBuilding = 0;

    // Counts one more complete entry; true when that completes the step.
    bool CompleteEntry() {
        // Runs once per entry in a delivery: TryBuilding counts an entry that was full from the
        // start, Land the one whose last piece has just arrived. With two entries, one full
        // already and one filled by landings, the count goes 1, then 2, and the second call
        // returns true.
        ++conditionCompleteBuilding;
        return static_cast<std::size_t>(conditionCompleteBuilding) ==
               step->ResourceTypeForBuildingUpgrade.size();
    }
};

namespace {

constexpr float kHopMaximum = 0.5f;

}  // namespace

void BuildingSystem::Building(engine::Ref<::Building> building) {
    if (resourceTransitions || !building) return;
    // Exact float comparison holds here because level-up and repair write the same value to both
    // fields. Damage takes precedence: a damaged building is repaired before its next step can be
    // paid.
    const bool damaged = building->Health != building->HealthMax;
    // Nothing to build or mend: taking the lock here would leave it set for good.
    if (!damaged && building->AllBuildingPartCompleted) return;
    // Set before the routine starts, so another request arriving during its opening wait is turned
    // away.
    resourceTransitions = true;
    if (damaged)
        engine::StartRoutine(*this, RepairBuilding(building));
    else
        engine::StartRoutine(*this, TryBuilding(building));
}

engine::Routine BuildingSystem::TryBuilding(engine::Ref<::Building> building) {
    auto delivery = std::make_shared<Delivery>();
    delivery->building = building;
    delivery->holder = PersistedHolder(*building);
    const std::int32_t k = delivery->holder ? GetClampLevel(*building, *delivery->holder) : -1;
    // A missing holder gives -1, as does a building without steps, so the first test stops the
    // later ones from touching a null holder or a bad index. The lock is released on this path
    // because no landing will do it.
    if (k < 0 || static_cast<std::size_t>(k) >= delivery->holder->BuildingUpgrads.size() ||
        !delivery->holder->BuildingUpgrads[static_cast<std::size_t>(k)]) {
        resourceTransitions = false;
        co_return;
    }
    delivery->step = delivery->holder->BuildingUpgrads[static_cast<std::size_t>(k)];

    co_await engine::WaitSeconds{0.03f};
    // The wait lets other code run, so the building is tested again before it is used.
    if (!building) {
        resourceTransitions = false;
        co_return;
    }
    for (const auto& entry : delivery->step->ResourceTypeForBuildingUpgrade) {
        if (!entry) continue;
        const auto counter = Counter(entry->ResourceType);
        const std::int32_t have = counter ? counter->Value : 0;
        // Limited by what the player has and by what is missing: with 5 in hand and 3 of 10
        // delivered, min(5, 7) sends 5. A negative remainder is raised to 0. The counter pays at
        // once, while Current climbs from 3 to 8 only as the pieces land.
        const std::int32_t count =
            std::max(0, std::min(have, entry->ResourceCount - entry->Current));
        if (counter) counter->Value -= count;
        // Nothing flies for this entry, so no landing can release the lock on its behalf. Zero
        // means either a full entry, which counts towards the step, or an empty purse, which
        // leaves the step open for a later delivery with a fresh count.
        if (count == 0) {
            resourceTransitions = false;
            if (entry->Current == entry->ResourceCount && delivery->CompleteEntry()) {
                UpgradeBuilding(*building, delivery->holder);
                break;
            }
            continue;
        }
        TakeCarried(entry->ResourceType, count);
        // A checked reference instead of a bare this, since the pieces land after this routine has
        // finished.
        engine::Ref<BuildingSystem> self(this);
        for (std::int32_t i = 0; i < count; ++i)
            LaunchFlight(building, entry->ResourceType, 2.0f,
                         [self, delivery, entry](engine::Ref<engine::GameObject> piece) {
                             if (self) self->Land(delivery, entry, piece);
                         });
    }
    UpdatePriceUI(*building);
    Save();
}

void BuildingSystem::LaunchFlight(engine::Ref<::Building> building, ResourceType resourceType,
                                  float secondHopHeight, Landing land) {
    engine::GameObject& object = GetResourceForTransition(resourceType);
    engine::Random& random = scene().random();
    // Drawn into named locals because C++ leaves the evaluation order of function arguments open;
    // separate statements fix which draw becomes which axis.
    const float x = random.RangeFloat(-1.5f, 1.5f);
    const float y = random.RangeFloat(1.0f, 2.5f);
    const float z = random.RangeFloat(-1.5f, 1.5f);
    const engine::Vec3 offset(x, y, z);

    auto& tweens = scene().Module<engine::TweenManager>();
    // Starts at nothing and pops up to full size. A pooled piece still has the scale of its last
    // flight, so the reset is needed for reuse as well.
    object.transform().SetLocalScale(engine::Vec3(0.0f));
    tweens.Scale(object, 1.0f, 0.4f).SetEase(engine::Ease::OutBack);
    const float firstHop = random.RangeFloat(kHopMaximum, ResTransitionDuration);
    const float ex = random.RangeFloat(-360.0f, 360.0f);
    const float ey = random.RangeFloat(-360.0f, 360.0f);
    const float ez = random.RangeFloat(-360.0f, 360.0f);
    tweens.RotateEuler(object, engine::Vec3(ex, ey, ez), firstHop);

    engine::Ref<BuildingSystem> self(this);
    engine::Ref<engine::GameObject> piece(&object);
    // The first hop scatters the pieces around the player, up to 1.5 to each side and 1 to 2.5
    // above; the second starts when it ends.
    tweens.Jump(object, PlayerPosition() + offset, 3.0f, 1, firstHop)
        .OnComplete([self, piece, building, secondHopHeight, land = std::move(land)] {
            if (!self || !piece) return;
            auto& hops = self->scene().Module<engine::TweenManager>();
            const float secondHop =
                self->scene().random().RangeFloat(kHopMaximum, self->ResTransitionDuration);
            // Read when the first hop ends, so a building that has moved is still hit. With the
            // building gone the piece hops on the spot, and its landing still runs and releases
            // the lock.
            const engine::Vec3 to =
                building ? building->transform().position() : piece->transform().position();
            hops.Jump(*piece, to, secondHopHeight, 1, secondHop)
                .OnComplete(engine::WhileAlive(self.get(),
                                               [piece, land](BuildingSystem&) { land(piece); }));
        });
}

void BuildingSystem::Land(const std::shared_ptr<Delivery>& delivery,
                          const std::shared_ptr<Corvel::ResourceTypeForBuildingUpgrade>& entry,
                          engine::Ref<engine::GameObject> piece) {
    // Switching the piece off returns it to the pool: GetResourceForTransition takes inactive
    // objects as idle.
    if (piece) piece->SetActive(false);
    entry->Current += 1;
    if (::Building* building = delivery->building.get()) {
        UpdatePriceUI(*building);
        ShakeVisual(*building);
        // Equality holds at the landing that fills the entry, for example when Current goes from 9
        // to 10 of 10, so earlier landings do not count it.
        if (entry->Current == entry->ResourceCount && delivery->CompleteEntry())
            UpgradeBuilding(*building, delivery->holder);
    }
    resourceTransitions = false;
}

// Pieces can land closer together than the 0.2 s a shake lasts. Without the rewind each new shake
// would take a half-shaken scale as its base and the visual would drift in size.
void BuildingSystem::ShakeVisual(::Building& building) {
    const auto& visual = building.CurrentBuildingVisual;
    if (!visual) return;
    auto& tweens = scene().Module<engine::TweenManager>();
    // Back to where the last shake or bounce started; rewound tweens would only wait forever.
    tweens.Rewind(visual->transform());
    tweens.Kill(visual->transform());
    tweens.ShakeScale(*visual, 0.2f, 0.1f, 1, 10.0f, true);
}

engine::GameObject& BuildingSystem::GetResourceForTransition(ResourceType resourceType) {
    auto it = resourceTypesPool.find(resourceType);
    if (it == resourceTypesPool.end()) {
        engine::GameObject& created = CreateResource(resourceType);
        resourceTypesPool.insert_or_assign(resourceType,
                                           {engine::Ref<engine::GameObject>(&created)});
        // No positioning is needed on this path, as CreateResource already places the object at
        // the player.
        return created;
    }
    auto& pool = it->second;
    // Destroyed objects are dropped first, because the search below dereferences each entry
    // unchecked.
    std::erase_if(pool, [](const engine::Ref<engine::GameObject>& o) { return !o; });
    engine::GameObject* idle = nullptr;
    for (const auto& object : pool)
        if (!object->activeSelf()) {
            idle = object.get();
            break;
        }
    if (!idle) {
        // The pool grows only when every piece is in flight. Launching 5 at once makes it at least
        // 5 long, and a later delivery of 3 reuses those once they have landed.
        idle = &CreateResource(resourceType);
        pool.emplace_back(idle);
    }
    idle->transform().SetPosition(PlayerPosition());
    idle->SetActive(true);
    return *idle;
}

engine::GameObject& BuildingSystem::CreateResource(ResourceType resourceType) {
    engine::Resources* resources = scene().Module<engine::ContentAccess>().resources();
    // The type needs an entry in resourcePrefabs; there is no fallback template.
    const engine::TemplateRef& prefab = resourcePrefabs.at(resourceType);
    return resources->Instantiate(scene(), prefab, nullptr,
                                  engine::Placement{PlayerPosition(), engine::IdentityQuat()});
}

std::shared_ptr<Corvel::Currency> BuildingSystem::Counter(ResourceType type) const {
    // May return null, which the delivery and repair routines treat as having 0 of the resource.
    if (auto it = player->Reousrces.find(type); it != player->Reousrces.end() && it->second)
        return it->second;
    // The same counters; the map is only rebuilt once the inventory has started.
    switch (type) {
        case ResourceType::Money:
            return player->Money;
        case ResourceType::Wood:
            return player->Wood;
        case ResourceType::Stone:
            break;
    }
    return player->Stone;
}

// Carried pieces leave the front of the stack; coins are not carried. The stack mirrors the
// counters, so it is never cut past its end should they disagree.
void BuildingSystem::TakeCarried(ResourceType type, std::int32_t count) {
    if (type == ResourceType::Money) return;
    auto& stack = game->Stack;
    // With a count of 5 and 3 pieces in the stack, 3 are erased. The signed size lets both sides
    // of the minimum share one type.
    stack.erase(stack.begin(), stack.begin() + std::min<std::ptrdiff_t>(count, std::ssize(stack)));
}
