#include "convert/track/ReadFixData.h"

#include <string_view>

namespace convert {

namespace {

// A whole number of at most `digits` digits, no greater than `limit`; -1 for anything else.
long WholeNumber(std::string_view text, std::size_t digits, long limit) {
    if (text.empty() || text.size() > digits) {
        return -1;
    }
    long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value <= limit ? value : -1;
}

// True when it gave `into` its value.
template <typename Decimal>
[[gnu::always_inline]] inline bool Take(const PositionSentence& sentence, int field,
                                        Decimal& into) {
    if (field < 0 || into.Has()) {
        return false;
    }
    into = Decimal::Read(sentence.Text(field));
    return into.Has();
}

}  // namespace

bool TakeFixData(const PositionSentence& sentence, FixData& data) {
    const SentenceKind& kind = *sentence.kind;
    bool took = false;
    if (!data.speed.Has()) {
        took = Take(sentence, kind.speedKnotsField, data.speed);
        if (!took && kind.speedKmhField >= 0) {
            data.speed = Decimal32::Read(sentence.Text(kind.speedKmhField));
            data.speedInKmh = data.speed.Has();
            took = data.speedInKmh;
        }
    }
    took |= Take(sentence, kind.courseField, data.course);
    took |= Take(sentence, kind.hdopField, data.hdop);
    took |= Take(sentence, kind.vdopField, data.vdop);
    took |= Take(sentence, kind.pdopField, data.pdop);
    took |= Take(sentence, kind.geoidField, data.geoidSeparation);
    took |= Take(sentence, kind.dgpsAgeField, data.dgpsAge);
    took |= Take(sentence, kind.latitudeErrorField, data.latitudeError);
    took |= Take(sentence, kind.longitudeErrorField, data.longitudeError);
    took |= Take(sentence, kind.altitudeErrorField, data.altitudeError);
    if (kind.magneticVariationField >= 0 && !data.magneticVariation.Has()) {
        // The value has no sign of its own: its letter says which way.
        const std::string_view value = sentence.Text(kind.magneticVariationField);
        const std::string_view letter = sentence.Text(kind.magneticVariationLetterField);
        if (!value.empty() && value[0] != '-' && value[0] != '+' &&
            (letter == "E" || letter == "W")) {
            const SignedDecimal16 variation = SignedDecimal16::Read(value);
            data.magneticVariation = letter == "W" ? variation.Negated() : variation;
            took |= variation.Has();
        }
    }
    if (kind.satellitesField >= 0 && !data.HasSatellites()) {
        if (const long satellites = WholeNumber(sentence.Text(kind.satellitesField), 3, 254);
            satellites >= 0) {
            data.satellites = static_cast<std::uint8_t>(satellites);
            took = true;
        }
    }
    if (kind.fixQualityField >= 0 && !data.HasQuality()) {
        if (const long quality = WholeNumber(sentence.Text(kind.fixQualityField), 1, 8);
            quality >= 0) {
            data.quality = static_cast<std::uint8_t>(quality);
            took = true;
        }
    }
    if (kind.fixTypeField >= 0 && data.fixType == 0) {
        if (const long type = WholeNumber(sentence.Text(kind.fixTypeField), 1, 3); type >= 1) {
            data.fixType = static_cast<std::uint8_t>(type);
            took = true;
        }
    }
    if (kind.dgpsStationField >= 0 && !data.HasStation()) {
        if (const long station = WholeNumber(sentence.Text(kind.dgpsStationField), 4, 1023);
            station >= 0) {
            data.dgpsStation = static_cast<std::uint16_t>(station);
            took = true;
        }
    }
    return took;
}

}  // namespace convert
