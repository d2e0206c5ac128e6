#pragma once

#include <functional>
#include <vector>

// Runs task(0) … task(count - 1) at once on workers of Qt's global pool and returns when all have run.
// A task that finds no free worker runs on this thread, as do all of them when this thread is itself
// one of the pool's workers, so a caller never waits on work that nobody has taken.
//
// Painting goes through here too: Qt splits every large fill across that pool unless the painting
// thread belongs to it, and for the thin spans of strokes, edges and small images that costs far more
// than it gains.
void forkJoin(int count, const std::function<void(int)>& task);

inline void forkJoin(std::vector<std::function<void()>>& tasks)
{
    forkJoin(static_cast<int>(tasks.size()), [&tasks](int i) { tasks[static_cast<size_t>(i)](); });
}
