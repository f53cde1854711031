#pragma once

#include "engine/sdk/AnalyticsParams.h"

namespace engine {

class AnalyticsModule;

// Level-progression handle. It reports to the SDK of the scene it came from and must not
// outlive that scene.
class AnalyticsLevel {
  public:
    int level() const { return level_; }

    void Start(const AnalyticsParams& params) const;
    void Complete(const AnalyticsParams& params) const;
    void Failed(const AnalyticsParams& params) const;

  private:
    friend class AnalyticsModule;
    AnalyticsLevel(AnalyticsModule& sdk, int level) : sdk_(&sdk), level_(level) {}

    AnalyticsModule* sdk_;
    int level_;
};

}  // namespace engine
