/*
 * Registers PelkinHelper by name with its `logs` field, and wraps that registration in an area
 * named "analytics".
 */
#include "analytics/AnalyticsTypes.h"

#include "analytics/PelkinHelper.h"
#include "engine/content/TypeBuilder.h"

void RegisterAnalyticsTypes(engine::TypeRegistry& registry) {
    registry.Component<PelkinHelper>("PelkinHelper").Field("logs", &PelkinHelper::logs);
}

Corvel::GameArea AnalyticsArea() {
    return {"analytics", RegisterAnalyticsTypes, nullptr};
}
