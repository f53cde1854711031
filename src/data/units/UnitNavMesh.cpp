/*
 * Draws one alternative body, switches its object on and takes its animator; with no bodies or an
 * empty pick, the current animator stays.
 */
#include "data/units/UnitNavMesh.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "framework/utils/EUtills.h"

void UnitNavMesh::Activate() {
    if (enemyVisual_.empty()) return;
    const engine::Ref<engine::Animator> body =
        Corvel::EUtills::GetRandom(enemyVisual_, scene().random());
    if (!body) return;
    body->gameObject().SetActive(true);
    animator_ = body;
}
