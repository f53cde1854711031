/*
 * Gives content tests a throwaway copy of the fixture folder and helpers to change its JSON. A
 * test creates a FixtureCopy, calls Edit with a function that uses Child, Component or the Remove
 * helpers, and then loads the content from root(). The lookups throw when the named object or
 * component is missing, so a test cannot go on with an edit that changed nothing.
 */
#pragma once

// A copy of the small fixture content folder that a test may break in one place.

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/content/Json.h"

namespace content_test {

// LK_SOURCE_DIR must be a string literal, since it is joined to the path at compile time.
inline const std::filesystem::path kFixture = LK_SOURCE_DIR "/tests/content/fixture";

inline engine::Json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return engine::Json::parse(in);
}

inline void WriteJson(const std::filesystem::path& file, const engine::Json& json) {
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    std::ofstream(file) << json.dump(1);
}

// The child of `node` named `name`, following "A/B" paths.
inline engine::Json& Child(engine::Json& node, const std::string& path) {
    engine::Json* at = &node;
    std::size_t start = 0;
    while (start <= path.size()) {
        // Without a further slash find gives npos, which min cuts to the path's length. start then
        // passes the end and the loop stops.
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        engine::Json* next = nullptr;
        for (auto& child : (*at)["children"])
            if (child.value("name", "") == name) next = &child;
        if (!next) throw std::out_of_range("fixture has no object " + path);
        at = next;
        start = end + 1;
    }
    return *at;
}

// The first component of `type` on `node`.
inline engine::Json& Component(engine::Json& node, const std::string& type) {
    for (auto& component : node["components"])
        if (component.value("type", "") == type) return component;
    throw std::out_of_range("fixture object has no " + type);
}

inline void RemoveComponent(engine::Json& node, const std::string& type) {
    auto& list = node["components"];
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->value("type", "") == type) {
            // Erasing invalidates the iterators, so the function returns at once and removes only
            // the first match.
            list.erase(it);
            return;
        }
    throw std::out_of_range("fixture object has no " + type);
}

// Looks at direct children only; for a deeper one, pass the parent found by Child.
inline void RemoveChild(engine::Json& node, const std::string& name) {
    auto& list = node["children"];
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->value("name", "") == name) {
            list.erase(it);
            return;
        }
    throw std::out_of_range("fixture has no object " + name);
}

// A private copy of the fixture, removed when the test ends.
class FixtureCopy {
  public:
    FixtureCopy() {
        static std::atomic<int> counter{0};
        // The process id separates test processes running side by side, and the counter separates
        // copies within one process.
        root_ = std::filesystem::temp_directory_path() /
                ("lk-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Clears a folder left behind by an earlier process that had the same id.
        std::filesystem::remove_all(root_);
        std::filesystem::copy(kFixture, root_, std::filesystem::copy_options::recursive);
    }
    ~FixtureCopy() {
        // With an error code a failed removal is ignored instead of throwing from the destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // Two owners of one folder would delete it under each other, so copying is ruled out.
    FixtureCopy(const FixtureCopy&) = delete;
    FixtureCopy& operator=(const FixtureCopy&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // Rewrites one file ("Levels/Level 1.json") after `change` has edited its JSON.
    void Edit(const std::string& file, const std::function<void(engine::Json&)>& change) {
        engine::Json json = ReadJson(root_ / file);
        change(json);
        WriteJson(root_ / file, json);
    }

  private:
    std::filesystem::path root_;
};

}  // namespace content_test
