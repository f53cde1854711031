// The save store misbehaving under a running game: the game plays on and the record arrives
// once the store takes writes again.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "app/GameHost.h"
#include "app/TypeRegistration.h"
#include "data/save/PlayerData.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "framework/boot/Bootstrap.h"
#include "framework/save/PlayerDataInstaller.h"
#include "framework/save/SaveExtension.h"
#include "support/GameBinary.h"
#include "support/LockHolder.h"

namespace {

using testing_support::LockHolder;

using namespace std::chrono_literals;

// Another program holding the database's write lock.
// Steps the game in real time (the store's lock wait and retries are real time) until the dump
// says the warning is as asked, or `limit` passes.
bool PlayUntilWarning(app::GameHost& host, bool shown, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        host.Step(1.0f / 60.0f);
        if (host.Dump()["Saving"]["warningShown"] == shown) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

int FailureLines(const engine::LogCapture& log) {
    int lines = 0;
    for (const engine::LogEntry& entry : log.entries)
        if (entry.message.find("Saving failed") != std::string::npos) ++lines;
    return lines;
}

std::int32_t StoredMoney(const std::filesystem::path& dir) {
    engine::TypeRegistry registry;
    app::RegisterAllTypes(registry);
    engine::PrefsStore store = engine::PrefsStore::Open(dir);
    return Corvel::SaveExtension::Load(Corvel::PlayerDataInstaller::saveKey, Corvel::PlayerData(),
                                       store, registry)
        .Money->Value;
}

}  // namespace

TEST(SaveStore, ALockHeldForSecondsDuringPlayWarnsAndTheRecordLandsOnceFree) {
    const auto dir = testing_support::FreshDir("save-lock");
    app::HostSettings settings;
    settings.saveDir = dir;
    settings.contentDir = LK_DEFAULT_CONTENT_DIR;
    app::GameHost host(settings);
    engine::LogCapture log(host.scene().log());
    for (int i = 0; i < 5; ++i)
        host.Step(1.0f / 60.0f);
    ASSERT_TRUE(host.FlushSaves());
    ASSERT_EQ(host.Dump()["Saving"]["warningShown"], false);

    Corvel::Bootstrap& root = *Corvel::Bootstrap::Instance();
    LockHolder lock(dir / engine::PrefsStore::kFileName);
    root.PlayerData()->Money->Value = 4321;
    root.SaveGame();
    ASSERT_TRUE(PlayUntilWarning(host, true, 20s)) << "no warning while saves fail";
    EXPECT_EQ(FailureLines(log), 1) << "the failure is logged once";

    // Play goes on: more saves pile up behind the lock, the newest wins.
    const auto lockedUntil = std::chrono::steady_clock::now() + 2s;
    while (std::chrono::steady_clock::now() < lockedUntil) {
        ++root.PlayerData()->Money->Value;
        root.SaveGame();
        host.Step(1.0f / 60.0f);
        std::this_thread::sleep_for(10ms);
    }
    const std::int32_t money = root.PlayerData()->Money->Value;
    EXPECT_EQ(FailureLines(log), 1);

    lock.Release();
    ASSERT_TRUE(PlayUntilWarning(host, false, 30s)) << "the warning stays after the lock is gone";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Saving works again"));
    EXPECT_EQ(StoredMoney(dir), money);
    std::filesystem::remove_all(dir);
}
