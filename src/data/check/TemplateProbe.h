#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/prefs/PrefsStore.h"

namespace engine {
class GameObject;
class Resources;
class Scene;
class TypeRegistry;
}  // namespace engine

namespace content_check {

// A scratch scene with the engine's modules in which templates are built to look at what they
// carry. Each template is built once; a template that does not load gives null and its error.
class TemplateProbe {
  public:
    explicit TemplateProbe(engine::Resources& resources);
    ~TemplateProbe();
    TemplateProbe(const TemplateProbe&) = delete;
    TemplateProbe& operator=(const TemplateProbe&) = delete;

    // The root of the built template, or null (then `error` says why).
    engine::GameObject* Build(const std::string& name, std::string* error = nullptr);

    // The registry the templates are read with (names of enumerations, for messages).
    const engine::TypeRegistry& registry() const;

    // A fresh scene like the probe's, for whole files.
    static std::unique_ptr<engine::Scene> MakeScene(engine::Resources& resources,
                                                    engine::PrefsStore& prefs);

  private:
    struct Built {
        engine::GameObject* root = nullptr;
        std::string error;
    };

    engine::Resources& resources_;
    engine::PrefsStore prefs_;
    std::unique_ptr<engine::Scene> scene_;
    std::map<std::string, Built> built_;
};

}  // namespace content_check
