#pragma once

#include <string>
#include <vector>

namespace engine {
class Resources;
class Scene;
}  // namespace engine

namespace Corvel {
class GameConfig;
}

class Level;

namespace content_check {

// One broken rule: the file, the place in it (an object path or a field) and what is wrong.
struct Violation {
    std::string file;
    std::string place;
    std::string message;

    std::string Text() const;
};

struct Report {
    std::vector<Violation> violations;

    bool ok() const { return violations.empty(); }
    // One violation per line.
    std::string Text() const;
    void Add(std::string file, std::string place, std::string message);
    void Append(const Report& other);
};

// Share of a spawner's patrol square (its origin +-4 on x and z) that must be walkable ground
// away from every "Hot Trigger": the patrol redraws until it finds such a point.
inline constexpr float kMinFreePatrolShare = 0.25f;

// The rules the tuning asset keeps: quest templates, wave size, the templates and icons it
// names, and speeds the animation multiplies by. `file` names it in messages.
Report CheckConfig(const Corvel::GameConfig& config, engine::Resources& resources,
                   const std::string& file);

// The rules a loaded level keeps: every registry list filled, IDs equal to list positions,
// exactly one main lighthouse, light slots the shader reads, spots with enough pieces, price
// panels with rows for wood, stone and coins in that order, the player's parts and tool packs,
// helpers tied to houses, trolleys with paths, spawners with free patrol ground, one active
// tutorial with every reference set.
// Authored: as the file places everything. Running: after start-up placed the player from the
// save, so where the player stands is not a rule.
enum class LevelMoment { Authored, Running };
Report CheckLevel(const Level& level, engine::Resources& resources, const std::string& file,
                  LevelMoment moment = LevelMoment::Authored);

// Loads every content file under the resources' root the way the game reads it: object trees
// (scenes, levels, templates, system templates) are built in a scratch scene, materials,
// animator controllers and the configuration through their loaders. A file that fails is one
// violation carrying the loader's message.
Report LoadEveryFile(engine::Resources& resources);

// The states of the scene call their systems in an order that lets each initialise on what the
// earlier ones have set up (the helpers' systems after the buildings'). `file` names the scene.
Report CheckSystemOrder(const engine::Scene& scene, const std::string& file);

// For start-up, once the level is loaded: the configuration of the scene's root component and
// the scene's level, and the order of the states' systems. A scene without a configuration or
// a level is a violation.
Report CheckRunningGame(engine::Scene& scene, engine::Resources& resources);

}  // namespace content_check
