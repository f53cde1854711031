#pragma once

#include <string>

#include "data/ResourceType.h"

namespace content_check {

struct Report;
class TemplateProbe;

// Where a template is named, for messages.
struct NamedAt {
    std::string file;
    std::string place;
};

// The template exists and builds; returns false (with a violation) otherwise.
bool CheckTemplateBuilds(TemplateProbe& probe, const std::string& name, const NamedAt& at,
                         Report& report);
// A piece a spot or an enemy throws out: a PickUpItem of the given type with a collider.
void CheckPieceTemplate(TemplateProbe& probe, const std::string& name, ::ResourceType type,
                        const NamedAt& at, Report& report);
// An enemy: navigation and animation, at least one body whose animator has a strike relay,
// a sight trigger, health, a collider on its own object and a positive reach.
void CheckEnemyTemplate(TemplateProbe& probe, const std::string& name, const NamedAt& at,
                        Report& report);
// A tool an enemy may drop: a DropItem whose record has a positive drop weight.
void CheckDropTemplate(TemplateProbe& probe, const std::string& name, const NamedAt& at,
                       Report& report);
// The pack left where the player dies: a Backpack whose collider starts switched off, so that
// it cannot be taken while it flies.
void CheckBackpackTemplate(TemplateProbe& probe, const std::string& name, const NamedAt& at,
                           Report& report);

}  // namespace content_check
