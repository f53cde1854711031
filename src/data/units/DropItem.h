#pragma once

#include <memory>
#include <string>

#include "data/save/PlayerData.h"
#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"

// A tool lying in the world (or offered by an enemy's drop list).
class DropItem : public engine::Component {
  public:
    // False while it is still landing: only an available tool can be picked up.
    bool Available = false;

    // Sprite shown in the item window.
    const std::string& Icon() const { return icon_; }
    const std::shared_ptr<Corvel::ItemData>& ItemData() const { return itemData_; }

    static void Describe(engine::TypeBuilder<DropItem>& type);

  private:
    std::string icon_;
    std::shared_ptr<Corvel::ItemData> itemData_;
};
