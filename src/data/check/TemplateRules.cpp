/*
 * Checks templates by building them through the probe and inspecting the components on the built
 * object, adding a violation to the report for what it finds wrong. The check for each kind of
 * template starts with CheckTemplateBuilds and goes no further if that fails. After that, a
 * missing main component ends the check, because later steps read from it, while several smaller
 * faults can be reported in one run. Results reach the caller through the report; only
 * CheckTemplateBuilds also returns a bool.
 */
#include "data/check/TemplateRules.h"

#include "data/check/ContentCheck.h"
#include "data/check/TemplateProbe.h"
#include "data/units/Damageble.h"
#include "data/units/DropItem.h"
#include "data/units/Enemy.h"
#include "data/units/EnemyAttackAnimationListener.h"
#include "data/units/UnitNavMesh.h"
#include "data/world/Backpack.h"
#include "data/world/PickUpItem.h"
#include "engine/anim/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace content_check {

namespace {

// Puts the template's name in front of the message, since `at` tells only where that name was
// written.
void Fail(const NamedAt& at, const std::string& name, const std::string& message, Report& report) {
    report.Add(at.file, at.place, "template '" + name + "': " + message);
}

// Returns early when a part that later lines would dereference is missing, but goes through the
// whole body list, so two bad bodies give two violations.
void CheckBodies(const Enemy& enemy, const std::string& name, const NamedAt& at, Report& report) {
    const auto& unit = enemy.UnitNavMesh();
    if (!unit || !unit->Agent())
        return Fail(at, name, "the enemy needs a UnitNavMesh with an agent", report);
    // An empty list is accepted if the unit has an animator of its own; the loop below would have
    // nothing to look at.
    if (unit->EnemyVisual().empty()) {
        if (!unit->Animator())
            Fail(at, name, "the enemy has neither a body list nor an animator", report);
        return;
    }
    for (const auto& body : unit->EnemyVisual()) {
        // An empty entry has to be caught before gameObject() is called on it.
        if (!body) {
            Fail(at, name, "an entry of EnemyVisual is empty", report);
        } else if (!body->gameObject().GetComponent<EnemyAttackAnimationListener>()) {
            Fail(at, name,
                 "body '" + body->gameObject().name() +
                     "' has no EnemyAttackAnimationListener: its strikes would hit nothing",
                 report);
        }
    }
}

}  // namespace

bool CheckTemplateBuilds(TemplateProbe& probe, const std::string& name, const NamedAt& at,
                         Report& report) {
    // An empty name is reported without asking the probe, and without Fail, whose message would
    // quote nothing.
    if (name.empty()) {
        report.Add(at.file, at.place, "no template is named");
        return false;
    }
    std::string error;
    if (!probe.Build(name, &error)) {
        Fail(at, name, "does not load: " + error, report);
        return false;
    }
    return true;
}

void CheckPieceTemplate(TemplateProbe& probe, const std::string& name, ::ResourceType type,
                        const NamedAt& at, Report& report) {
    if (!CheckTemplateBuilds(probe, name, at, report)) return;
    // The same name gives the root already built by the check above, and it cannot be null once
    // that check has returned true.
    const auto* item = probe.Build(name)->GetComponent<PickUpItem>();
    if (!item) return Fail(at, name, "its root carries no PickUpItem", report);
    // A wrong type does not end the check: a Wood piece with a collider, worth 0, where Stone is
    // expected gives two violations.
    if (item->ResourceType() != type)
        Fail(at, name,
             "the piece is " + probe.registry().EnumName(item->ResourceType()) + ", expected " +
                 probe.registry().EnumName(type),
             report);
    if (!item->Collider())
        Fail(at, name, "the piece has no Collider: pickups would never find it", report);
    if (static_cast<int>(item->Value()) < 1)
        Fail(at, name, "the piece is worth less than 1", report);
}

void CheckEnemyTemplate(TemplateProbe& probe, const std::string& name, const NamedAt& at,
                        Report& report) {
    if (!CheckTemplateBuilds(probe, name, at, report)) return;
    const engine::GameObject& root = *probe.Build(name);
    const auto* enemy = root.GetComponent<Enemy>();
    if (!enemy) return Fail(at, name, "its root carries no Enemy", report);
    CheckBodies(*enemy, name, at, report);
    if (!enemy->FindPlayerTarget)
        Fail(at, name, "the enemy has no FindPlayerTarget sight trigger", report);
    if (!enemy->Damageble()) Fail(at, name, "the enemy has no Damageble", report);
    if (!root.GetComponent<engine::Collider>())
        Fail(at, name, "the enemy's own object has no collider: light, swings and triggers miss it",
             report);
    // A reach of exactly 0 is reported too.
    if (enemy->AttackDistance() <= 0.0f) Fail(at, name, "AttackDistance must be above 0", report);
}

void CheckDropTemplate(TemplateProbe& probe, const std::string& name, const NamedAt& at,
                       Report& report) {
    if (!CheckTemplateBuilds(probe, name, at, report)) return;
    const engine::GameObject& root = *probe.Build(name);
    const auto* drop = root.GetComponent<DropItem>();
    if (!drop) return Fail(at, name, "its root carries no DropItem", report);
    if (!drop->ItemData()) return Fail(at, name, "the DropItem has no ItemData", report);
    // The bound itself fails: a DropChance of 0 is reported, 0.1 passes.
    if (drop->ItemData()->DropChance <= 0.0f) Fail(at, name, "DropChance must be above 0", report);
    if (!root.GetComponent<engine::Collider>())
        Fail(at, name, "the tool has no collider: the player's pickup trigger would miss it",
             report);
}

void CheckBackpackTemplate(TemplateProbe& probe, const std::string& name, const NamedAt& at,
                           Report& report) {
    if (!CheckTemplateBuilds(probe, name, at, report)) return;
    const auto* pack = probe.Build(name)->GetComponent<Backpack>();
    if (!pack) return Fail(at, name, "its root carries no Backpack", report);
    // Returning here keeps the next line from calling enabled() on nothing.
    if (!pack->Collider) return Fail(at, name, "the Backpack has no Collider", report);
    if (pack->Collider->enabled())
        Fail(at, name,
             "the Backpack's collider must start switched off (it is enabled after its jump)",
             report);
}

}  // namespace content_check
