/*
 * Feeds damaged text to RepairUtf8 and unreadable records to the loader, and checks what survives.
 * The repair edits its argument in place, while the loader runs repeatedly on one store so that
 * the copies it sets aside pile up and old ones are dropped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/DataTypes.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "framework/save/PlayerDataInstaller.h"
#include "framework/save/RecordRepair.h"

using namespace Corvel;

TEST(RecordRepair, InvalidUtf8IsReplacedAndValidTextKept) {
    struct Case {
        std::string in;
        std::string out;
    };
    // U+FFFD, the replacement character, in UTF-8. One stands in for each rejected byte, so the
    // three bytes of the surrogate become three of them.
    const std::string bad = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},  // two-byte letters
        {"\xF0\x9F\x8C\x8A", "\xF0\x9F\x8C\x8A"},    // four bytes
        {"a\xFFz", "a" + bad + "z"},
        {"\xC3", bad},                                // cut short
        {"\xC0\xAF", bad + bad},                      // overlong
        {"\xED\xA0\x80", bad + bad + bad},            // a surrogate
        {"\xF4\x90\x80\x80", bad + bad + bad + bad},  // past U+10FFFF
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        // The return value tells whether the text was changed, so the already valid cases must
        // give false.
        EXPECT_EQ(RepairUtf8(text), c.in != c.out);
        EXPECT_EQ(text, c.out);
    }
}

TEST(RecordRepair, OnlyTheThreeNewestUnreadableRecordsAreKept) {
    engine::TypeRegistry registry;
    RegisterDataTypes(registry);
    engine::PrefsStore store = engine::PrefsStore::InMemory();
    engine::Log log;
    engine::LogCapture capture(log);
    for (int i = 0; i < 5; ++i) {
        store.SetString(PlayerDataInstaller::saveKey, "broken " + std::to_string(i));
        PlayerDataInstaller::LoadOrKeepAside(store, registry, log);
    }
    const auto kept = store.KeysWithPrefix(PlayerDataInstaller::kCorruptPrefix);
    ASSERT_EQ(kept.size(), 3u);
    std::vector<std::string> texts;
    for (const auto& key : kept)
        texts.push_back(store.GetString(key));
    // The check is about which texts remain, not the order in which the store lists their keys.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"broken 2", "broken 3", "broken 4"}));
    // One error for each failed load, including the two whose copies have since been dropped.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 5);
}
