#pragma once

// ostrel-bench --simplify-growth [MILLIONS]: times the simplification alone (5 m) on one
// generated segment of a quarter, a half and all of MILLIONS million fixes, a noisy drive as a
// receiver logs it, and prints each time over n log n, which stays flat when the time grows as
// n log n. Then the same for two shapes that are hard for it, a spiral and a zig-zag whose
// every fix lies farther than the tolerance from its neighbours' line, at three sizes each.
int SimplifyGrowth(double millions);
