#pragma once
// The texts that a document writes of a fix as the log gave them: its altitude, and a GGA's fix
// quality, satellites and HDOP. A run over a whole log finds them in the log (LogTexts); a
// follow, which keeps the fixes and not the log, packs them into each fix (PackedTexts).

#include <cstdint>
#include <string_view>
#include <vector>

#include "convert/track/Fix.h"

namespace convert {

// A fix's texts, each "" where the fix has none that a document writes: the altitude a plain
// decimal; a GGA's quality only when it is DGPS ("2") or PPS ("3"), its satellites up to three
// digits, its HDOP a plain decimal without a sign of up to 16 characters.
struct FixTextViews {
    std::string_view altitude;
    std::string_view quality;
    std::string_view satellites;
    std::string_view hdop;
    char unpacked[16];  // what the views point into when the texts were packed
};

class FixTexts {
public:
    // The altitude alone, or with `gga` the GGA's texts too (which a log's fixes find only by
    // scanning their line again).
    virtual void Read(const Fix& fix, FixTextViews& texts, bool gga) const = 0;

protected:
    ~FixTexts() = default;
};

// The texts of fixes whose line offsets point into the log.
class LogTexts final : public FixTexts {
public:
    explicit LogTexts(const char* log) : m_log(log) {}
    void Read(const Fix& fix, FixTextViews& texts, bool gga) const override;

private:
    const char* m_log;
};

// The texts of a follow's fixes, packed into the bytes that a fix of a whole log gives to its
// line offsets: up to 14 characters of digits, points and signs in place, anything longer or
// else in a pool beside the fixes.
class PackedTexts final : public FixTexts {
public:
    // Packs the texts into `fix`, replacing its line offsets.
    void Pack(Fix& fix, std::string_view altitude, std::string_view quality = {},
              std::string_view satellites = {}, std::string_view hdop = {});
    void Read(const Fix& fix, FixTextViews& texts, bool gga) const override;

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

// The GGA texts of the sentence whose line begins at `line`, each kept only as FixTextViews
// says; all "" for any other sentence.
void ReadGgaTexts(const char* line, FixTextViews& texts);

}  // namespace convert
