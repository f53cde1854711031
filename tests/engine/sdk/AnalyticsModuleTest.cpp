/*
 * Observes analytics events in three places: the JSON lines of the outbox file, the list of sent
 * events in memory and the scene's log. The fixture gives each file-based test a directory of its
 * own, and the file is read back line by line and parsed. The other tests work without an outbox
 * and cover the in-memory record, the replacing of parameters and the static calls that find the
 * module through a given scene.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/sdk/AnalyticsModule.h"
#include "engine/sdk/PelkinSDK.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A save directory of its own per test, removed afterwards.
class AnalyticsOutboxTest : public ::testing::Test {
  protected:
    // The process id and the test name keep tests running in parallel apart. Clearing the
    // directory before creating it removes what an earlier run with the same process id may have
    // left, so no test starts with old lines in its outbox.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("lk-sdk-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Opens the file anew on each call, so it sees what has been written up to then. If the file
    // does not exist, the first getline fails and the result is empty.
    std::vector<std::string> Lines() const {
        std::ifstream in(AnalyticsModule::OutboxIn(dir_));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    fs::path dir_;
};

// Feeds the entries to Add one by one in the given order, so a repeated key goes through the same
// replacement as in direct calls.
AnalyticsParams Params(std::vector<std::pair<std::string, std::string>> entries) {
    AnalyticsParams params;
    for (auto& [k, v] : entries)
        params.Add(k, v);
    return params;
}

}  // namespace

TEST_F(AnalyticsOutboxTest, OneJsonLinePerEventAppendedAcrossReopening) {
    Scene scene;
    LogCapture log(scene.log());
    {
        AnalyticsModule sdk(scene.log(), AnalyticsModule::OutboxIn(dir_));
        sdk.CustomEvent("tutorial_started");
        sdk.CustomEvent("key_event", Params({{"zeta", "1"}, {"alpha", "two"}}));
    }
    {
        // The first module has been destroyed by now and this one opens the same path. Finding
        // three lines afterwards proves that opening appends and does not truncate.
        AnalyticsModule again(scene.log(), AnalyticsModule::OutboxIn(dir_));
        again.LevelEvent(3).Start(Params({{"k", "v"}}));
    }

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    const auto first = nlohmann::ordered_json::parse(lines[0]);
    EXPECT_EQ(first["type"], "custom");
    EXPECT_EQ(first["name"], "tutorial_started");
    EXPECT_FALSE(first.contains("params"));  // sent by name alone

    // An ordered_json keeps the keys as they stand in the line, whereas nlohmann::json would sort
    // them and hide whether zeta really came before alpha.
    const auto second = nlohmann::ordered_json::parse(lines[1]);
    ASSERT_TRUE(second.contains("params"));
    // Record order is kept, not sorted.
    EXPECT_EQ(second["params"].dump(), R"({"zeta":"1","alpha":"two"})");

    const auto third = nlohmann::ordered_json::parse(lines[2]);
    EXPECT_EQ(third["type"], "progression_start");
    EXPECT_EQ(third["level"], 3);
    EXPECT_EQ(third["params"]["k"], "v");

    // Every event is logged with its line.
    EXPECT_TRUE(log.Contains(LogLevel::Info, lines[0]));
    EXPECT_TRUE(log.Contains(LogLevel::Info, lines[2]));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AnalyticsOutboxTest, UnwritableOutboxLogsOneErrorAndKeepsSending) {
    Scene scene;
    LogCapture log(scene.log());
    // The folder "missing" does not exist yet, so the outbox cannot be written, but events must
    // still reach the list in memory.
    auto& sdk = scene.AddModule<AnalyticsModule>(scene.log(), dir_ / "missing" / "outbox.jsonl");
    sdk.CustomEvent("a");
    sdk.CustomEvent("b");
    scene.Step(0.016f);

    // Two failed events and a frame step produce one error between them: a failure is reported
    // once, not for each event.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "outbox"));
    ASSERT_EQ(sdk.sent().size(), 2u);
    EXPECT_EQ(sdk.sent()[1].name, "b");

    // Once the folder exists the outbox recovers; a later failure is reported again.
    fs::create_directories(dir_ / "missing");
    // This write succeeds, which adds no error but ends the run of failures. The failing "d" below
    // then counts as a new failure and takes the total from 1 to 2.
    sdk.CustomEvent("c");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    fs::remove_all(dir_ / "missing");
    sdk.CustomEvent("d");
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(AnalyticsOutboxTest, WithAnOutboxMemoryKeepsOnlyTheLatestEvents) {
    Scene scene;
    AnalyticsModule sdk(scene.log(), AnalyticsModule::OutboxIn(dir_));
    AnalyticsModule inMemory(scene.log());
    // With a limit of K the events are numbered 0 to 3K + 4, so memory must end up holding exactly
    // 2K + 5 to 3K + 4.
    const std::size_t sent = AnalyticsModule::kKeptWithOutbox * 3 + 5;
    for (std::size_t i = 0; i < sent; ++i) {
        sdk.CustomEvent("event_" + std::to_string(i));
        inMemory.CustomEvent("event_" + std::to_string(i));
    }
    EXPECT_EQ(inMemory.sent().size(), sent) << "without an outbox memory is the only record";

    ASSERT_EQ(sdk.sent().size(), AnalyticsModule::kKeptWithOutbox);
    EXPECT_EQ(sdk.sent().front().name,
              "event_" + std::to_string(sent - AnalyticsModule::kKeptWithOutbox));
    EXPECT_EQ(sdk.sent().back().name, "event_" + std::to_string(sent - 1));
    // The outbox still has every one of them.
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), sent);
    EXPECT_EQ(nlohmann::json::parse(lines.front())["name"], "event_0");
}

TEST(AnalyticsModule, KeepsEveryEventInMemoryWithoutAnOutbox) {
    Scene scene;
    auto& sdk = scene.AddModule<AnalyticsModule>(scene.log());
    EXPECT_EQ(sdk.outbox(), nullptr);
    // The level object carries the number 7, so both calls below record it without being given it
    // again.
    const AnalyticsLevel level = sdk.LevelEvent(7);
    level.Complete(Params({{"a", "1"}}));
    level.Failed({});
    sdk.CustomEvent("x", {});

    // Level events have an empty name and custom events have level 0; the field a kind does not
    // use must hold these values for the lists to be equal.
    const std::vector<AnalyticsEvent> expected = {
        {AnalyticsEventKind::ProgressionComplete, "", 7, Params({{"a", "1"}})},
        {AnalyticsEventKind::ProgressionFailed, "", 7, AnalyticsParams{}},
        // An empty record is still the record form, unlike the name-only call.
        {AnalyticsEventKind::Custom, "x", 0, AnalyticsParams{}},
    };
    EXPECT_EQ(sdk.sent(), expected);
}

TEST(AnalyticsParams, AddingAKeyAgainReplacesItsValueInPlace) {
    // The second "a" turns the value from 1 to 3 but keeps its place at index 0, so the size is 2
    // and not 3.
    AnalyticsParams params = Params({{"a", "1"}, {"b", "2"}, {"a", "3"}});
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params.entries()[0], (AnalyticsParams::Entry{"a", "3"}));
    // Find returns a pointer that is null for an absent key, so it may be dereferenced only where
    // the key is known to exist.
    EXPECT_EQ(*params.Find("b"), "2");
    EXPECT_EQ(params.Find("c"), nullptr);
}

TEST(PelkinSDK, RoutesToTheModuleOfTheGivenScene) {
    Scene one;
    Scene two;
    auto& sdkOne = one.AddModule<AnalyticsModule>(one.log());
    auto& sdkTwo = two.AddModule<AnalyticsModule>(two.log());
    // Each scene gets one event, so routing everything to a single module would leave one list
    // empty and the other with two entries.
    PelkinSDK::CustomEvent(two, "build_shop1");
    PelkinSDK::CustomEvent(one, "build_house2", Params({{"k", "v"}}));

    ASSERT_EQ(sdkTwo.sent().size(), 1u);
    EXPECT_EQ(sdkTwo.sent()[0].name, "build_shop1");
    EXPECT_FALSE(sdkTwo.sent()[0].params.has_value());
    ASSERT_EQ(sdkOne.sent().size(), 1u);
    EXPECT_TRUE(sdkOne.sent()[0].params.has_value());

    // A scene without the module must raise an error instead of losing the event silently.
    // EXPECT_THROW also accepts types derived from std::logic_error.
    Scene bare;
    EXPECT_THROW(PelkinSDK::Analytics(bare), std::logic_error);
}
