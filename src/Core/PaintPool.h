#pragma once

#include <functional>
#include <vector>

// Runs the tasks on workers of Qt's global pool and waits for all of them. Qt splits every large fill
// across that pool unless the painting thread belongs to it; for the thin spans of strokes, edges and
// small images that costs far more than it gains, so painting happens there. A task that finds no free
// worker runs here; called from a worker, all run here.
void runOnPaintPool(std::vector<std::function<void()>>& tasks);
