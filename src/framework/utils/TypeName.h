#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Corvel {

// The bare class name of a type as its author wrote it: "Bootstrap", not a mangled symbol and
// without namespaces. Template arguments are kept as they stand.
std::string ClassNameOf(const std::type_info& type);

// A class may name itself with `static constexpr std::string_view kClassName = "...";`;
// otherwise the name comes from the type.
template <class T>
const std::string& ClassName() {
    static const std::string name = [] {
        if constexpr (requires {
                          { T::kClassName } -> std::convertible_to<std::string_view>;
                      }) {
            return std::string(std::string_view(T::kClassName));
        } else {
            return ClassNameOf(typeid(T));
        }
    }();
    return name;
}

}  // namespace Corvel
