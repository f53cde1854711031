/*
 * Builds a small scene for the graphics tests, with its modules in place and two materials ready
 * by name. The helpers add meshes, cameras and shots to that one scene, and Frame steps it, so
 * tests change objects through the returned references and then step to see the effect. A material
 * of another name is added before a mesh uses it.
 */
#pragma once

#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/graphics/CameraBrain.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/VirtualCamera.h"
#include "engine/input/Input.h"
#include "engine/runtime/ScreenInfo.h"
#include "engine/ui/UiEventSystem.h"

namespace graphicstest {

using namespace engine;

// A scene with a screen, input and the graphics modules, and a few named materials.
struct GraphicsWorld {
    // The references are filled from scene, and members are initialised in the order they are
    // declared, so scene has to stay the first member.
    explicit GraphicsWorld(int width = 540, int height = 960, std::uint64_t seed = 1)
        : screen(scene.AddModule<ScreenInfo>(width, height)),
          input(scene.AddModule<Input>()),
          graphics(scene.AddModule<GraphicsModule>()),
          brain(scene.AddModule<CameraBrain>()),
          events(scene.AddModule<UiEventSystem>()) {
        scene.random().Seed(seed);
        AddMaterial("Grass", {0.4f, 0.7f, 0.3f, 1.0f});
        AddMaterial("Rock", {0.5f, 0.5f, 0.55f, 1.0f});
    }

    void AddMaterial(const std::string& name, Vec4 color) {
        Material m;
        m.name = name;
        m.color = color;
        graphics.materials().Set(m);
    }

    // A component whose fields are set before it wakes, as when loaded from content.
    template <class T, class Setup>
    T& AddLoaded(GameObject& object, Setup setup) {
        // Setup runs between adding the component and Awaken, so a renderer finds its mesh and
        // material name already set when it wakes.
        scene.BeginLoad();
        T& component = object.AddComponent<T>();
        setup(component);
        scene.EndLoad();
        scene.Awaken(object);
        return component;
    }

    MeshRenderer& AddMesh(const std::string& name, PrimitiveMesh mesh, const std::string& material,
                          Vec3 position, GameObject* parent = nullptr) {
        GameObject& o = scene.CreateObject(name, parent);
        o.transform().SetLocalPosition(position);
        return AddLoaded<MeshRenderer>(o, [&](MeshRenderer& r) {
            r.mesh = mesh;
            r.material.name = material;
        });
    }

    Camera& AddCamera(Vec3 position = {0, 10, -8}, Vec3 lookAt = {0, 0, 0}) {
        GameObject& o = scene.CreateObject("Camera");
        o.transform().SetPosition(position);
        // The view direction is lookAt minus position: the defaults give (0, -10, 8), down and
        // forward.
        o.transform().SetRotation(LookRotation(lookAt - position));
        return o.AddComponent<Camera>();
    }

    VirtualCamera& AddShot(const std::string& name, bool isMain, GameObject* follow, Vec3 offset) {
        VirtualCamera& v = scene.CreateObject(name).AddComponent<VirtualCamera>();
        v.isMain = isMain;
        v.follow = follow;
        v.offset = offset;
        return v;
    }

    void Frame(float dt = 1.0f / 60.0f) { scene.Step(dt); }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        // The scene is stepped n times by dt, not once by n * dt, so per-frame work runs n times.
        for (int i = 0; i < n; ++i)
            Frame(dt);
    }

    Scene scene;
    ScreenInfo& screen;
    Input& input;
    GraphicsModule& graphics;
    CameraBrain& brain;
    UiEventSystem& events;
};

}  // namespace graphicstest
