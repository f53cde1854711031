/*
 * Checks that a text is an http or https address and hands it to the installed backend. The
 * address is judged first, so a bad one is reported as such even without a backend.
 */
#include "engine/runtime/Browser.h"

#include <algorithm>
#include <cctype>

namespace engine {

bool Browser::IsWebAddress(std::string_view url) {
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool web = lower.starts_with("https://") || lower.starts_with("http://");
    // A control character or a space has no place in an address handed to another program.
    const bool clean =
        std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
    return web && clean && url.size() > lower.find("//") + 2;
}

bool Browser::Open(std::string_view url, std::string& error) {
    last_ = std::string(url);
    if (!IsWebAddress(url)) {
        error = "not a web address: '" + last_ + "'";
        return false;
    }
    if (!backend_) {
        error = "no browser in this run";
        return false;
    }
    return backend_(last_, error);
}

}  // namespace engine
