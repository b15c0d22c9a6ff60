#pragma once

// Where a conversion's time goes: the log held in memory, then the line scan alone, the scan
// with recognition, with the split into the field table, and the whole run to a file, each
// the best of `runs`. Prints each stage's seconds and nanoseconds per byte and what it adds to
// the one before, and per position for the run's work after the split. 0, or 1 when the log
// cannot be read or the KML file written.
int Breakdown(const char* log, const char* kml, int runs);
