#pragma once
// The documents the tests expect, written out line by line from the document's description,
// independently of the writer's own templates.

#include <string>
#include <vector>

namespace testing_support {

struct ExpectedPosition {
    std::string longitude;  // as written, e.g. "1.75500000000"
    std::string latitude;
    std::string height;
};

struct ExpectedView {
    std::string range = "10000";
    std::string tilt = "0";
    std::string heading = "0";
};

// The whole document for these positions; without positions, the empty document. `end` says
// whether the "End" point follows (it does whenever there is a position).
std::string ExpectedDocument(const std::string& inputPath,
                             const std::vector<ExpectedPosition>& positions,
                             const ExpectedView& view = {});

std::string ExpectedCoordinateLine(const ExpectedPosition& position);

}  // namespace testing_support
