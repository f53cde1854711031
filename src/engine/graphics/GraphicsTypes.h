#pragma once

namespace engine {

class Resources;
class Scene;
class TypeRegistry;

// The components and records of drawing, camera and UI that content may name, with their fields:
// MeshRenderer, GroundRenderer, ShadowCaster, MainLight, ParticleEmitter (ParticleSettings),
// LitCircle, VirtualCamera, MainCamera, Camera, Canvas, RectTransform, Image, Text, Button,
// DemoCounter, and the Material record of content/Materials/*.json.
void RegisterGraphicsTypes(TypeRegistry& registry);
// Reads content/Materials/<Name>.json strictly as the asset "Materials/<Name>".
void RegisterGraphicsLoaders(Resources& resources);
// GraphicsModule (materials from the scene's ContentAccess, when it has one), CameraBrain and
// UiEventSystem, in that order.
void InstallGraphicsModules(Scene& scene);

}  // namespace engine
