#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

// Controllers read from the content folder by content name: "Animation/Player" is
// `<root>/Animation/Player.json`, read once and shared.
class ControllerLibrary {
  public:
    explicit ControllerLibrary(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

    // An AnimError naming the file when it is missing or malformed.
    std::shared_ptr<const AnimatorController> Get(const std::string& name);

    // A loader for AnimationSystem that reads through a library of its own.
    static AnimationSystem::ControllerLoader Loader(std::filesystem::path contentRoot);

  private:
    std::filesystem::path root_;
    std::map<std::string, std::shared_ptr<const AnimatorController>> cache_;
};

}  // namespace engine
