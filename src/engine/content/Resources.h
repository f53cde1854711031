#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "engine/content/ContentError.h"
#include "engine/content/Json.h"
#include "engine/content/Placement.h"
#include "engine/content/Template.h"

namespace engine {

class GameObject;
class Scene;
class TypeRegistry;

// The content folder: `Load("Levels/Level 1")` reads `<root>/Levels/Level 1.json` once and keeps
// it parsed. Builds trees from templates and clones live trees. Other asset kinds (materials,
// controllers...) are read by loaders their modules register; assets are cached per kind.
class Resources {
  public:
    template <class T>
    using Loader = std::function<std::shared_ptr<const T>(Resources&, const std::string& name)>;

    Resources(const TypeRegistry& registry, std::filesystem::path root);
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    const TypeRegistry& registry() const { return registry_; }
    const std::filesystem::path& root() const { return root_; }

    // The file a name stands for, as errors show it.
    std::string FilePath(const std::string& name) const;
    bool Exists(const std::string& name) const;
    // Parsed and cached; a missing or malformed file is a ContentError naming it.
    const Json& Load(const std::string& name);
    std::shared_ptr<const Json> LoadShared(const std::string& name);

    template <class T>
    void RegisterLoader(Loader<T> loader) {
        loaders_[std::type_index(typeid(T))] = [loader = std::move(loader)](
                                                   Resources& r, const std::string& name) {
            return std::static_pointer_cast<const void>(loader(r, name));
        };
    }
    // Cached per kind and name. Templates need no loader; another kind without one is a
    // std::logic_error.
    template <class T>
    std::shared_ptr<const T> LoadAsset(const std::string& name) {
        return std::static_pointer_cast<const T>(LoadAny(std::type_index(typeid(T)), name));
    }
    std::shared_ptr<const Template> LoadTemplate(const std::string& name) {
        return LoadAsset<Template>(name);
    }

    // A new tree from a template; with a placement its root goes to that world pose, otherwise
    // it keeps the template's own transform. Awake runs with every field in place.
    GameObject& Instantiate(Scene& scene, const std::string& name, GameObject* parent = nullptr,
                            const Placement& placement = {});
    GameObject& Instantiate(Scene& scene, const std::string& name, GameObject* parent,
                            const Vec3& position, const Quat& rotation) {
        return Instantiate(scene, name, parent, Placement{position, rotation});
    }
    GameObject& Instantiate(Scene& scene, const TemplateRef& ref, GameObject* parent = nullptr,
                            const Placement& placement = {}) {
        return Instantiate(scene, ref.name(), parent, placement);
    }
    // A copy of a live tree: every component through its factory and its fields, references
    // into the tree re-pointed to the copy, others kept; local transform values copied.
    GameObject& Instantiate(Scene& scene, const GameObject& original, GameObject* parent = nullptr,
                            const Placement& placement = {});

  private:
    using AnyLoader =
        std::function<std::shared_ptr<const void>(Resources&, const std::string& name)>;

    std::shared_ptr<const void> LoadAny(std::type_index type, const std::string& name);
    std::shared_ptr<const Template> MakeTemplate(const std::string& name);

    const TypeRegistry& registry_;
    std::filesystem::path root_;
    std::unordered_map<std::string, std::shared_ptr<const Json>> files_;
    std::unordered_map<std::type_index, AnyLoader> loaders_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> assets_;
};

}  // namespace engine
