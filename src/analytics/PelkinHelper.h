#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "analytics/PelkinParam.h"
#include "engine/core/Component.h"
#include "engine/sdk/AnalyticsLevel.h"
#include "engine/sdk/AnalyticsParams.h"

namespace engine {
class Scene;
}

using PelkinData = std::optional<PelkinParam>;

// The game's analytics wrapper: normalises event names, attaches up to three named parameters,
// logs a readable summary and hands the event to the publisher's SDK of its scene.
class PelkinHelper : public engine::Component {
  public:
    // The scene's one wrapper. The first call initialises the game-analytics platform, then
    // takes the first PelkinHelper in the scene (inactive ones included) or creates an object
    // "PelkinHelper" carrying a new one; later calls return that one. It is kept by the scene's
    // SDK, so a new scene starts over.
    static PelkinHelper& Instance(engine::Scene& scene);

    // data1 alone decides the form: present -> sent with the parameter record, absent -> sent
    // by name alone (the record is still built and logged).
    void CustomEvent(std::string_view eventName, const PelkinData& data1 = std::nullopt,
                     const PelkinData& data2 = std::nullopt,
                     const PelkinData& data3 = std::nullopt);
    void LevelStart(int level, const PelkinData& data1 = std::nullopt,
                    const PelkinData& data2 = std::nullopt, const PelkinData& data3 = std::nullopt);
    // Both need an earlier LevelStart; without one an error is logged and nothing is sent.
    void LevelComplete(const PelkinData& data1 = std::nullopt,
                       const PelkinData& data2 = std::nullopt,
                       const PelkinData& data3 = std::nullopt);
    void LevelFailed(const PelkinData& data1 = std::nullopt, const PelkinData& data2 = std::nullopt,
                     const PelkinData& data3 = std::nullopt);

    bool logs = true;
    std::optional<engine::AnalyticsLevel> levelEvent;

  private:
    engine::AnalyticsParams DataCreator(const std::string& eventName, const PelkinData& data1,
                                        const PelkinData& data2, const PelkinData& data3);
    static std::string StringConverter(std::string_view input);
};
