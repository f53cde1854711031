// The cost of one simulated frame with thirty helpers at work: six houses of five around a lit
// lighthouse, forty trees and rocks that restore, the helpers walking the crowd, mining, carrying
// and piling. The piles are emptied now and then outside the timing, as a player would, so the
// helpers never run out of room. Everything else of the small scene runs too, so the figure is
// an upper bound of what the helpers cost. Build Release for meaningful figures.
//
// Budget: at most 0.3 ms a frame with all thirty at work.
#include <cmath>
#include <string>

#include <benchmark/benchmark.h>

#include "gathering/mining/RefreshResourceSpotSystem.h"
#include "helpers/unit/HelpersWorld.h"

namespace {

using namespace helpers_test;

constexpr int kHouses = 6;
constexpr int kHelpersPerHouse = 5;
constexpr float kPi = 3.14159265f;

engine::Vec3 OnRing(float radius, float turn) {
    return {radius * std::cos(turn * 2 * kPi), 0, radius * std::sin(turn * 2 * kPi)};
}

Layout Busy() {
    Layout layout;
    layout.capacity = 1000;
    for (int h = 0; h < kHouses; ++h) {
        const std::string house = h == 0 ? "House" : "House " + std::to_string(h + 1);
        const engine::Vec3 at = OnRing(7.0f, (h + 0.5f) / kHouses);
        if (h > 0) layout.houses.push_back(HouseNode(1, 1000, house, at));
        for (int k = 0; k < kHelpersPerHouse; ++k)
            layout.helpers.push_back(HelperNode(house + " Helper " + std::to_string(k),
                                                at + kStand + engine::Vec3(0.6f * k, 0, 0), 6,
                                                house));
    }
    for (int i = 0; i < 40; ++i) {
        const float radius = 3.5f + 8.0f * static_cast<float>(i % 5) / 4.0f;
        layout.spots.push_back(
            SpotNode("Spot " + std::to_string(i), OnRing(radius, i / 40.0f + 0.013f), i % 3 != 0));
    }
    return layout;
}

// Takes every pile, as the player walking over them would.
void TakePiles(HelpersWorld& w) {
    for (const auto& house : w.Game().Level->HelperBuildings()) {
        engine::GameObject* pile = house->PointForCollectResource().get();
        while (pile && !pile->children().empty()) {
            engine::GameObject* piece = pile->children().back();
            piece->SetParent(nullptr, true);
            piece->SetActive(false);
        }
    }
}

void BM_ThirtyHelpersWorking(benchmark::State& state) {
    HelpersWorld w;
    w.moreSystems = [](engine::GameObject& s) {
        island::IslandWorld::Add<RefreshResourceSpotSystem>(s);
    };
    const Layout layout = Busy();
    w.Launch(layout);
    w.Launch(layout, [&](Corvel::PlayerData& record) {
        for (int id = 0; id < state.range(0); ++id) {
            auto save = std::make_shared<Corvel::HelperSave>();
            save->ID = id;
            record.HelperSaves.push_back(save);
        }
    });
    w.StepSeconds(10.0f);  // every helper out at work
    int frame = 0;
    for (auto _ : state) {
        w.Step();
        if (++frame % 600 == 0) {
            state.PauseTiming();
            TakePiles(w);
            state.ResumeTiming();
        }
    }
    int mining = 0, carrying = 0;
    for (const auto& helper : w.Game().Level->Helpers()) {
        mining += helper->HelperState == HelperState::Mining;
        carrying += !helper->ResourceInStack().empty();
    }
    state.counters["mining"] = mining;
    state.counters["carrying"] = carrying;
}
// The argument is how many of the thirty are invited: 0 is the same scene with every helper
// waiting, so the difference is what the work costs.
BENCHMARK(BM_ThirtyHelpersWorking)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond)->MinTime(5.0);

}  // namespace

BENCHMARK_MAIN();
