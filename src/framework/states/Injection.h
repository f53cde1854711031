#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "data/Injectable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Corvel {

// One object handed to systems by type: a shared record or a scene component (a screen).
struct InjectItem {
    std::shared_ptr<Injectable> object;
    engine::Ref<engine::Component> component;
};

enum class FieldAccess { Private, Protected, Public };

// An injectable field of a system, with the class that declares it, so that a private field
// inherited from a base class is left alone.
struct InjectionSite {
    std::type_index declaredBy;
    FieldAccess access;
    std::function<void(const InjectItem&)> offer;
};

class InjectionSites {
  public:
    template <class Owner, class F>
    InjectionSites& Field(std::shared_ptr<F>& field, FieldAccess access) {
        sites_.push_back({typeid(Owner), access, [&field](const InjectItem& item) {
                              if (auto typed = std::dynamic_pointer_cast<F>(item.object))
                                  field = typed;
                          }});
        return *this;
    }
    template <class Owner, class F>
    InjectionSites& Field(engine::Ref<F>& field, FieldAccess access) {
        sites_.push_back({typeid(Owner), access, [&field](const InjectItem& item) {
                              if (auto* typed = dynamic_cast<F*>(item.component.get()))
                                  field = typed;
                          }});
        return *this;
    }
    const std::vector<InjectionSite>& sites() const { return sites_; }

  private:
    std::vector<InjectionSite> sites_;
};

}  // namespace Corvel
