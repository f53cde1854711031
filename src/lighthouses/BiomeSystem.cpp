/*
 * At start, walks the level's resource spots and replaces the materials of their pieces, chosen by
 * the spot's biome and by whether its pickup template yields wood. The resource type is read from
 * a throwaway instance of the template and remembered by template name, so spots sharing a
 * template cost one instance.
 */
#include "lighthouses/BiomeSystem.h"

#include "data/GameData.h"
#include "data/world/Biome.h"
#include "data/world/Level.h"
#include "data/world/PickUpItem.h"
#include "data/world/ResourceSpot.h"
#include "engine/core/Scene.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/runtime/ContentAccess.h"

void BiomeSystem::OnInit() {
    for (const auto& spot : game->Level->ResourceSpots()) {
        // Without a pickup template there is no resource to read, so the pieces of such a spot
        // keep their materials.
        if (!spot || spot->PickUpItem().empty()) continue;
        const engine::MaterialName& material = MaterialFor(*spot, PieceResource(*spot));
        for (const auto& piece : spot->SpotPieces()) {
            if (!piece) continue;
            engine::MeshRenderer* renderer = piece->GetComponent<engine::MeshRenderer>();
            // This skips the children too; below a piece with a renderer, only direct children are
            // dressed.
            if (!renderer) continue;
            renderer->SetMaterial(material.name);
            for (engine::GameObject* child : piece->children())
                if (auto* inner = child->GetComponent<engine::MeshRenderer>())
                    inner->SetMaterial(material.name);
        }
    }
}

const engine::MaterialName& BiomeSystem::MaterialFor(const ResourceSpot& spot,
                                                     ResourceType type) const {
    const bool wood = type == ResourceType::Wood;
    switch (spot.Biome()) {
        case Biome::Biome2:
            return wood ? ToxicBiomeWood : ToxicBiomeStone;
        case Biome::Biome3:
            return wood ? CaveBiomeWood : CaveBiomeStone;
        case Biome::Biome1:
            // Biome1 shares the desert result with any value that matches no case.
            break;
    }
    return wood ? DesertBiomeWood : DesertBiomeStone;
}

ResourceType BiomeSystem::PieceResource(const ResourceSpot& spot) {
    const std::string& name = spot.PickUpItem().name();
    if (auto it = pieceResources_.find(name); it != pieceResources_.end()) return it->second;
    engine::Scene& s = scene();
    engine::GameObject& holder = s.CreateObject("BiomeProbe");
    // Switched off before the template is instantiated under it, so the copy does not wake in the
    // level.
    holder.SetActive(false);
    engine::GameObject& piece =
        s.Module<engine::ContentAccess>().resources()->Instantiate(s, spot.PickUpItem(), &holder);
    const PickUpItem* item = piece.GetComponent<PickUpItem>();
    // A template without a PickUpItem counts as wood.
    const ResourceType type = item ? item->ResourceType() : ResourceType::Wood;
    s.Destroy(holder);
    pieceResources_.emplace(name, type);
    return type;
}
