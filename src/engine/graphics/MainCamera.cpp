/*
 * Puts the component in the scene's CameraBrain while it is enabled and takes it out again;
 * without a CameraBrain both steps do nothing.
 */
#include "engine/graphics/MainCamera.h"

#include "engine/core/Scene.h"
#include "engine/graphics/CameraBrain.h"

namespace engine {

void MainCamera::OnEnable() {
    if (CameraBrain* brain = scene().GetModule<CameraBrain>()) brain->Add(*this);
}

void MainCamera::OnDisable() {
    if (CameraBrain* brain = scene().GetModule<CameraBrain>()) brain->Remove(*this);
}

}  // namespace engine
