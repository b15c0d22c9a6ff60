#pragma once
// Fragments filled from templates.

#include <initializer_list>
#include <string_view>

#include "convert/encode/Fragment.h"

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

}  // namespace convert
