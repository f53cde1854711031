/*
 * Joins file, JSON pointer and reason into one exception message, keeping each part.
 */
#include "engine/anim/AnimError.h"

#include <utility>

namespace engine {

namespace {
std::string Compose(const std::string& file, const std::string& pointer,
                    const std::string& reason) {
    return file + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " + reason;
}
}  // namespace

// The base is initialised first, so Compose reads the strings before they are moved.
AnimError::AnimError(std::string file, std::string pointer, std::string reason)
    : std::runtime_error(Compose(file, pointer, reason)),
      file_(std::move(file)),
      pointer_(std::move(pointer)),
      reason_(std::move(reason)) {}

}  // namespace engine
