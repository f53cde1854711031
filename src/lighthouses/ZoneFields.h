#pragma once

class Lighthouse;
class PosChecker;

// Lighthouse keeps its zone scale ("radius") and PosChecker its published radius ("m_radius")
// private, with nothing to write them through. The light behaviour reaches both by their field
// names in the scene's type registry, so there is still one copy of each value.
float& ZoneScale(Lighthouse& lighthouse);
float ZoneScale(const Lighthouse& lighthouse);
float& PublishedRadius(PosChecker& checker);
float PublishedRadius(const PosChecker& checker);
