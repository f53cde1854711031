#pragma once

#include <filesystem>
#include <functional>

#include "app/TypeRegistration.h"
#include "data/save/PlayerData.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "framework/save/PlayerDataInstaller.h"

namespace testing_support {

// Changes the record stored in the save directory `save` (a new one when there is none)
// between two runs of the game, through the game's own load and save.
inline void EditRecord(const std::filesystem::path& save,
                       const std::function<void(Corvel::PlayerData&)>& edit) {
    std::filesystem::create_directories(save);
    engine::TypeRegistry registry;
    app::RegisterAllTypes(registry);
    engine::PrefsStore store = engine::PrefsStore::Open(save);
    engine::Log log;
    auto record = Corvel::PlayerDataInstaller::LoadOrKeepAside(store, registry, log);
    edit(*record);
    Corvel::PlayerDataInstaller::Write(*record, store, registry);
}

}  // namespace testing_support
