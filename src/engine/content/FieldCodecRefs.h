#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/content/AssetRef.h"
#include "engine/content/FieldCodecBase.h"
#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// A record reachable from several places: null, or the record; in a record graph the second
// and later occurrences are {"$ref": n} to the first, which carries "$id": n.
template <class X>
struct FieldCodec<std::shared_ptr<X>> {
    static constexpr bool kSceneRef = false;
    static constexpr bool kPlain = false;

    static const TypeInfo& Type(const TypeRegistry& registry) {
        return registry.Get<X>(TypeKind::Record);
    }
    static void Read(const Json& json, std::shared_ptr<X>& value, ReadContext& ctx) {
        value = std::static_pointer_cast<X>(ctx.ReadShared(json, Type(ctx.registry())));
    }
    static Json Write(const std::shared_ptr<X>& value, WriteContext& ctx) {
        return ctx.WriteShared(value.get(), Type(ctx.registry()));
    }
    static void Emit(const std::shared_ptr<X>& value, CborWriter& out, WriteContext& ctx) {
        ctx.EmitShared(value.get(), Type(ctx.registry()), out);
    }
    static void Copy(const std::shared_ptr<X>& from, std::shared_ptr<X>& to, CopyContext& ctx) {
        to = std::static_pointer_cast<X>(ctx.CopyShared(from.get(), Type(ctx.registry())));
    }
    static void Deps(std::vector<TypeDep>& out) {
        out.push_back({std::type_index(typeid(X)), TypeKind::Record});
    }
};

// A scene object or component: {"path": "A/B"} from the root of the file it is written in,
// resolved to that object or to its first component that is a T; null is empty.
template <class T>
requires(std::is_same_v<T, GameObject> ||
         std::is_base_of_v<Component, T>) struct FieldCodec<Ref<T>> {
    static constexpr bool kSceneRef = true;
    static constexpr bool kPlain = false;

    static void Read(const Json& json, Ref<T>& value, ReadContext& ctx) {
        Ref<T>* target = &value;
        ctx.ReadSceneRef(
            json, Expected(ctx.registry()),
            [target](GameObject& object) {
                if constexpr (std::is_same_v<T, GameObject>) {
                    *target = &object;
                    return true;
                } else {
                    T* component = object.GetComponent<T>();
                    *target = component;
                    return component != nullptr;
                }
            },
            [target] { target->Reset(); });
    }
    static Json Write(const Ref<T>& value, WriteContext& ctx) {
        if (!value || ctx.mode() == JsonMode::Graph) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return ctx.WriteSceneRef(value.get());
        } else {
            return ctx.WriteSceneRef(&value->gameObject());
        }
    }
    static void Copy(const Ref<T>& from, Ref<T>& to, CopyContext& ctx) {
        Object* mapped = ctx.Mapped(static_cast<const Object*>(from.get()));
        to = mapped ? Ref<T>(dynamic_cast<T*>(mapped)) : from;
    }
    static void Deps(std::vector<TypeDep>&) {}

  private:
    static std::string Expected(const TypeRegistry& registry) {
        if constexpr (std::is_same_v<T, GameObject>) {
            return "";
        } else {
            const TypeInfo* type = registry.Find<T>();
            return type ? type->name() : typeid(T).name();
        }
    }
};

// {"asset": "Prefabs/Wood"} or null. With Resources at hand the asset is loaded, and in
// authored content it must exist.
template <class T>
struct FieldCodec<AssetRef<T>> : PlainCodec<AssetRef<T>> {
    static void Read(const Json& json, AssetRef<T>& value, ReadContext& ctx) {
        if (json.is_null()) {
            value = AssetRef<T>();
            return;
        }
        if (!json.is_object()) ctx.FailType(json, "an asset reference {\"asset\": ...} or null");
        auto name = json.find("asset");
        if (name == json.end() || json.size() != 1)
            ctx.Fail("an asset reference has exactly one key, \"asset\"");
        {
            auto scope = ctx.At("asset");
            if (!name->is_string()) ctx.FailType(*name, "a string");
        }
        const std::string assetName = name->get<std::string>();
        std::shared_ptr<const T> asset;
        if (Resources* resources = ctx.resources()) {
            try {
                asset = resources->LoadAsset<T>(assetName);
            } catch (const ContentError& e) {
                // A save outlives renamed assets; authored content must not.
                if (ctx.strict()) ctx.Fail("asset '" + assetName + "': " + e.what());
            }
        }
        value = AssetRef<T>(assetName, std::move(asset));
    }
    static Json Write(const AssetRef<T>& value, WriteContext&) {
        if (value.empty()) return nullptr;
        return Json{{"asset", value.name()}};
    }
};

}  // namespace engine
