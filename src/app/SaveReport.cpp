/*
 * Reads a save store and prints what it holds as one JSON report, without starting the game.
 * PrintSave goes through the store's entries once: those KeptAside recognises are listed by key
 * and size, the player's record is decoded, and other keys are left out. The report is written
 * only after the whole pass, so a store error puts nothing on the output stream.
 */
#include "app/SaveReport.h"

#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "engine/prefs/PrefsStore.h"
#include "framework/save/PlayerDataInstaller.h"
#include "framework/save/SaveExtension.h"

namespace app {

namespace {

bool KeptAside(const std::string& key) {
    const std::string prefix = std::string(Corvel::PlayerDataInstaller::kCorruptPrefix) + ".";
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    return key.rfind(prefix, 0) == 0;
}

}  // namespace

int PrintSave(const std::filesystem::path& dir, std::ostream& out, std::ostream& err) {
    nlohmann::ordered_json report;
    try {
        const engine::PrefsStore store = engine::PrefsStore::OpenReadOnly(dir);
        report["store"] = store.Path();
        // Set up front so that the key is present, as null, when the store has no record or it
        // cannot be decoded. The latter still ends with kExitOk.
        report["record"] = nullptr;
        report["keptAside"] = nlohmann::json::array();
        for (const auto& [key, value] : store.All()) {
            if (KeptAside(key)) {
                report["keptAside"].push_back({{"key", key}, {"size", value.size()}});
            } else if (key == Corvel::PlayerDataInstaller::saveKey) {
                try {
                    report["record"] = Corvel::SaveExtension::Decode(value);
                } catch (const Corvel::SaveDecodeError& e) {
                    // The game keeps such a text aside at its next start; say why it will.
                    report["recordError"] = e.what();
                    report["recordSize"] = value.size();
                }
            }
        }
    } catch (const engine::PrefsError& e) {
        err << "lightkeep: save store unusable: " << e.what() << "\n";
        return kExitSaveStore;
    }
    out << report.dump(2) << '\n';
    return kExitOk;
}

}  // namespace app
