#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A content file (or a record graph) that cannot be used: names the file, the JSON pointer of
// the offending value and the reason, as "file: /children/2/components/0/speed: reason".
class ContentError : public std::runtime_error {
  public:
    ContentError(std::string file, std::string pointer, std::string reason);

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
