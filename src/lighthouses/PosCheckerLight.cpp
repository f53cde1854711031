/*
 * Keeps a circle's radius and number on the checker and publishes them with its position; the
 * other three methods all end in SetPlayerPosition.
 */
#include "lighthouses/PosCheckerLight.h"

#include <string>

#include "data/world/PosChecker.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/graphics/GraphicsModule.h"
#include "lighthouses/ZoneFields.h"

void PosCheckerLight::Set(PosChecker& checker, float size, int number) {
    PublishedRadius(checker) = size;
    checker.number = number;
    SetPlayerPosition(checker);
}

void PosCheckerLight::ReSet(PosChecker& checker) {
    // The number is kept, so the zero radius reaches the slot the circle was drawn from.
    PublishedRadius(checker) = 0.0f;
    SetPlayerPosition(checker);
}

void PosCheckerLight::SetUpdate(PosChecker& checker, float size) {
    PublishedRadius(checker) = size;
    SetPlayerPosition(checker);
}

void PosCheckerLight::SetPlayerPosition(PosChecker& checker) {
    engine::GraphicsModule* graphics = checker.scene().GetModule<engine::GraphicsModule>();
    if (!graphics) return;
    // Number 0 goes to "_ObjPos1" and "_Radius1". Two checkers with the same number would
    // overwrite each other's circle.
    const std::string n = std::to_string(checker.number + 1);
    graphics->globals().setVector("_ObjPos" + n,
                                  engine::Vec4(checker.transform().position(), 0.0f));
    graphics->globals().setFloat("_Radius" + n, PublishedRadius(checker));
}
