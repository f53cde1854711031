#pragma once

#include <memory>
#include <string>

#include "data/save/PlayerData.h"
#include "framework/boot/Installer.h"
#include "framework/save/SaveChannel.h"

namespace engine {
class PrefsStore;
class TypeRegistry;
class Log;
}  // namespace engine

namespace Corvel {

// Loads the player record at start-up (or makes a new one) and writes it on every save.
class PlayerDataInstaller : public Installer {
  public:
    static constexpr const char* saveKey = "saveKey";

    std::shared_ptr<PlayerData> data;
    // Where this game's saves go; shared with the save event and the warning.
    std::shared_ptr<SaveChannel> channel;

    int Order() const override { return 2; }
    void Process() override;
    std::shared_ptr<PlayerData> Load();
    void Save();

    // Unreadable stored text is kept under this key prefix, never overwritten.
    static constexpr const char* kCorruptPrefix = "saveKey.corrupt";
    static constexpr std::size_t kBackupsKept = 3;
    static std::shared_ptr<PlayerData> LoadOrKeepAside(engine::PrefsStore& store,
                                                       const engine::TypeRegistry& registry,
                                                       engine::Log& log);
    // At once, on the calling thread; PrefsError when the store refuses.
    static void Write(const PlayerData& data, engine::PrefsStore& store,
                      const engine::TypeRegistry& registry);
};

}  // namespace Corvel
