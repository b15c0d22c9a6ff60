#pragma once
// The text that a document writes of a fix as the log gave it: its altitude. A run over a whole
// log finds it in the log (LogTexts); a follow, which keeps the fixes and not the log, packs it
// into each fix (PackedTexts).

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "convert/track/Fix.h"

namespace convert {

// A fix's altitude, "" where it has none: a plain decimal.
struct FixTextViews {
    std::string_view altitude;
    char unpacked[16];  // what the view points into when the text was packed
};

class FixTexts {
public:
    virtual void Read(const Fix& fix, FixTextViews& texts) const = 0;

protected:
    ~FixTexts() = default;
};

// The texts of fixes whose line offsets point into the log.
class LogTexts final : public FixTexts {
public:
    explicit LogTexts(const char* log) : m_log(log) {}
    void Read(const Fix& fix, FixTextViews& texts) const override;

private:
    const char* m_log;
};

// The texts of a follow's fixes, packed into the bytes that a fix of a whole log gives to its
// line offsets: up to 14 characters of digits, points and signs in place, anything longer or
// else in a pool beside the fixes.
class PackedTexts final : public FixTexts {
public:
    // Packs the altitude into `fix`, replacing its line offsets.
    void Pack(Fix& fix, std::string_view altitude) { PackJoined(fix, altitude); }
    void Read(const Fix& fix, FixTextViews& texts) const override;

    // Any texts without commas, joined by commas, packed and read whole.
    void PackJoined(Fix& fix, std::string_view joined);
    std::string_view ReadJoined(const Fix& fix, char (&unpacked)[16]) const;
    // Whether texts so joined are packed in place, taking no room in the pool.
    static bool FitsInPlace(std::string_view joined);

    // The bytes the pool holds.
    std::size_t PoolBytes() const { return m_pool.capacity(); }

private:
    std::vector<char> m_pool;
};

// A fix's altitude in metres; none where it has none, or one of more digits than a number holds.
// A fix keeps only an altitude text that is a plain decimal.
std::optional<double> AltitudeOf(const Fix& fix, const FixTexts& texts);

}  // namespace convert
