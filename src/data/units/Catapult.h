/*
 * Keeps a siege unit's bullet template and its references to a spawn point, navigation and target
 * lighthouse. The accessors only read, and there are no setters.
 */
#pragma once

#include "data/world/DescribeFwd.h"
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Lighthouse;
class UnitNavMesh;

// A siege unit kept in the content; no system drives it.
class Catapult : public engine::Component {
  public:
    const engine::TemplateRef& Bullet() const { return bullet_; }
    const engine::Ref<engine::GameObject>& SpawnBulletPoint() const { return spawnBulletPoint_; }
    // The leading :: is needed because this accessor hides the class of the same name.
    const engine::Ref<::UnitNavMesh>& UnitNavMesh() const { return unitNavMesh_; }
    const engine::Ref<Lighthouse>& TargetLighthouse() const { return targetLighthouse_; }

    static void Describe(engine::TypeBuilder<Catapult>& type);

  private:
    engine::TemplateRef bullet_;
    engine::Ref<engine::GameObject> spawnBulletPoint_;
    engine::Ref<::UnitNavMesh> unitNavMesh_;
    engine::Ref<Lighthouse> targetLighthouse_;
};
