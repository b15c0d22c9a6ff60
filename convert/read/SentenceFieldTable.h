#pragma once

// The fixed table into which one sentence is split: 30 slots of 20 bytes, each a field's text
// ending in a NUL. A sentence of n fields fills slots 0 to n-1, then "#" and an empty text, and
// `length` holds the length of each of its n fields. The checksum after "*" counts as a field,
// as the position sentences' thresholds count it; `dataFields` is the number of fields before
// it, the ones that carry values.
struct SentenceFieldTable {
    static constexpr int kSlots = 30;
    static constexpr int kSlotSize = 20;
    static constexpr int kMaxFields = kSlots - 2;

    char slot[kSlots][kSlotSize] = {};
    unsigned char length[kSlots] = {};
    int dataFields = 0;
};
