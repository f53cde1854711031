/*
 * Finds controllers by content name, loading each on first use and handing out the cached copy
 * afterwards.
 */
#include "engine/anim/ControllerLibrary.h"

#include "engine/anim/AnimError.h"

namespace engine {

std::shared_ptr<const AnimatorController> ControllerLibrary::Get(const std::string& name) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    const std::filesystem::path path = root_ / (name + ".json");
    // With the error code, a failed file query ends in the AnimError below instead of a filesystem
    // exception.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        throw AnimError(path.string(), "", "file not found");
    auto controller =
        std::make_shared<const AnimatorController>(AnimatorController::LoadFile(path, name));
    // Reached after a successful load, so a failed name is tried again next time.
    cache_.emplace(name, controller);
    return controller;
}

AnimationSystem::ControllerLoader ControllerLibrary::Loader(std::filesystem::path contentRoot) {
    // Copies of the returned loader share this library and its cache.
    auto library = std::make_shared<ControllerLibrary>(std::move(contentRoot));
    return [library](const std::string& name) { return library->Get(name); };
}

}  // namespace engine
