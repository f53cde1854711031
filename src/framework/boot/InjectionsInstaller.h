#pragma once

#include <memory>
#include <vector>

#include "data/Injectable.h"
#include "framework/boot/Installer.h"

namespace Corvel {

// Fills every system's injectable fields when the game is about to start.
class InjectionsInstaller : public Installer {
  public:
    std::vector<std::shared_ptr<Injectable>> additionalInjections;

    int Order() const override { return 100; }
    void Process() override;
    void Inject();
};

}  // namespace Corvel
