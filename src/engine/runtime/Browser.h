#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/SceneModule.h"

namespace engine {

// Opens web addresses in the device's browser. Only http and https addresses are opened: an
// address comes from content, and nothing else (a file, a custom scheme that starts a program)
// is a web page. Without a backend (headless runs, tests) nothing is opened. Every refusal or
// failure returns the reason; the game logs it and plays on.
class Browser : public SceneModule {
  public:
    // True when the address was handed to the browser; otherwise `error` says why.
    using Backend = std::function<bool(const std::string& url, std::string& error)>;

    void SetBackend(Backend backend) { backend_ = std::move(backend); }
    bool Open(std::string_view url, std::string& error);

    static bool IsWebAddress(std::string_view url);
    // Every address asked for, opened or not, for tests and the state dump.
    const std::string& lastRequested() const { return last_; }

  private:
    Backend backend_;
    std::string last_;
};

}  // namespace engine
