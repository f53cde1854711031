#pragma once

#include "engine/core/Component.h"

namespace Corvel {

class IInstaller {
  public:
    virtual ~IInstaller() = default;
    virtual int Order() const = 0;
    virtual void Process() = 0;
};

// A start-up step run once by the root component, in ascending Order.
class Installer : public engine::Component, public IInstaller {};

}  // namespace Corvel
