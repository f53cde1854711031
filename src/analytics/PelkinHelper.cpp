/*
 * Turns game events into SDK analytics calls, with custom event names, keys and values first
 * brought to lower case with underscores. Callers reach the helper through Instance, which also
 * initializes the SDK; each event method passes its data through DataCreator, which cleans, logs
 * and collects it. Level results go to the event object that LevelStart stored, so LevelStart must
 * come before them.
 */
#include "analytics/PelkinHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/sdk/PelkinSDK.h"

using engine::AnalyticsParams;
using engine::PelkinSDK;

// Once a wrapper is stored, later calls return it before they reach the initialization. A helper
// already in the scene is preferred over a new one, so its own `logs` setting holds.
PelkinHelper& PelkinHelper::Instance(engine::Scene& scene) {
    engine::AnalyticsModule& sdk = PelkinSDK::Analytics(scene);
    if (auto stored = sdk.wrapper().As<PelkinHelper>()) return *stored;
    sdk.InitializeGameAnalytics();
    PelkinHelper* helper = scene.FindObjectOfType<PelkinHelper>(true);
    if (!helper) helper = &scene.CreateObject("PelkinHelper").AddComponent<PelkinHelper>();
    sdk.SetWrapper(*helper);
    return *helper;
}

void PelkinHelper::CustomEvent(std::string_view eventName, const PelkinData& data1,
                               const PelkinData& data2, const PelkinData& data3) {
    const std::string name = StringConverter(eventName);
    const AnalyticsParams params = DataCreator(name, data1, data2, data3);
    // data1 alone decides whether parameters are sent; DataCreator has already run by then, so its
    // logging happens either way.
    if (data1)
        PelkinSDK::CustomEvent(scene(), name, params);
    else
        PelkinSDK::CustomEvent(scene(), name);
}

void PelkinHelper::LevelStart(int level, const PelkinData& data1, const PelkinData& data2,
                              const PelkinData& data3) {
    levelEvent = PelkinSDK::Analytics(scene()).LevelEvent(level);
    levelEvent->Start(DataCreator("progression_start", data1, data2, data3));
}

void PelkinHelper::LevelComplete(const PelkinData& data1, const PelkinData& data2,
                                 const PelkinData& data3) {
    if (!levelEvent) {
        scene().log().Error("PelkinHelper: LevelComplete without LevelStart");
        return;
    }
    levelEvent->Complete(DataCreator("progression_complete", data1, data2, data3));
}

void PelkinHelper::LevelFailed(const PelkinData& data1, const PelkinData& data2,
                               const PelkinData& data3) {
    if (!levelEvent) {
        scene().log().Error("PelkinHelper: LevelFailed without LevelStart");
        return;
    }
    levelEvent->Failed(DataCreator("progression_failed", data1, data2, data3));
}

AnalyticsParams PelkinHelper::DataCreator(const std::string& eventName, const PelkinData& data1,
                                          const PelkinData& data2, const PelkinData& data3) {
    AnalyticsParams params;
    std::string text = "=== PelkinSDK: " + eventName + "\n";
    for (const PelkinData* data : {&data1, &data2, &data3}) {
        if (!*data) continue;
        std::string key = StringConverter((*data)->name);
        std::string value = StringConverter((*data)->value);
        // The text must be built before the moves below, which leave key and value unspecified.
        text += key + " = " + value + "\n";
        params.Add(std::move(key), std::move(value));
    }
    if (logs) scene().log().Info(text);
    return params;
}

// For example, "LevelUp Now" becomes "_level_up _now", then "_level_up__now", then "_level_up_now"
// and finally "level_up_now". Digits and other characters pass unchanged.
std::string PelkinHelper::StringConverter(std::string_view input) {
    std::string marked;
    marked.reserve(input.size() * 2);
    for (const char c : input) {
        if (c >= 'A' && c <= 'Z') {
            marked += '_';
            marked += static_cast<char>(c - 'A' + 'a');
        } else {
            marked += c;
        }
    }
    for (char& c : marked)
        if (c == ' ') c = '_';
    // One left-to-right pass: "___" becomes "__", not "_".
    std::string collapsed;
    collapsed.reserve(marked.size());
    for (std::size_t i = 0; i < marked.size(); ++i) {
        collapsed += marked[i];
        if (marked[i] == '_' && i + 1 < marked.size() && marked[i + 1] == '_') ++i;
    }
    // Only leading underscores go: "Done " ends as "done_". Empty input, or nothing but spaces and
    // underscores, gives an empty string.
    const std::size_t first = collapsed.find_first_not_of('_');
    return first == std::string::npos ? std::string() : collapsed.substr(first);
}
