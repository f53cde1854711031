#pragma once

#include <vector>

#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ToolHolder;

// The models of every tool of one kind; exactly one is shown at a time.
class ToolPack : public engine::Component {
  public:
    const std::vector<engine::Ref<ToolHolder>>& ToolHolders() const { return toolHolders_; }

    static void Describe(engine::TypeBuilder<ToolPack>& type);

  private:
    std::vector<engine::Ref<ToolHolder>> toolHolders_;
};
