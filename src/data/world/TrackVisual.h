#pragma once

class TrolleyBuilding;

// The track of a trolley line as the scene draws it: the sleepers and the two rails swept along
// the line's path, as two meshes in their own materials under the path's object. Laying it
// again replaces it.
class TrackVisual {
  public:
    static constexpr const char* kName = "Track Visual";

    TrackVisual() = delete;
    static void Lay(TrolleyBuilding& line);
};
