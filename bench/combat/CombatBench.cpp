// One simulated frame of the headless island with a number of enemies (Arg): most patrol round
// their spawners, those of the spawner the player stands next to chase and fight it, and a tenth
// burn in the light. Nobody dies: every health is made very large. Arg 0 is the same island with
// no enemy at all, so the difference of the two is what the enemies cost (state routines,
// detection triggers, crowd agents, the player's sword and the burn step together).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "app/GameHost.h"
#include "combat/EnemySpawnerSystem.h"
#include "data/GameData.h"
#include "data/units/Damageble.h"
#include "data/units/Enemy.h"
#include "data/units/EnemySpawner.h"
#include "data/units/Player.h"
#include "data/world/Level.h"
#include "framework/boot/Bootstrap.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kEndless = 1e9f;

void Immortal(Damageble* health) {
    if (!health) return;
    health->HealthMaximum = kEndless;
    health->Health = kEndless;
}

void BM_EnemiesFrame(benchmark::State& state) {
    const int wanted = static_cast<int>(state.range(0));
    const auto saves =
        std::filesystem::temp_directory_path() / ("lk-bench-combat-" + std::to_string(getpid()));
    std::filesystem::remove_all(saves);
    app::HostSettings settings;
    settings.saveDir = saves;
    settings.contentDir = LK_SOURCE_DIR "/content";
    app::GameHost host(settings);
    engine::Scene& scene = host.scene();
    for (int i = 0; i < 120; ++i)
        host.Step(kFrame);  // the navmesh is baked and the regular enemies stand

    Corvel::GameData& game = *Corvel::Bootstrap::Instance()->GameData();
    auto& spawnerSystem = *scene.FindObjectsOfType<EnemySpawnerSystem>().front();
    std::vector<EnemySpawner*> spawners;
    for (const auto& s : game.Level->EnemySpawners())
        if (s) spawners.push_back(s.get());
    if (wanted == 0) {
        for (Enemy* enemy : scene.FindObjectsOfType<Enemy>())
            scene.Destroy(enemy->gameObject());
    } else {
        for (int i = static_cast<int>(scene.FindObjectsOfType<Enemy>().size()); i < wanted; ++i)
            spawnerSystem.DarknesSpawn(spawners[static_cast<std::size_t>(i) % spawners.size()]);
    }
    Immortal(game.Player->Damageble().get());
    // The player stands in the dark beside the first spawner: its enemies come to fight.
    game.Player->MoveTo(spawners.front()->transform().position() + engine::Vec3(2.5f, 0, 0));
    std::size_t index = 0;
    for (Enemy* enemy : scene.FindObjectsOfType<Enemy>()) {
        Immortal(enemy->Damageble().get());
        if (index++ % 10 == 5) game.EnemiesInLighhouseZone.emplace_back(enemy);
    }
    for (int i = 0; i < 180; ++i)
        host.Step(kFrame);  // chases under way, fights started

    for (auto _ : state)
        host.Step(kFrame);

    const auto enemies = scene.FindObjectsOfType<Enemy>();
    // The spawner beside the player wakes in the dark and may add a few of its own.
    if (static_cast<int>(enemies.size()) < wanted) state.SkipWithError("enemies went missing");
    int chasing = 0;
    for (const Enemy* enemy : enemies)
        if (std::string(enemy->StateName) != "PatrolState") ++chasing;
    state.counters["enemies"] = static_cast<double>(enemies.size());
    state.counters["chasing"] = chasing;
    state.counters["fighting"] = game.PlayerInCombatState ? 1 : 0;
    host.Shutdown();
    std::filesystem::remove_all(saves);
}

BENCHMARK(BM_EnemiesFrame)->Arg(0)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
