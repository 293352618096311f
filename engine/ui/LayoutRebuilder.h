#pragma once
// Brings a part of the UI up to date at once, instead of at the end of the frame: its canvas's
// placement, every rectangle below `root`, and the grids there (outer grids first).
namespace engine {

class RectTransform;

namespace LayoutRebuilder {
void ForceRebuildLayoutImmediate(RectTransform& root);
}  // namespace LayoutRebuilder

}  // namespace engine
