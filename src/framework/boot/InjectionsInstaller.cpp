/*
 * Hands the shared objects to the registered systems when GamePreStartEvent is raised, not in
 * Process, so objects pushed by later installers are included.
 */
#include "framework/boot/InjectionsInstaller.h"

#include "engine/core/WhileAlive.h"
#include "framework/boot/Bootstrap.h"

namespace Corvel {

void InjectionsInstaller::Process() {
    Bootstrap::Instance()->GamePreStartEvent.Add(
        engine::WhileAlive(this, &InjectionsInstaller::Inject));
}

void InjectionsInstaller::Inject() {
    Bootstrap& root = *Bootstrap::Instance();
    // A copy, so the additional objects stay out of the root's list.
    std::vector<InjectItem> items = root.itemsToInject;
    for (const auto& extra : additionalInjections)
        items.push_back({extra, {}});
    if (items.empty()) return;
    for (const auto& [type, system] : root.systems)
        if (system) Corvel::Inject(*system, items);
}

}  // namespace Corvel
