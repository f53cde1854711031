#pragma once

#include <string>

#include "engine/content/FieldCodecBase.h"
#include "engine/content/Resources.h"
#include "engine/render/Material.h"

namespace engine {

// "Grass" is the asset "Materials/Grass", the file content/Materials/Grass.json.
inline std::string MaterialAssetName(const std::string& name) {
    return "Materials/" + name;
}

// A renderer's material, by name. In content it is a plain string ("Grass"); with the content
// folder at hand a name without a material file is an error at that place in the file. Empty
// is the default material.
struct MaterialName {
    std::string name;

    bool operator==(const MaterialName&) const = default;
};

template <>
struct FieldCodec<MaterialName> : PlainCodec<MaterialName> {
    static void Read(const Json& json, MaterialName& value, ReadContext& ctx) {
        if (!json.is_string()) ctx.FailType(json, "a material name");
        const std::string name = json.get<std::string>();
        if (!name.empty() && ctx.resources() && ctx.strict()) {
            try {
                ctx.resources()->LoadAsset<Material>(MaterialAssetName(name));
            } catch (const ContentError& e) {
                ctx.Fail("material '" + name + "': " + e.what());
            }
        }
        value.name = name;
    }
    static Json Write(const MaterialName& value, WriteContext&) { return value.name; }
};

}  // namespace engine
