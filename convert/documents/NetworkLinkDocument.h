#pragma once

#include <string>

namespace convert {

// The small KML 2.2 document that has a viewer load `document` every `refreshSeconds`, and
// with `flyTo` fly to it each time: its link is relative when the two files share a folder,
// and a file: URL otherwise.
std::string NetworkLinkDocument(const std::string& linkFile, const std::string& document,
                                double refreshSeconds, bool flyTo);

}  // namespace convert
