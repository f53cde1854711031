/*
 * Deals out nicknames from a working list that is refilled from a constant built-in table whenever
 * a draw finds it empty. The list belongs to the component, so draws that remove a name and draws
 * that leave it in share one pool.
 */
#include "helpers/PlayersNames.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

const std::vector<std::string>& PlayersNames::BuiltInNames() {
    static const std::vector<std::string> names = {
        "Mossbeard",   "Pebble",      "Tidewick",     "Lanternjaw",  "Driftwood",   "Copperkettle",
        "Saltmarsh",   "Hazelnut",    "Gullwing",     "Emberline",   "Barnacle",    "Foxglove",
        "Cobblestone", "Brightwater", "Thistle",      "Ravenquill",  "Sunpatch",    "Oakenshield",
        "Fernsby",     "Mudlark",     "Pinecone",     "Starling",    "Bramble",     "Wickerman",
        "Tallow",      "Riverstone",  "Sparrowhawk",  "Gritty",      "Kelpie",      "Shellback",
        "Ironroot",    "Dewdrop",     "Windlass",     "Quarrystone", "Beacon",      "Nettle",
        "Flintlock",   "Marigold",    "Harbormaster", "Lumen",       "Seafoam",     "Woodruff",
        "Cinder",      "Hollowtree",  "Rookery",      "Sandpiper",   "Chisel",      "Glimmer",
        "Boulderby",   "Willowisp",   "Tinderbox",    "Stormcloud",  "Juniper",     "Anchorage",
        "Puffin",      "Lampwick",    "Quillon",      "Skerry",      "Hearthstone", "Mistral",
        "Acorn",       "Crag",        "Plover",       "Timberwolf",  "Gloaming",    "Keelhaul",
    };
    return names;
}

PlayersNames& PlayersNames::instance(engine::Scene& scene) {
    // Returns on the first match, so a second instance would be ignored; the object is created
    // only when the search gives nothing.
    for (PlayersNames* found : scene.FindObjectsOfType<PlayersNames>(true))
        return *found;
    return scene.CreateObject("PlayersNames").AddComponent<PlayersNames>();
}

void PlayersNames::ReNewList() {
    namesList = BuiltInNames();
}

std::string PlayersNames::GetName(bool Remove) {
    // Refilling before the draw keeps the range below from being empty, so a new component needs
    // no setup call.
    if (namesList.empty()) ReNewList();
    const int index = scene().random().RangeInt(0, static_cast<int>(namesList.size()));
    std::string name = namesList[static_cast<std::size_t>(index)];
    // The name was copied out above, so erasing its slot leaves the result intact. The 66th
    // removal from a full list empties it, and the next call refills it.
    if (Remove) namesList.erase(namesList.begin() + index);
    return name;
}
