#pragma once

#include "data/DropItmes.h"
#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"

// The model of one tool inside a tool pack.
class ToolHolder : public engine::Component {
  public:
    DropItmes ItemType() const { return itemType_; }

    static void Describe(engine::TypeBuilder<ToolHolder>& type);

  private:
    DropItmes itemType_ = DropItmes::Sword1;
};
