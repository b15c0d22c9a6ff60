/*
 * Gives the fuzz targets two yes-or-no checks on text: one lets libxml2 parse it, the other scans
 * a number character by character without converting it.
 */
#include "fuzz/FuzzChecks.h"

#include <libxml/parser.h>

namespace fuzz {

namespace {
void IgnoreXmlError(void*, xmlErrorPtr) {}
}  // namespace

bool IsWellFormedXml(std::string_view document) {
    // The empty handler keeps libxml2 from printing its errors; the verdict reads them from the
    // context.
    xmlSetStructuredErrorFunc(nullptr, IgnoreXmlError);
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    xmlDocPtr doc = xmlCtxtReadMemory(context, document.data(), static_cast<int>(document.size()),
                                      "fuzz.kml", nullptr, XML_PARSE_NONET);
    // Some errors, such as an undeclared namespace prefix, leave wellFormed set, so the last error
    // counts too.
    const bool ok =
        doc != nullptr && context->wellFormed != 0 && xmlCtxtGetLastError(context) == nullptr;
    xmlFreeDoc(doc);
    xmlFreeParserCtxt(context);
    return ok;
}

bool IsFixedDecimal(std::string_view text) {
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    const std::size_t digitsFrom = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
    }
    // "-" and ".5" fail for lack of a digit before the point, "12" for lack of a point.
    if (i == digitsFrom || i >= text.size() || text[i] != '.') {
        return false;
    }
    const std::string_view decimals = text.substr(i + 1);
    if (decimals.size() != 11) {
        return false;
    }
    for (char c : decimals) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace fuzz
