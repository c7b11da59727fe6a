#pragma once
// Runs independent pieces of work side by side on the processor's cores: building the lists of a
// game window over a world of 10^5 records is many separate passes that only read the world.
#include <cstddef>
#include <functional>

namespace ovrel::platform {

// Calls work(i) once for every i in [0, count), on up to as many threads as the machine has cores
// (the calling thread among them), taking the next i whenever a thread is free; returns when all
// calls have returned. Pieces should be given longest first. If a call throws, the pieces not yet
// begun are skipped and the first exception is thrown here once every thread has stopped.
void forEachInParallel(size_t count, const std::function<void(size_t)>& work);

}  // namespace ovrel::platform
