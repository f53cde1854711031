/*
 * Builds one JSON snapshot of the running game: clock, player and game data, sections the game
 * areas add, saving state, open screens, pointer and visible texts. DumpState fills it from the
 * scene and from the Bootstrap instance. Sections whose source does not exist are left out, so a
 * reader of the dump must expect missing keys.
 */
#include "app/StateDump.h"

#include "app/GameAreas.h"
#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "engine/content/RecordWriter.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSnapshot.h"
#include "framework/boot/Bootstrap.h"
#include "framework/save/SaveWarning.h"
#include "framework/ui/UIManager.h"
#include "framework/utils/TypeName.h"

namespace app {

namespace {

nlohmann::json GameDataSection(const Corvel::GameData& game) {
    // Each inner pair starts with a text, which makes the JSON library read the braces as an
    // object and not as an array. Collections appear by their size alone.
    return {
        {"InventoryCurrentCapacity", game.InventoryCurrentCapacity},
        {"InventoryMaxCapacity", game.InventoryMaxCapacity},
        {"PlayerAttackDamage", game.PlayerAttackDamage},
        {"AxeSpeed", game.AxeSpeed},
        {"PickSpeed", game.PickSpeed},
        {"WoodPickupLock", game.WoodPickupLock},
        {"InputDisable", game.InputDisable},
        {"PlayerIsDeath", game.PlayerIsDeath},
        {"PlayerInCombatState", game.PlayerInCombatState},
        {"PlayerInMineState", game.PlayerInMineState},
        {"PlayerIsDeathOrInCombat", game.PlayerIsDeathOrInCombat()},
        {"InventoryIsFull", game.InventoryIsFull()},
        {"Stack", game.Stack.size()},
        {"HelpersActive", game.HelpersActive.size()},
        {"HelpersNotActive", game.HelpersNotActive.size()},
        {"EnemiesInLighhouseZone", game.EnemiesInLighhouseZone.size()},
        {"EnemiesInAttackLighthouseEvent", game.EnemiesInAttackLighthouseEvent.size()},
        {"ResourceSpot", game.ResourceSpot.size()},
    };
}

nlohmann::json OpenScreens() {
    // Made an array at once, so that no open screen gives [] and not null; the texts in DumpState
    // are handled the same way.
    nlohmann::json open = nlohmann::json::array();
    // The null test must come before IsOpen, as the map can hold an entry without a screen. The
    // name is taken from the screen object, not from the map's key.
    for (const auto& [type, screen] : Corvel::UIManager::uiScreensByType)
        if (screen && screen->IsOpen()) open.push_back(Corvel::ClassNameOf(typeid(*screen)));
    return open;
}

}  // namespace

nlohmann::json DumpState(const engine::Scene& scene, const engine::TypeRegistry& registry) {
    nlohmann::json dump;
    dump["frame"] = scene.time().frameCount;
    dump["time"] = scene.time().time;
    dump["timeScale"] = scene.time().timeScale;
    const Corvel::Bootstrap* root = Corvel::Bootstrap::Instance();
    if (root && root->PlayerData()) {
        engine::RecordWriter writer(registry, engine::JsonMode::Dump);
        // The writer's output goes through text and is parsed again, which turns it into the same
        // JSON type as the rest of the dump.
        dump["PlayerData"] = nlohmann::json::parse(writer.Write(*root->PlayerData()).dump());
    }
    if (root && root->GameData()) dump["GameData"] = GameDataSection(*root->GameData());
    // Both data pointers are null when there is no Bootstrap instance, so an area must test them
    // before use.
    const Corvel::DumpContext context{scene, registry, root ? root->GameData().get() : nullptr,
                                      root ? root->PlayerData().get() : nullptr};
    // Areas without a dump function are skipped. They run before the sections below are assigned,
    // so an area that used the key "screens", "pointer" or "texts" could lose its value.
    for (const Corvel::GameArea& area : GameAreas())
        if (area.addDumpSections) area.addDumpSections(dump, context);
    // Needs both the warning object and its channel; the section is absent if either is missing,
    // which is not the same as "failing" being false.
    if (const auto* warning = scene.FindObjectOfType<Corvel::SaveWarning>(true);
        warning && warning->channel) {
        const Corvel::SaveChannel::Status status = warning->channel->status();
        dump["Saving"] = {{"failing", status.failing},
                          {"warningShown", warning->shown()},
                          {"error", status.lastError}};
    }
    dump["screens"] = OpenScreens();
    if (const auto* input = scene.GetModule<engine::Input>()) {
        const engine::Vec2 at = input->pointerPosition();
        dump["pointer"] = {{"held", input->pointerHeld()}, {"position", {at.x, at.y}}};
    }
    nlohmann::json texts = nlohmann::json::array();
    for (const auto& t : engine::CollectUiSnapshot(scene).texts)
        texts.push_back({{"path", t.path}, {"text", t.text}});
    dump["texts"] = texts;
    return dump;
}

}  // namespace app
