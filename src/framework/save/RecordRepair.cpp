/*
 * Checks a loaded player record and brings its values into range. Missing objects cannot be made
 * up, so they mark the record as corrupt; counters, floats, texts and the position are corrected
 * in place, each change noted as one line. RepairLoadedRecord looks for missing objects first,
 * because the repairs dereference those pointers. PlayerDataInstaller logs the notes, or on a
 * corrupt record keeps the stored text aside and starts a new one.
 */
#include "framework/save/RecordRepair.h"

#include <cmath>
#include <string_view>

namespace Corvel {

namespace {

// Farther than any island from the origin; a place beyond it was never stood on.
constexpr float kFarthestPlace = 100000.0f;

// Writes into the caller's RecordRepair through a reference, so it must not outlive that object.
class Repairer {
  public:
    explicit Repairer(RecordRepair& out) : out_(out) {}

    void Corrupt(const std::string& why) {
        // Keeps the first reason only; later calls change nothing.
        if (out_.corrupt.empty()) out_.corrupt = why;
    }

    // Both bounds are allowed values. A Level of -3 with low 0 becomes 0 and is noted as "was -3,
    // now 0"; a value in range leaves no note.
    void Clamp(std::int32_t& value, std::int32_t low, std::int32_t high, std::string_view what) {
        const std::int32_t was = value;
        if (value < low) value = low;
        if (value > high) value = high;
        if (value != was)
            Note(std::string(what) + " was " + std::to_string(was) + ", now " +
                 std::to_string(value));
    }

    // Replaces NaN and infinities only. Negative or very large finite values pass, so a field with
    // a range needs its own check.
    void Finite(float& value, float fallback, std::string_view what) {
        if (std::isfinite(value)) return;
        value = fallback;
        Note(std::string(what) + " was not a number, now " + std::to_string(fallback));
    }

    void Text(std::string& text, std::string_view what) {
        if (RepairUtf8(text)) Note(std::string(what) + " held invalid UTF-8, now repaired");
    }

    void Note(std::string line) { out_.repairs.push_back(std::move(line)); }

  private:
    RecordRepair& out_;
};

template <class T>
bool AnyEmpty(const std::vector<std::shared_ptr<T>>& list) {
    for (const auto& entry : list)
        if (!entry) return true;
    return false;
}

// The text in what is the record's path, put before the field name, as in
// "QuestSaves[2].CollectedProgress".
void RepairQuest(Repairer& r, QuestSave& quest, const std::string& what) {
    r.Clamp(quest.CollectForCompletedQuest, 0, kMostOfACounter, what + ".CollectForCompletedQuest");
    r.Clamp(quest.CollectedProgress, 0, kMostOfACounter, what + ".CollectedProgress");
    r.Text(quest.PreDiscription, what + ".PreDiscription");
    r.Text(quest.PostDiscription, what + ".PostDiscription");
}

void RepairItem(Repairer& r, ItemData& item, const std::string& what) {
    r.Finite(item.AxeSpeed, 0.0f, what + ".AxeSpeed");
    r.Finite(item.PickSpeed, 0.0f, what + ".PickSpeed");
    r.Finite(item.DamageEffect, 0.0f, what + ".DamageEffect");
    r.Finite(item.DropChance, 0.0f, what + ".DropChance");
    // Falls back to 1, the neutral scale, where the other values fall back to 0.
    r.Finite(item.ScaleInUI, 1.0f, what + ".ScaleInUI");
    r.Text(item.Icon, what + ".Icon");
}

void RepairPrice(Repairer& r, ResourceTypeForBuildingUpgrade& price, const std::string& what) {
    r.Clamp(price.ResourceCount, 0, kMostOfACounter, what + ".ResourceCount");
    r.Clamp(price.Current, 0, kMostOfACounter, what + ".Current");
    r.Clamp(price.RepairResourceNeaded, 0, kMostOfACounter, what + ".RepairResourceNeaded");
    r.Text(price.ResourceIcon, what + ".ResourceIcon");
}

// Returns at the first missing part, so the code after each check can dereference freely. Prices
// of earlier holders may already be clamped by then; the caller discards a corrupt record, so that
// has no effect.
void RepairHolders(Repairer& r, PlayerData& data) {
    if (AnyEmpty(data.BuildingUpgradsHolders))
        return r.Corrupt("an entry of BuildingUpgradsHolders is empty");
    if (AnyEmpty(data.BuildingUpgradeSaves))
        return r.Corrupt("an entry of BuildingUpgradeSaves is empty");
    for (std::size_t i = 0; i < data.BuildingUpgradsHolders.size(); ++i) {
        BuildingUpgradsHolder& holder = *data.BuildingUpgradsHolders[i];
        const std::string at = "BuildingUpgradsHolders[" + std::to_string(i) + "]";
        if (!holder.BuildingUpgradeLevelSave)
            return r.Corrupt(at + " has no BuildingUpgradeLevelSave");
        for (std::size_t k = 0; k < holder.BuildingUpgrads.size(); ++k) {
            const auto& step = holder.BuildingUpgrads[k];
            if (!step) return r.Corrupt(at + " has an empty level step");
            if (AnyEmpty(step->ResourceTypeForBuildingUpgrade))
                return r.Corrupt(at + " has an empty price entry");
            // The path names step and price: the second price of the third step of holder 0 is
            // "BuildingUpgradsHolders[0].BuildingUpgrads[2][1]".
            for (std::size_t j = 0; j < step->ResourceTypeForBuildingUpgrade.size(); ++j)
                RepairPrice(
                    r, *step->ResourceTypeForBuildingUpgrade[j],
                    at + ".BuildingUpgrads[" + std::to_string(k) + "][" + std::to_string(j) + "]");
        }
    }
    for (std::size_t i = 0; i < data.BuildingUpgradeSaves.size(); ++i) {
        BuildingUpgradeLevelSave& save = *data.BuildingUpgradeSaves[i];
        const std::string at = "BuildingUpgradeSaves[" + std::to_string(i) + "]";
        r.Clamp(save.Level, 0, kMostUpgradeLevels, at + ".Level");
        // Must come before the test below: NaN compares false with everything and would slip past
        // it.
        r.Finite(save.Health, 0.0f, at + ".Health");
        if (save.Health < 0.0f) {
            save.Health = 0.0f;
            r.Note(at + ".Health was below zero, now 0");
        }
    }
    // Empty entries are skipped here and do not make the record corrupt, unlike in the two lists
    // above.
    for (std::size_t i = 0; i < data.ResourceTypeForBuildingUpgrades.size(); ++i)
        if (const auto& price = data.ResourceTypeForBuildingUpgrades[i])
            RepairPrice(r, *price, "ResourceTypeForBuildingUpgrades[" + std::to_string(i) + "]");
}

void RepairPosition(Repairer& r, engine::Vec3& at) {
    bool far = false;
    // Each axis is tested by itself, so 99999 on all three passes. isfinite is needed because NaN
    // is not greater than any limit. One bad axis resets the whole position.
    for (int i = 0; i < 3; ++i)
        far = far || !std::isfinite(at[i]) || std::abs(at[i]) > kFarthestPlace;
    if (!far) return;
    at = engine::Vec3(0.0f);  // the level's own start point
    r.Note("PlayerPosition was off the island, now the start point");
}

}  // namespace

// Copies valid sequences and puts U+FFFD in place of each byte that starts none; returns whether
// anything changed. For the bytes 41 C3 28, 41 is kept, C3 announces two bytes but 28 does not
// continue it, so C3 is replaced and 28 is then read afresh as "(".
bool RepairUtf8(std::string& text) {
    std::string out;
    bool changed = false;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        std::size_t length = 0;
        std::uint32_t point = 0;
        if (c < 0x80) {
            length = 1;
            point = c;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            point = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            point = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            point = c & 0x07;
        }
        // A length of 0 means the byte cannot start a sequence. The second test rejects a sequence
        // cut off by the end of the text, which also keeps the loop from reading past it.
        bool valid = length > 0 && i + length <= n;
        // Each following byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and then 0x20AC.
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (s[i + k] & 0xC0) == 0x80;
            point = (point << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and points past U+10FFFF are invalid too.
        static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // kLeast is indexed by length: C0 AF decodes to 0x2F, below the 0x80 that two bytes must
        // reach, and is refused.
        valid = valid && point >= kLeast[length] && point <= 0x10FFFF &&
                !(point >= 0xD800 && point <= 0xDFFF);
        if (valid) {
            out.append(text, i, length);
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            changed = true;
            // Moves on by one byte, not by the announced length, so a good character right after a
            // broken start is not lost.
            ++i;
        }
    }
    if (changed) text = std::move(out);
    return changed;
}

RecordRepair RepairLoadedRecord(PlayerData& data) {
    RecordRepair out;
    Repairer r(out);
    // Checked first and left at once, since the clamps below dereference all three.
    if (!data.Money || !data.Wood || !data.Stone) {
        r.Corrupt("Money, Wood or Stone is empty");
        return out;
    }
    for (const auto& [type, currency] : data.Reousrces)
        if (!currency) r.Corrupt("an entry of Reousrces is empty");
    if (AnyEmpty(data.QuestSaves)) r.Corrupt("an entry of QuestSaves is empty");
    if (AnyEmpty(data.HelperSaves)) r.Corrupt("an entry of HelperSaves is empty");
    RepairHolders(r, data);
    // The last exit before the unconditional dereferences below; from here on the quest entries
    // are known to be present.
    if (!out.corrupt.empty()) return out;

    r.Clamp(data.Money->Value, 0, kMostOfACounter, "Money");
    r.Clamp(data.Wood->Value, 0, kMostOfACounter, "Wood");
    r.Clamp(data.Stone->Value, 0, kMostOfACounter, "Stone");
    r.Clamp(data.LevelIndex, 0, kMostUpgradeLevels, "LevelIndex");
    r.Clamp(data.InventoryLevel, 0, kMostUpgradeLevels, "InventoryLevel");
    r.Clamp(data.AxeUpgradeLevel, 0, kMostUpgradeLevels, "AxeUpgradeLevel");
    r.Clamp(data.PickUpgradeLevel, 0, kMostUpgradeLevels, "PickUpgradeLevel");
    r.Clamp(data.WeaponUpgradeLevel, 0, kMostUpgradeLevels, "WeaponUpgradeLevel");
    r.Clamp(data.LighthousOpenedCount, 0, kMostOfACounter, "LighthousOpenedCount");
    r.Clamp(data.EnemiesKilled, 0, kMostOfACounter, "EnemiesKilled");
    r.Clamp(data.TrolleyBuildCompletedCount, 0, kMostOfACounter, "TrolleyBuildCompletedCount");
    r.Clamp(data.HouseBuildCompletedCount, 0, kMostOfACounter, "HouseBuildCompletedCount");
    r.Clamp(data.CompletedQuestCount, 0, kMostOfACounter, "CompletedQuestCount");
    r.Clamp(data.TutorialStepsComplete, 0, kMostOfACounter, "TutorialStepsComplete");
    RepairPosition(r, data.PlayerPosition);
    for (std::size_t i = 0; i < data.QuestSaves.size(); ++i)
        RepairQuest(r, *data.QuestSaves[i], "QuestSaves[" + std::to_string(i) + "]");
    // These single records may be null without harm to the save, so a missing one is skipped and
    // not reported.
    if (data.QuestSave) RepairQuest(r, *data.QuestSave, "QuestSave");
    if (data.LastQuest) RepairQuest(r, *data.LastQuest, "LastQuest");
    if (data.AxeItemData) RepairItem(r, *data.AxeItemData, "AxeItemData");
    if (data.PickItemData) RepairItem(r, *data.PickItemData, "PickItemData");
    if (data.SwordItemData) RepairItem(r, *data.SwordItemData, "SwordItemData");
    return out;
}

}  // namespace Corvel
