#!/bin/sh
# Peak memory of a headless level, one process a song (the high-water mark never goes down):
# runs bench_level_memory once for each song and prints its counters. Target: under 60 MB.
# Usage: bench/measure_level_memory.sh [BUILD_DIR]   (default build/release)
set -eu
build=${1:-build/release}
for arg in 1 2 3 0; do
    "$build/bench/bench_level_memory" --benchmark_filter="BM_LevelPeakMemory/$arg/" 2>/dev/null |
        grep BM_LevelPeakMemory
done
