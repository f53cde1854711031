#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// An animator controller file that cannot be used: names the file, the JSON pointer of the
// offending value and the reason, as "Animation/Player.json: /states/2/clip/length: reason".
class AnimError : public std::runtime_error {
  public:
    AnimError(std::string file, std::string pointer, std::string reason);

    const std::string& file() const { return file_; }
    // JSON pointer ("" for the whole document).
    const std::string& pointer() const { return pointer_; }
    const std::string& reason() const { return reason_; }

  private:
    std::string file_;
    std::string pointer_;
    std::string reason_;
};

}  // namespace engine
