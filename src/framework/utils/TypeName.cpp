/*
 * Turns a runtime type into a bare class name in two steps: the C++ ABI demangler, then removal of
 * the leading scopes.
 */
#include "framework/utils/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Corvel {

namespace {

// The demangler returns malloc'd memory, hence std::free as deleter. On failure the mangled name
// is passed on.
std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> plain(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && plain ? std::string(plain.get()) : std::string(mangled);
}

// Drops "ns::" and "(anonymous namespace)::" qualifiers before any template arguments.
std::string StripQualifiers(const std::string& name) {
    // Searching only before '<' keeps scopes inside the arguments: "a::Box<b::Item>" becomes
    // "Box<b::Item>".
    const std::size_t templateStart = name.find('<');
    const std::string_view head = std::string_view(name).substr(0, templateStart);
    const std::size_t lastScope = head.rfind("::");
    return lastScope == std::string_view::npos ? name : name.substr(lastScope + 2);
}

}  // namespace

std::string ClassNameOf(const std::type_info& type) {
    return StripQualifiers(Demangle(type.name()));
}

}  // namespace Corvel
