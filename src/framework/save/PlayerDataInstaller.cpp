#include "framework/save/PlayerDataInstaller.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/runtime/ContentAccess.h"
#include "engine/runtime/PrefsAccess.h"
#include "framework/boot/Bootstrap.h"
#include "framework/save/RecordRepair.h"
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

// A backup key that sorts after every earlier backup (a name freed by dropping an old backup
// is not reused: it would count as the oldest).
std::string FreeBackupKey(const engine::PrefsStore& store) {
    const std::string base = std::string(PlayerDataInstaller::kCorruptPrefix) + "." + TimeStamp();
    long last = 0;
    for (const std::string& key : store.KeysWithPrefix(base)) {
        if (key == base) {
            last = std::max(last, 1L);
        } else if (key.size() > base.size() + 1 && key[base.size()] == '.') {
            last = std::max(last, std::strtol(key.c_str() + base.size() + 1, nullptr, 10));
        }
    }
    return last == 0 ? base : base + "." + std::to_string(last + 1);
}

// When a backup was made: its time stamp, then its number within that second (".2", ...).
std::pair<std::string, long> BackupAge(const std::string& key) {
    const std::string rest = key.substr(std::string(PlayerDataInstaller::kCorruptPrefix).size());
    const std::size_t dot = rest.find('.', 1);
    if (dot == std::string::npos) return {rest, 1};
    return {rest.substr(0, dot), std::strtol(rest.c_str() + dot + 1, nullptr, 10)};
}

// Unreadable records are kept for someone to look at, not for ever: the newest few stay.
void DropOldBackups(engine::PrefsStore& store) {
    std::vector<std::string> kept = store.KeysWithPrefix(PlayerDataInstaller::kCorruptPrefix);
    if (kept.size() <= PlayerDataInstaller::kBackupsKept) return;
    std::sort(kept.begin(), kept.end(), [](const std::string& a, const std::string& b) {
        return BackupAge(a) < BackupAge(b);
    });
    for (std::size_t i = 0; i + PlayerDataInstaller::kBackupsKept < kept.size(); ++i)
        store.DeleteKey(kept[i]);
}

}  // namespace

std::shared_ptr<PlayerData> PlayerDataInstaller::LoadOrKeepAside(
    engine::PrefsStore& store, const engine::TypeRegistry& registry, engine::Log& log) {
    try {
        auto data = std::make_shared<PlayerData>(
            SaveExtension::Load(saveKey, PlayerData(), store, registry));
        const RecordRepair repair = RepairLoadedRecord(*data);
        if (!repair.corrupt.empty()) throw SaveDecodeError(repair.corrupt);
        for (const std::string& line : repair.repairs)
            log.Warning("The saved game was repaired: " + line + ".");
        return data;
    } catch (const std::exception& e) {
        // Keep what the player had; the next save writes a fresh record under the real key.
        const std::string backup = FreeBackupKey(store);
        store.SetString(backup, store.GetString(saveKey));
        DropOldBackups(store);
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
