#include "convert/track/ReadFixData.h"

#include <string_view>

namespace convert {

namespace {

// A whole number of digits alone, or none.
std::optional<unsigned> WholeNumber(std::string_view text) {
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value;
}

// What one sentence gives a fix, value by value: a value of the first sentence that has it;
// one that is written but that its field cannot hold is counted.
class Taker {
public:
    Taker(const Sentence& sentence, FixData& data, SkipCount& refused)
        : m_sentence(sentence), m_data(data), m_refused(refused) {}

    // Field `index` into `value`, if the sentence has the field and the fix has no value yet;
    // within `most` (inclusive) when given. A zero that stands for no value is none.
    void Take(int index, FixValue value, std::optional<double> most = std::nullopt,
              bool zeroIsNone = false) {
        if (index < 0 || m_data.Has(value)) {
            return;
        }
        const std::string_view text = m_sentence.Text(index);
        if (text.empty()) {
            return;
        }
        const std::optional<WrittenDecimal> decimal = WrittenDecimal::Read(text);
        if (zeroIsNone && decimal && decimal->digits == 0) {
            return;
        }
        Keep(decimal && (!most || decimal->Value() <= *most) && m_data.Keep(value, *decimal));
    }
    void Take(int index, FixCount count, unsigned most, bool zeroIsNone = false) {
        if (index < 0 || m_data.Has(count)) {
            return;
        }
        const std::string_view text = m_sentence.Text(index);
        if (text.empty()) {
            return;
        }
        const std::optional<unsigned> whole = WholeNumber(text);
        if (zeroIsNone && whole == 0u) {
            return;
        }
        Keep(whole && *whole <= most && m_data.Keep(count, *whole));
    }
    // The magnetic variation: its degrees, of no sign of their own, and its letter E or W.
    void TakeVariation(int index, int letterIndex) {
        if (index < 0 || m_data.Has(FixValue::MagneticVariation)) {
            return;
        }
        const std::string_view text = m_sentence.Text(index);
        if (text.empty()) {
            return;
        }
        const std::string_view letter = m_sentence.Text(letterIndex);
        std::optional<WrittenDecimal> decimal =
            text[0] != '-' && text[0] != '+' ? WrittenDecimal::Read(text) : std::nullopt;
        const bool fits = decimal && (letter == "E" || letter == "W") && decimal->Value() <= 180;
        if (fits && letter == "W") {
            decimal->negative = decimal->digits != 0;
        }
        Keep(fits && m_data.Keep(FixValue::MagneticVariation, *decimal));
    }

    bool Took() const { return m_took; }

private:
    void Keep(bool kept) {
        if (kept) {
            m_took = true;
        } else {
            m_refused.Add(m_sentence.line);
        }
    }

    const Sentence& m_sentence;
    FixData& m_data;
    SkipCount& m_refused;
    bool m_took = false;
};

}  // namespace

bool TakeFixData(const Sentence& sentence, FixData& data, SkipCount& refused) {
    const SentenceKind& kind = *sentence.kind;
    Taker taker(sentence, data, refused);
    // A receiver without a fix writes zeros where it has no HDOP and no satellites.
    const bool noFix = SaysNoFix(kind, *sentence.fields);
    taker.Take(kind.speedKnotsField, FixValue::SpeedKnots);
    taker.Take(kind.speedKmhField, FixValue::SpeedKmh);
    taker.Take(kind.courseField, FixValue::Course, 360);
    taker.Take(kind.hdopField, FixValue::Hdop, std::nullopt, noFix);
    taker.Take(kind.vdopField, FixValue::Vdop);
    taker.Take(kind.pdopField, FixValue::Pdop);
    taker.Take(kind.geoidField, FixValue::GeoidSeparation);
    taker.Take(kind.dgpsAgeField, FixValue::DgpsAge);
    taker.Take(kind.latitudeErrorField, FixValue::LatitudeError);
    taker.Take(kind.longitudeErrorField, FixValue::LongitudeError);
    taker.Take(kind.altitudeErrorField, FixValue::AltitudeError);
    taker.TakeVariation(kind.magneticVariationField, kind.magneticVariationLetterField);
    taker.Take(kind.satellitesField, FixCount::Satellites, 126, noFix);
    taker.Take(kind.fixQualityField, FixCount::Quality, 8);
    taker.Take(kind.fixTypeField, FixCount::FixType, 3);
    taker.Take(kind.dgpsStationField, FixCount::DgpsStation, 1023);
    return taker.Took();
}

}  // namespace convert
