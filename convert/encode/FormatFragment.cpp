/*
 * Copies a template into a fragment, replacing placeholders with the values in turn; the text
 * between two placeholders is appended in one piece.
 */
#include "convert/encode/FormatFragment.h"

#include <cstring>

#include "convert/encode/FixedDecimal.h"
#include "convert/encode/XmlText.h"

namespace convert {

void FormatFragment(Fragment& out, std::string_view tmpl,
                    std::initializer_list<FragmentValue> values) {
    constexpr std::string_view kText = "%s";
    constexpr std::string_view kNumber = "%.11f";
    auto value = values.begin();
    std::size_t literalStart = 0;
    std::size_t i = 0;
    while ((i = tmpl.find('%', i)) != std::string_view::npos) {
        const std::string_view rest = tmpl.substr(i);
        const bool isText = rest.starts_with(kText);
        const bool isNumber = rest.starts_with(kNumber);
        if (!isText && !isNumber) {
            // Any other percent sign stays in the pending literal. "%%" is no escape: "%%s" filled
            // with "x" gives "%x".
            ++i;
            continue;
        }
        out.Append(tmpl.substr(literalStart, i - literalStart));
        // A placeholder without a value left is written as nothing.
        if (value != values.end()) {
            // The placeholder decides which member is read, not the value's isNumber.
            if (isNumber) {
                AppendFixedDecimal(out, value->number);
            } else {
                AppendXmlText(out, value->text);
            }
            ++value;
        }
        i += isNumber ? kNumber.size() : kText.size();
        literalStart = i;
    }
    out.Append(tmpl.substr(literalStart));
}

}  // namespace convert
