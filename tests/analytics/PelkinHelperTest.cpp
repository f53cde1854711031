/*
 * Exercises PelkinHelper inside a real scene with an in-memory analytics module, and compares both
 * outputs of each call: the event that reaches the module and the text that reaches the log. A
 * test builds a World, gets the helper through it, makes its calls, then reads the module's sent
 * list and the captured Info lines. Both outputs are expected in normalised form, so keys and
 * values differ from what was passed in. Worlds share nothing, so a table row or block that builds
 * its own starts from empty lists.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/PelkinHelper.h"
#include "engine/core/Scene.h"
#include "engine/sdk/AnalyticsModule.h"

using engine::AnalyticsEvent;
using engine::AnalyticsEventKind;
using engine::AnalyticsModule;
using engine::AnalyticsParams;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// A scene with an in-memory SDK, its log captured.
struct World {
    World() : log(scene.log()), sdk(scene.AddModule<AnalyticsModule>(scene.log())) {}
    PelkinHelper& helper() { return PelkinHelper::Instance(scene); }
    // Keeps only Info entries that begin with the helper's "=== " prefix, so other messages logged
    // on the same scene cannot upset the exact comparisons.
    std::vector<std::string> InfoLines() const {
        std::vector<std::string> out;
        for (const auto& e : log.entries)
            if (e.level == LogLevel::Info && e.message.starts_with("=== "))
                out.push_back(e.message);
        return out;
    }

    // Has to stay the first member: members initialise in declaration order, and the capture and
    // the module are both built from this scene's log.
    engine::Scene scene;
    LogCapture log;
    AnalyticsModule& sdk;
};

AnalyticsParams Params(std::vector<std::pair<std::string, std::string>> entries) {
    AnalyticsParams params;
    for (auto& [k, v] : entries)
        params.Add(k, v);
    return params;
}

}  // namespace

// The rows fit one sequence of steps: an underscore before each capital, spaces to underscores,
// one pass turning "__" into "_", leading underscores dropped, lower case. "Level Up" goes "_Level
// _Up", "_Level__Up", "_Level_Up", "level_up".
TEST(PelkinHelper, EventNamesAreNormalised) {
    struct Case {
        const char* input;
        const char* sent;
    };
    const Case cases[] = {
        {"first_game_launch", "first_game_launch"},
        {"FirstGameLaunch", "first_game_launch"},
        {"Level Up", "level_up"},  // space, then the doubled underscore collapses
        {"Boss", "boss"},          // the leading underscore goes
        {"x   y", "x__y"},         // one pass: "___" leaves "__"
        {"__Hidden", "hidden"},    // every leading underscore goes
        {"HP", "h_p"},
        {"level2Done", "level2_done"},
        {"_ _", ""},
        {"", ""},
    };
    World w;
    for (const Case& c : cases)
        w.helper().CustomEvent(c.input);
    // Inputs that normalise to nothing must still be sent. The check is an ASSERT because the loop
    // below indexes the sent list by row.
    ASSERT_EQ(w.sdk.sent().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(w.sdk.sent()[i].name, cases[i].sent) << "from \"" << cases[i].input << "\"";
}

TEST(PelkinHelper, FirstLaunchLogsItsNameAloneAndSendsTheNameAlone) {
    World w;
    w.helper().CustomEvent("first_game_launch");
    EXPECT_EQ(w.InfoLines(), std::vector<std::string>{"=== PelkinSDK: first_game_launch\n"});
    ASSERT_EQ(w.sdk.sent().size(), 1u);
    EXPECT_EQ(w.sdk.sent()[0],
              (AnalyticsEvent{AnalyticsEventKind::Custom, "first_game_launch", 0, std::nullopt}));
}

// The log prints whichever data is given, but the event carries parameters only when data1 is
// there. In the first row data2 alone is logged as "key_name = 5" while the event goes out with no
// record.
TEST(PelkinHelper, OnlyData1DecidesWhetherTheRecordIsSent) {
    struct Case {
        const char* name;
        PelkinData data1, data2, data3;
        const char* log;
        std::optional<AnalyticsParams> sent;
    };
    const Case cases[] = {
        {"data2 only", std::nullopt, PelkinParam("Key Name", 5), std::nullopt,
         "=== PelkinSDK: some_event\nkey_name = 5\n", std::nullopt},
        {"data1 and data3", PelkinParam("Mode", "Hard Mode"), std::nullopt, PelkinParam("t", 2.5),
         "=== PelkinSDK: some_event\nmode = hard_mode\nt = 2.5\n",
         Params({{"mode", "hard_mode"}, {"t", "2.5"}})},
        {"all three", PelkinParam("a", 1), PelkinParam("b", 0.1f), PelkinParam("c", true),
         "=== PelkinSDK: some_event\na = 1\nb = 0.1\nc = true\n",
         Params({{"a", "1"}, {"b", "0.1"}, {"c", "true"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new World for each row, so exactly one log line and one event are expected every time.
        World w;
        w.helper().CustomEvent("SomeEvent", c.data1, c.data2, c.data3);
        EXPECT_EQ(w.InfoLines(), std::vector<std::string>{c.log});
        ASSERT_EQ(w.sdk.sent().size(), 1u);
        EXPECT_EQ(w.sdk.sent()[0].name, "some_event");
        EXPECT_EQ(w.sdk.sent()[0].params, c.sent);
    }
}

TEST(PelkinHelper, LogsSwitchSilencesTheLineButNotTheEvent) {
    World w;
    // The switch lives on the component, and the next helper() call returns that same component,
    // so the setting still holds there.
    w.helper().logs = false;
    w.helper().CustomEvent("Quiet", PelkinParam("k", "v"));
    EXPECT_TRUE(w.InfoLines().empty());
    ASSERT_EQ(w.sdk.sent().size(), 1u);
    EXPECT_EQ(w.sdk.sent()[0].params, Params({{"k", "v"}}));
}

TEST(PelkinHelper, InstanceIsFoundOrCreatedOnceAndInitialisesGameAnalytics) {
    {
        World w;
        PelkinHelper& first = w.helper();
        EXPECT_EQ(first.gameObject().name(), "PelkinHelper");
        EXPECT_EQ(&w.helper(), &first);
        EXPECT_EQ(w.scene.objectCount(), 1u);
        // Two lookups have run by now, yet the SDK was initialised once.
        EXPECT_EQ(w.sdk.gameAnalyticsInitCount(), 1);
    }
    {
        // An authored one is taken even when inactive.
        World w;
        engine::GameObject& ui = w.scene.CreateObject("UI");
        engine::GameObject& holder = w.scene.CreateObject("Analytics", &ui);
        auto& authored = holder.AddComponent<PelkinHelper>();
        // Switching off the parent makes the holder inactive through the hierarchy. The object
        // count stays at two, UI and Analytics, which shows that no extra helper object was made.
        ui.SetActive(false);
        EXPECT_EQ(&w.helper(), &authored);
        EXPECT_EQ(w.scene.objectCount(), 2u);
    }
    {
        // Each scene has its own.
        World a;
        // Both worlds are alive at once, so one instance shared by the whole process would show up
        // as equal addresses.
        World b;
        EXPECT_NE(&a.helper(), &b.helper());
        EXPECT_EQ(&a.helper().scene(), &a.scene);
    }
}

TEST(PelkinHelper, LevelProgressionReportsOnTheStartedLevel) {
    World w;
    PelkinHelper& helper = w.helper();
    // No level has started, so this logs an error and sends nothing. It adds no Info line either,
    // which is why three are expected at the end.
    helper.LevelComplete();
    EXPECT_TRUE(w.log.Contains(LogLevel::Error, "LevelComplete without LevelStart"));
    EXPECT_TRUE(w.sdk.sent().empty());

    helper.LevelStart(4, PelkinParam("Biome", "Forest"));
    // Unlike CustomEvent, a missing first parameter does not hold back the second: wave = 3 is
    // sent. The level comes from LevelStart, and a failure does not clear it, so the completion
    // after it still reports 4.
    helper.LevelFailed(std::nullopt, PelkinParam("Wave", 3));
    helper.LevelComplete();
    const std::vector<AnalyticsEvent> expected = {
        {AnalyticsEventKind::ProgressionStart, "", 4, Params({{"biome", "forest"}})},
        {AnalyticsEventKind::ProgressionFailed, "", 4, Params({{"wave", "3"}})},
        {AnalyticsEventKind::ProgressionComplete, "", 4, AnalyticsParams{}},
    };
    EXPECT_EQ(w.sdk.sent(), expected);
    EXPECT_EQ(w.InfoLines(),
              (std::vector<std::string>{"=== PelkinSDK: progression_start\nbiome = forest\n",
                                        "=== PelkinSDK: progression_failed\nwave = 3\n",
                                        "=== PelkinSDK: progression_complete\n"}));
}
