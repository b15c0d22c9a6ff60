/*
 * Fills document templates with values, escaping texts and writing numbers in fixed notation.
 * FormatFragment scans a template for its placeholders, while the two coordinate functions append
 * the same pieces directly and skip the scan. Static assertions tie those pieces to their
 * templates, so a changed template stops the build until its function is changed too.
 */
#include "convert/documents/FormatFragment.h"

#include <cstring>

#include "convert/documents/FixedDecimal.h"
#include "convert/documents/Kml22Templates.h"
#include "convert/documents/KmlTemplates.h"
#include "convert/documents/XmlText.h"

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
            ++i;
            // literalStart stays put, so a percent sign that opens no placeholder is copied with
            // the literal text around it.
            continue;
        }
        out.Append(tmpl.substr(literalStart, i - literalStart));
        // When the values run out, the remaining placeholders are dropped and leave nothing in the
        // output.
        if (value != values.end()) {
            if (isNumber) {
                AppendFixedDecimal(out, value->number);
            } else {
                AppendXmlText(out, value->text);
            }
            ++value;
        }
        // Steps past the placeholder: in "a%sb" it is found at 1, "a" is appended, and the next
        // literal starts at 3.
        i += isNumber ? kNumber.size() : kText.size();
        literalStart = i;
    }
    out.Append(tmpl.substr(literalStart));
}

// The pieces of the template, in its order.
static_assert(kCoordinate == "\t\t\t\t\t%.11f,%.11f,%s\r\n");

void FormatCoordinate(Fragment& out, double longitude, double latitude, std::string_view height) {
    out.Append("\t\t\t\t\t");
    AppendFixedDecimal(out, longitude);
    out.Append(",");
    AppendFixedDecimal(out, latitude);
    out.Append(",");
    AppendXmlText(out, height);
    out.Append("\r\n");
}

static_assert(kml22::kTrackCoordinate == "\t\t\t<gx:coord>%.11f %.11f %s</gx:coord>\r\n");

void FormatTrackCoordinate(Fragment& out, double longitude, double latitude,
                           std::string_view altitude) {
    out.Append("\t\t\t<gx:coord>");
    AppendFixedDecimal(out, longitude);
    out.Append(" ");
    AppendFixedDecimal(out, latitude);
    out.Append(" ");
    out.Append(altitude);
    out.Append("</gx:coord>\r\n");
}

}  // namespace convert
