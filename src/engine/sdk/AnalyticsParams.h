#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The parameter record of an analytics event: text keys with text values, in the order they
// were first added. Adding a key again replaces its value in place, as a dictionary would.
class AnalyticsParams {
  public:
    using Entry = std::pair<std::string, std::string>;

    void Add(std::string key, std::string value);
    // Nullptr when the key is absent.
    const std::string* Find(std::string_view key) const;

    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

    bool operator==(const AnalyticsParams&) const = default;

  private:
    std::vector<Entry> entries_;
};

}  // namespace engine
