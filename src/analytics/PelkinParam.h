#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <utility>

// One optional named parameter of a wrapped analytics event: a text name and a value kept in
// its text form. Integers print plainly, floats in their shortest round-trip form.
struct PelkinParam {
    PelkinParam(std::string name, std::string value)
        : name(std::move(name)), value(std::move(value)) {}
    PelkinParam(std::string name, const char* value) : name(std::move(name)), value(value) {}
    PelkinParam(std::string name, std::string_view value) : name(std::move(name)), value(value) {}
    PelkinParam(std::string name, bool value)
        : name(std::move(name)), value(value ? "true" : "false") {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) PelkinParam(std::string name, T value)
        : name(std::move(name)), value(std::to_string(value)) {}
    PelkinParam(std::string name, float value);
    PelkinParam(std::string name, double value);

    std::string name;
    std::string value;
};
