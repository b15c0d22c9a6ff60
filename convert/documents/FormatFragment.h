#pragma once
// Fragments filled from the documents' templates.

#include <initializer_list>
#include <string_view>

#include "convert/documents/Fragment.h"

namespace convert {

// One value for a template placeholder: a text for "%s", a number for "%.11f".
struct FragmentValue {
    FragmentValue(std::string_view text) : text(text) {}              // NOLINT: implicit by design
    FragmentValue(double number) : isNumber(true), number(number) {}  // NOLINT

    bool isNumber = false;
    double number = 0.0;
    std::string_view text;
};

// Fills the template's "%s" and "%.11f" placeholders from left to right. Texts are written as
// XML character data (see XmlText.h), numbers in fixed notation with eleven decimals.
void FormatFragment(Fragment& out, std::string_view tmpl,
                    std::initializer_list<FragmentValue> values);

// The coordinate line, one for each position: kCoordinate filled as FormatFragment fills it,
// without reading the template.
void FormatCoordinate(Fragment& out, double longitude, double latitude, std::string_view height);

// A track's coordinate line, kTrackCoordinate of the KML 2.2 templates, filled the same way;
// the altitude is a plain decimal number, which needs no escaping, and is written as it is.
void FormatTrackCoordinate(Fragment& out, double longitude, double latitude,
                           std::string_view altitude);

}  // namespace convert
