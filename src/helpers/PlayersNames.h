#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Scene;
}

// Display nicknames, drawn at random; with removal they do not repeat until all were given.
class PlayersNames : public engine::Component {
  public:
    static constexpr std::size_t kBuiltInCount = 66;

    // The scene's one instance, made on an object of its own when there is none.
    static PlayersNames& instance(engine::Scene& scene);

    std::string GetName(bool Remove);
    // Back to the full built-in list, in its fixed order.
    void ReNewList();
    static const std::vector<std::string>& BuiltInNames();

    std::vector<std::string> namesList;
};
