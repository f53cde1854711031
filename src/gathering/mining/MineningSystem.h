#pragma once

#include <deque>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/states/GameSystem.h"

class Miner;
class OnResourceSpotIsEmptySignal;
class ResourceSpot;

// Starts a miner on a spot, and on every strike of its mining clip takes a unit from each spot
// within reach, throwing one piece per unit at the miner. Mining stops by itself when a spot
// runs empty or a strike reaches nothing.
class MineningSystem : public Corvel::GameSystem {
    CORVEL_SYSTEM(MineningSystem)

  public:
    void OnInit() override;

    // "Mining Wood" or "Mining Stone": the mining started last, by any miner.
    const std::string& MiningName() const { return miningName; }

  private:
    void StartMinening(engine::Ref<ResourceSpot> spot, engine::Ref<Miner> miner);
    void Mine(engine::Ref<engine::GameObject> toolPosition, engine::Ref<Miner> miner);
    void CreateResource(ResourceSpot& spot, Miner& miner);
    // Pieces a full bag refused lie where they fell; beyond this many the oldest goes, so a
    // long session of mining with a full bag does not fill the island.
    void KeepLoosePiecesFew(engine::GameObject& thrown);

  public:
    static constexpr std::size_t kMostLoosePieces = 64;

  private:
    std::deque<engine::Ref<engine::GameObject>> loosePieces_;
    // Takes one unit from the spot; true while it still holds some.
    bool Strike(ResourceSpot& spot, Miner& miner, const engine::Vec3& at);
    void StopMining(Miner& miner);
    void Bounce(ResourceSpot& spot);
    void PlayHitEffect(ResourceSpot& spot, const engine::Vec3& at);

    std::string miningName;
    OnResourceSpotIsEmptySignal* onResourceSpotIsEmptySignal = nullptr;
};
