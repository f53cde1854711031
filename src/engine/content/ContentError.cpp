/*
 * Builds the one-line message of a content failure and keeps its three parts for separate access.
 */
#include "engine/content/ContentError.h"

namespace engine {

namespace {
std::string Compose(const std::string& file, const std::string& pointer,
                    const std::string& reason) {
    std::string out = file;
    if (!pointer.empty()) out += ": " + pointer;
    return out + ": " + reason;
}
}  // namespace

// The base is initialised first, so Compose reads the strings before they are moved into the
// members.
ContentError::ContentError(std::string file, std::string pointer, std::string reason)
    : std::runtime_error(Compose(file, pointer, reason)),
      file_(std::move(file)),
      pointer_(std::move(pointer)),
      reason_(std::move(reason)) {}

}  // namespace engine
