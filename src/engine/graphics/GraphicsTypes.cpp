/*
 * Connects drawing, cameras and UI to the content system and to a scene. Registration ties the
 * names used in content to C++ enum values and members, the loader uses the registered Material
 * record to turn JSON into shared materials, and the installer gives the scene's GraphicsModule a
 * source that asks Resources for those materials by short name. The quoted names are the contract
 * with content: a member can be renamed freely as long as its string stays the same.
 */
#include "engine/graphics/GraphicsTypes.h"

#include "engine/camera/Camera.h"
#include "engine/content/RecordReader.h"
#include "engine/content/Resources.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Scene.h"
#include "engine/graphics/CameraBrain.h"
#include "engine/graphics/EffectLifetime.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/GroundRenderer.h"
#include "engine/graphics/LitCircle.h"
#include "engine/graphics/MainCamera.h"
#include "engine/graphics/MainLight.h"
#include "engine/graphics/MaterialName.h"
#include "engine/graphics/MergedGround.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/ShadowCaster.h"
#include "engine/graphics/VirtualCamera.h"
#include "engine/graphics/demo/DemoCounter.h"
#include "engine/runtime/ContentAccess.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvasList.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace engine {

namespace {

// Each enum is a table of text and value pairs, so content spells out a value and does not depend
// on the enumerators' order or numbers. A new enumerator needs an entry here before content can
// name it.
void RegisterEnums(TypeRegistry& r) {
    r.Enum<PrimitiveMesh>("PrimitiveMesh", {{"Box", PrimitiveMesh::Box},
                                            {"Sphere", PrimitiveMesh::Sphere},
                                            {"Cylinder", PrimitiveMesh::Cylinder},
                                            {"Cone", PrimitiveMesh::Cone},
                                            {"Capsule", PrimitiveMesh::Capsule},
                                            {"Plane", PrimitiveMesh::Plane},
                                            {"Disc", PrimitiveMesh::Disc}});
    r.Enum<RenderMode>("RenderMode", {{"ScreenOverlay", RenderMode::ScreenOverlay},
                                      {"WorldSpace", RenderMode::WorldSpace}});
    r.Enum<ImageType>("ImageType", {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
    r.Enum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                      {"Vertical", FillMethod::Vertical},
                                      {"Radial360", FillMethod::Radial360}});
    r.Enum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                      {"UpperCenter", TextAnchor::UpperCenter},
                                      {"UpperRight", TextAnchor::UpperRight},
                                      {"MiddleLeft", TextAnchor::MiddleLeft},
                                      {"MiddleCenter", TextAnchor::MiddleCenter},
                                      {"MiddleRight", TextAnchor::MiddleRight},
                                      {"LowerLeft", TextAnchor::LowerLeft},
                                      {"LowerCenter", TextAnchor::LowerCenter},
                                      {"LowerRight", TextAnchor::LowerRight}});
}

// Records are plain values without a game object of their own: Material is read from its own
// asset, while ParticleSettings sits inside an emitter's settings. Material's name is not a field
// here, which is why the loader fills it in separately.
void RegisterRecords(TypeRegistry& r) {
    r.Record<Material>("Material")
        .Field("color", &Material::color)
        .Field("emissive", &Material::emissive)
        .Field("lit", &Material::lit)
        .Field("transparent", &Material::transparent);
    r.Record<ParticleSettings>("ParticleSettings")
        .Field("burstCount", &ParticleSettings::burstCount)
        .Field("emissionRate", &ParticleSettings::emissionRate)
        .Field("lifetimeMin", &ParticleSettings::lifetimeMin)
        .Field("lifetimeMax", &ParticleSettings::lifetimeMax)
        .Field("speedMin", &ParticleSettings::speedMin)
        .Field("speedMax", &ParticleSettings::speedMax)
        .Field("direction", &ParticleSettings::direction)
        .Field("spread", &ParticleSettings::spread)
        .Field("gravity", &ParticleSettings::gravity)
        .Field("startSize", &ParticleSettings::startSize)
        .Field("endSize", &ParticleSettings::endSize)
        .Field("startColor", &ParticleSettings::startColor)
        .Field("endColor", &ParticleSettings::endColor)
        .Field("maxParticles", &ParticleSettings::maxParticles);
}

// Covers what is drawn in the world, along with the two helpers that end an effect and publish a
// lit circle.
void RegisterDrawing(TypeRegistry& r) {
    r.Component<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::material);
    r.Component<MergedGround>("MergedGround").Field("material", &MergedGround::material);
    // GroundRenderer builds its mesh from the outline and thickness in Awake, so a change to
    // either after that shows only once Rebuild is called.
    r.Component<GroundRenderer>("GroundRenderer")
        .Field("outline", &GroundRenderer::outline)
        .Field("thickness", &GroundRenderer::thickness)
        .Field("material", &GroundRenderer::material);
    r.Component<ShadowCaster>("ShadowCaster")
        .Field("radius", &ShadowCaster::radius)
        .Field("opacity", &ShadowCaster::opacity)
        .Field("groundLevel", &ShadowCaster::groundLevel);
    r.Component<MainLight>("MainLight")
        .Field("color", &MainLight::color)
        .Field("ambient", &MainLight::ambient);
    r.Component<ParticleEmitter>("ParticleEmitter")
        .Field("settings", &ParticleEmitter::settings)
        .Field("playOnAwake", &ParticleEmitter::playOnAwake);
    // Seconds of game time, counted again from zero each time the component is switched on.
    r.Component<EffectLifetime>("EffectLifetime").Field("lifetime", &EffectLifetime::lifetime);
    // The slot is appended to the shader global names: slot 2 writes "_ObjPos2" and "_Radius2".
    // Two circles that are on with the same slot overwrite each other's values.
    r.Component<LitCircle>("LitCircle")
        .Field("slot", &LitCircle::slot)
        .Field("radius", &LitCircle::radius);
}

void RegisterCameras(TypeRegistry& r) {
    // fieldOfView counts only for a perspective camera and orthographicSize only for an
    // orthographic one. CameraBrain remembers the field of view it first finds on a camera before
    // its shots start to overwrite it.
    r.Component<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane);
    r.Component<MainCamera>("MainCamera").Field("backgroundColor", &MainCamera::backgroundColor);
    // priority is compared only between cameras that are not isMain: of two with 5 and 10 the
    // second is shown, and a main one is shown only when no other is on. blendTime is the time to
    // blend into this shot, and also the time to leave it when the view returns to the main shot.
    r.Component<VirtualCamera>("VirtualCamera")
        .Field("follow", &VirtualCamera::follow)
        .Field("offset", &VirtualCamera::offset)
        .Field("lookAtOffset", &VirtualCamera::lookAtOffset)
        .Field("fieldOfView", &VirtualCamera::fieldOfView)
        .Field("priority", &VirtualCamera::priority)
        .Field("isMain", &VirtualCamera::isMain)
        .Field("blendTime", &VirtualCamera::blendTime);
}

void RegisterUi(TypeRegistry& r) {
    r.Component<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("sortingOrder", &Canvas::sortingOrder);
    r.Component<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    // "type" names the component in content, so the image's type is "imageType".
    r.Component<UiImage>("Image")
        .Field("color", &UiImage::color)
        .Field("raycastTarget", &UiImage::raycastTarget)
        .Field("sprite", &UiImage::sprite)
        .Field("imageType", &UiImage::type)
        .Field("fillMethod", &UiImage::fillMethod)
        .Field("fillOrigin", &UiImage::fillOrigin)
        .Field("fillAmount", &UiImage::fillAmount)
        .Field("clockwise", &UiImage::clockwise);
    // Content says "Text" and "Image" while the classes are UiText and UiImage, so search for the
    // quoted name when tracing a content file to its code.
    r.Component<UiText>("Text")
        .Field("color", &UiText::color)
        .Field("raycastTarget", &UiText::raycastTarget)
        .Field("text", &UiText::text)
        .Field("fontSize", &UiText::fontSize)
        .Field("alignment", &UiText::alignment);
    r.Component<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("pressedScale", &Button::pressedScale);
    r.Component<DemoCounter>("DemoCounter")
        .Field("label", &DemoCounter::label)
        .Field("prefix", &DemoCounter::prefix)
        .Field("count", &DemoCounter::count);
}

}  // namespace

// Enums and records are registered ahead of the components whose fields are made of them.
void RegisterGraphicsTypes(TypeRegistry& registry) {
    RegisterEnums(registry);
    RegisterRecords(registry);
    RegisterDrawing(registry);
    RegisterCameras(registry);
    RegisterUi(registry);
}

void RegisterGraphicsLoaders(Resources& resources) {
    // The loader works on the Resources it is handed at load time and captures nothing, so it
    // holds no pointer to the one it was registered with.
    resources.RegisterLoader<Material>([](Resources& r, const std::string& name) {
        auto material = std::make_shared<Material>();
        RecordReader(r.registry(), r.FilePath(name), JsonMode::Content, &r)
            .Read(r.Load(name), *material);
        // Asking for the asset name of an empty material name yields just the prefix, so the
        // folder is spelled in one place only.
        const std::string prefix = MaterialAssetName("");
        // The rfind at position 0 is a starts-with test: "Materials/Grass" becomes "Grass", and a
        // name without the prefix is kept whole.
        material->name = name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : name;
        // Handed out as const because the asset may be shared, so holders cannot change it for one
        // another.
        return std::shared_ptr<const Material>(material);
    });
}

// ContentAccess is looked up once, here, so it must already be in the scene and hold its resources
// when this runs. Otherwise the source stays empty and GraphicsModule gets no way to load
// materials from content.
void InstallGraphicsModules(Scene& scene) {
    MaterialLibrary::Source source;
    if (const auto* content = scene.GetModule<ContentAccess>(); content && content->resources()) {
        Resources* resources = content->resources();
        // Captures the bare pointer, so the Resources must outlive the module that keeps this
        // source. It adds the prefix that the loader strips again, which lets callers use the
        // short name throughout.
        source = [resources](const std::string& name) {
            return resources->LoadAsset<Material>(MaterialAssetName(name));
        };
    }
    scene.AddModule<GraphicsModule>(std::move(source));
    scene.AddModule<CameraBrain>();
    scene.AddModule<UiEventSystem>();
    scene.AddModule<UiCanvasList>();
}

}  // namespace engine
