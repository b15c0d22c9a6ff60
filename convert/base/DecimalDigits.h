#pragma once
// The digits of a decimal number written from its last one back: a number kept as an integer of
// units of its last decimal, as the documents write the receiver's values.

namespace convert {

// Writes `units` / 10^decimals before `end`: its digits, with a point before the last
// `decimals` of them and at least one digit before the point ("0.05" for 5 units and 2
// decimals). Returns where the text begins; it takes at most 20 digits and the point.
template <typename Unsigned>
char* DigitsBefore(char* end, Unsigned units, int decimals) {
    char* p = end;
    int written = 0;
    do {
        if (written == decimals && decimals != 0) {
            *--p = '.';
        }
        *--p = static_cast<char>('0' + units % 10);
        units /= 10;
        ++written;
    } while (units != 0 || written <= decimals);
    return p;
}

}  // namespace convert
