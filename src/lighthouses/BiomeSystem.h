#pragma once

#include <string>
#include <unordered_map>

#include "data/ResourceType.h"
#include "engine/graphics/MaterialName.h"
#include "framework/states/GameSystem.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

class ResourceSpot;

// Dresses every resource spot of the level in the materials of its biome, wood or stone.
class BiomeSystem : public Corvel::GameSystem {
    CORVEL_SYSTEM(BiomeSystem)

  public:
    engine::MaterialName DesertBiomeWood;
    engine::MaterialName DesertBiomeStone;
    engine::MaterialName CaveBiomeWood;
    engine::MaterialName CaveBiomeStone;
    engine::MaterialName ToxicBiomeWood;
    engine::MaterialName ToxicBiomeStone;

    void OnInit() override;

  private:
    const engine::MaterialName& MaterialFor(const ResourceSpot& spot, ResourceType type) const;
    // The resource of the spot's piece template, read from an instance that never wakes.
    ResourceType PieceResource(const ResourceSpot& spot);

    std::unordered_map<std::string, ResourceType> pieceResources_;
};
