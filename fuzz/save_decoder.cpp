// Any stored text through the start-up load of the player record: it is read and repaired,
// or kept aside, and never crashes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/TypeRegistration.h"
#include "engine/core/Log.h"
#include "engine/prefs/Base64.h"
#include "engine/prefs/PrefsStore.h"
#include "framework/save/PlayerDataInstaller.h"
#include "framework/save/RecordRepair.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::TypeRegistry* registry = [] {
        auto* r = new engine::TypeRegistry;
        app::RegisterAllTypes(*r);
        return r;
    }();
    // Half the inputs as raw record bytes (the decoder proper), half as stored text.
    std::string text;
    if (size > 0 && data[0] % 2 == 0) {
        text = engine::Base64::Encode(std::vector<std::uint8_t>(data + 1, data + size));
    } else {
        text.assign(reinterpret_cast<const char*>(data), size);
    }
    engine::PrefsStore store = engine::PrefsStore::InMemory();
    store.SetString(Corvel::PlayerDataInstaller::saveKey, text);
    engine::Log log;
    log.SetSink([](const engine::LogEntry&) {});
    auto record = Corvel::PlayerDataInstaller::LoadOrKeepAside(store, *registry, log);
    const bool keptAside =
        !store.KeysWithPrefix(Corvel::PlayerDataInstaller::kCorruptPrefix).empty();
    const Corvel::RecordRepair again = Corvel::RepairLoadedRecord(*record);
    if (!again.corrupt.empty() || !again.repairs.empty()) std::abort();  // repair left a fault
    if (keptAside && store.GetString(store.KeysWithPrefix(
                         Corvel::PlayerDataInstaller::kCorruptPrefix)[0]) != text)
        std::abort();  // the kept text is not what was stored
    return 0;
}
