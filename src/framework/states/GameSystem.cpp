/*
 * Declares the data fields that systems inherit and fills a system's injection sites from a list
 * of items.
 */
#include "framework/states/GameSystem.h"

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/save/PlayerData.h"

namespace Corvel {

void GameSystem::DeclareInjections(InjectionSites& sites) {
    sites.Field<GameSystem>(player, FieldAccess::Protected)
        .Field<GameSystem>(config, FieldAccess::Protected)
        .Field<GameSystem>(game, FieldAccess::Protected);
}

void Inject(GameSystem& system, const std::vector<InjectItem>& items) {
    InjectionSites sites;
    system.DeclareInjections(sites);
    // On a reference to a polymorphic object, typeid gives the most derived class, not GameSystem.
    const std::type_index concrete = typeid(system);
    for (const InjectionSite& site : sites.sites()) {
        // A private field of a base class is not visible to the concrete class.
        if (site.access == FieldAccess::Private && site.declaredBy != concrete) continue;
        // Offering does not stop at a match, which lets a later item replace an earlier one.
        for (const InjectItem& item : items)
            site.offer(item);
    }
}

}  // namespace Corvel
