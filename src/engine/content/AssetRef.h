#pragma once

#include <memory>
#include <string>
#include <utility>

namespace engine {

// A reference to a named asset (a template, a material, a controller...) kept by name, with the
// loaded asset when it was resolved through Resources. JSON: {"asset": "Prefabs/Wood"} or null.
template <class T>
class AssetRef {
  public:
    AssetRef() = default;
    explicit AssetRef(std::string name, std::shared_ptr<const T> asset = nullptr)
        : name_(std::move(name)), asset_(std::move(asset)) {}

    const std::string& name() const { return name_; }
    bool empty() const { return name_.empty(); }
    explicit operator bool() const { return !name_.empty(); }

    // nullptr until resolved.
    const T* get() const { return asset_.get(); }
    const T* operator->() const { return asset_.get(); }
    const T& operator*() const { return *asset_; }
    const std::shared_ptr<const T>& shared() const { return asset_; }

    bool operator==(const AssetRef& other) const { return name_ == other.name_; }

  private:
    std::string name_;
    std::shared_ptr<const T> asset_;
};

}  // namespace engine
