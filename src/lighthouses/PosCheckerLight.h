#pragma once

class PosChecker;

// What a PosChecker does: it publishes one lit circle to the world shader as the globals
// "_ObjPos{n}" (its world position) and "_Radius{n}" (its radius), n = number + 1. Without a
// GraphicsModule in the scene nothing is drawn, so nothing is published.
class PosCheckerLight {
  public:
    PosCheckerLight() = delete;

    static void Set(PosChecker& checker, float size, int number);
    static void ReSet(PosChecker& checker);
    static void SetUpdate(PosChecker& checker, float size);
    static void SetPlayerPosition(PosChecker& checker);
};
