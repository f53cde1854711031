#include "framework/boot/InjectionsInstaller.h"

#include "framework/boot/Bootstrap.h"

namespace Corvel {

void InjectionsInstaller::Process() {
    engine::Ref<InjectionsInstaller> self = this;
    Bootstrap::Instance()->GamePreStartEvent.Add([self] {
        if (self) self->Inject();
    });
}

void InjectionsInstaller::Inject() {
    Bootstrap& root = *Bootstrap::Instance();
    std::vector<InjectItem> items = root.itemsToInject;
    for (const auto& extra : additionalInjections)
        items.push_back({extra, {}});
    if (items.empty()) return;
    for (const auto& [type, system] : root.systems)
        if (system) Corvel::Inject(*system, items);
}

}  // namespace Corvel
