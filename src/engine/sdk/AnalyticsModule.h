#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneModule.h"
#include "engine/sdk/AnalyticsEvent.h"
#include "engine/sdk/AnalyticsLevel.h"
#include "engine/sdk/AnalyticsOutbox.h"

namespace engine {

// The publisher's analytics SDK, standing in for the real one: every event is logged, appended
// as one JSON line to the outbox and kept in memory for inspection. There is no network; a real
// transport would read the outbox. With an outbox, which is the record, memory keeps only the
// latest kKeptWithOutbox events, so that a long play does not pile them up; without one (tests)
// it keeps them all. One per scene, so that every test gets a fresh one.
class AnalyticsModule : public SceneModule {
  public:
    static constexpr const char* kOutboxFileName = "analytics-outbox.jsonl";
    static constexpr std::size_t kKeptWithOutbox = 64;
    static std::filesystem::path OutboxIn(const std::filesystem::path& saveDir) {
        return saveDir / kOutboxFileName;
    }

    // No outbox path: events are kept in memory and logged only (tests).
    explicit AnalyticsModule(Log& log, std::optional<std::filesystem::path> outbox = std::nullopt);

    void CustomEvent(std::string_view name);
    void CustomEvent(std::string_view name, const AnalyticsParams& params);
    // The progression handle for a level; its reports go to this SDK.
    AnalyticsLevel LevelEvent(int level);

    // The second analytics platform of the game: it is only ever initialised.
    void InitializeGameAnalytics();
    int gameAnalyticsInitCount() const { return gameAnalyticsInits_; }

    // The game's wrapper component for this scene, kept here so the game needs no global for it.
    Ref<Component> wrapper() const { return wrapper_; }
    void SetWrapper(Component& wrapper) { wrapper_ = Ref<Component>(wrapper); }

    // The events sent through this SDK (see above: all, or the latest), oldest first.
    const std::vector<AnalyticsEvent>& sent() const { return sent_; }
    const AnalyticsOutbox* outbox() const { return outbox_ ? &*outbox_ : nullptr; }

  private:
    friend class AnalyticsLevel;
    void Send(AnalyticsEvent event);

    Log& log_;
    std::optional<AnalyticsOutbox> outbox_;
    std::vector<AnalyticsEvent> sent_;
    Ref<Component> wrapper_;
    int gameAnalyticsInits_ = 0;
};

}  // namespace engine
