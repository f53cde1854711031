#pragma once

class TrolleyBuilding;

// The track of a built trolley line as the scene draws it: sleepers and two rails of box
// renderers along the line's path, under the path's object. Laying it again replaces it.
class TrackVisual {
  public:
    static constexpr const char* kName = "Track Visual";

    TrackVisual() = delete;
    static void Lay(TrolleyBuilding& line);
};
