#include "framework/save/PlayerDataInstaller.h"

#include <chrono>
#include <ctime>

#include "engine/core/Scene.h"
#include "engine/runtime/ContentAccess.h"
#include "engine/runtime/PrefsAccess.h"
#include "framework/boot/Bootstrap.h"
#include "framework/save/SaveExtension.h"
#include "framework/save/SaveWarning.h"

namespace Corvel {

namespace {

std::string TimeStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// A backup key no earlier backup uses.
std::string FreeBackupKey(const engine::PrefsStore& store) {
    const std::string base = std::string(PlayerDataInstaller::kCorruptPrefix) + "." + TimeStamp();
    std::string key = base;
    for (int n = 2; store.HasKey(key); ++n)
        key = base + "." + std::to_string(n);
    return key;
}

}  // namespace

std::shared_ptr<PlayerData> PlayerDataInstaller::LoadOrKeepAside(
    engine::PrefsStore& store, const engine::TypeRegistry& registry, engine::Log& log) {
    try {
        return std::make_shared<PlayerData>(
            SaveExtension::Load(saveKey, PlayerData(), store, registry));
    } catch (const std::exception& e) {
        // Keep what the player had; the next save writes a fresh record under the real key.
        const std::string backup = FreeBackupKey(store);
        store.SetString(backup, store.GetString(saveKey));
        log.Error(std::string("The saved game could not be read (") + e.what() +
                  "); starting a new one. The old save is kept under \"" + backup + "\".");
        return std::make_shared<PlayerData>();
    }
}

void PlayerDataInstaller::Write(const PlayerData& data, engine::PrefsStore& store,
                                const engine::TypeRegistry& registry) {
    SaveExtension::Save(data, saveKey, store, registry);
}

std::shared_ptr<PlayerData> PlayerDataInstaller::Load() {
    return LoadOrKeepAside(scene().Module<engine::PrefsAccess>().store(),
                           scene().Module<engine::ContentAccess>().registry(), scene().log());
}

void PlayerDataInstaller::Save() {
    if (!channel) {
        auto& prefs = scene().Module<engine::PrefsAccess>();
        channel = std::make_shared<SaveChannel>(prefs.store(), prefs.writer());
    }
    channel->Write(saveKey,
                   SaveExtension::Text(*data, scene().Module<engine::ContentAccess>().registry()));
}

void PlayerDataInstaller::Process() {
    data = Load();
    Bootstrap& root = *Bootstrap::Instance();
    root.itemsToInject.push_back({data, {}});
    auto& prefs = scene().Module<engine::PrefsAccess>();
    channel = std::make_shared<SaveChannel>(prefs.store(), prefs.writer());
    SaveWarning::Create(scene(), channel);
    // The writer holds what it needs itself: the root saves while the scene is torn down, when
    // this installer may already be gone. The channel, store and registry outlive every scene.
    // Only the encoding happens here; the disk is the background writer's.
    const engine::TypeRegistry* registry = &scene().Module<engine::ContentAccess>().registry();
    root.SaveEvent.Add([record = data, channel = channel, registry] {
        channel->Write(saveKey, SaveExtension::Text(*record, *registry));
    });
}

}  // namespace Corvel
