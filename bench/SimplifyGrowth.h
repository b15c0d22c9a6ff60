#pragma once

// ostrel-bench --simplify-growth [MILLIONS]: times the simplification alone (1 m) on one
// generated segment of each shape, from 250,000 fixes to MILLIONS million (default 4),
// doubling: a random walk, a noisy drive as a receiver logs it, a receiver that stands still,
// laps of a circle, survey lanes, a spiral, a zig-zag and a zig-zag whose swing decays. Each
// time is printed over n log n too, which stays flat when the time grows as n log n, and beside
// it the time of the same segment brought to a budget of a tenth of its fixes (--max-points).
int SimplifyGrowth(double millions);
