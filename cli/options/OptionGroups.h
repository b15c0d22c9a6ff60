#pragma once
// The options by topic, each group with what it does to `options`. The usage text lists them
// in the order in which OptionTable joins the groups.

#include <optional>
#include <string>
#include <vector>

#include "cli/ArgumentParser.h"
#include "cli/Options.h"

namespace cli {

// Which document, where, and the dialog's view: --output, the kinds' options, --range...
std::vector<OptionRecord> DocumentOptions(Options& options);
// Which sentences are read: --talker, --verify-checksums, --require-fix.
std::vector<OptionRecord> InputOptions(Options& options);
// The track in time and its dates: --time, --date, --not-before.
std::vector<OptionRecord> TimeOptions(Options& options);
// The path's splits and simplification.
std::vector<OptionRecord> ShapeOptions(Options& options);
// How the KML 2.2 document draws: --altitude, --extrude, --line-color, --line-width.
std::vector<OptionRecord> DrawingOptions(Options& options);
// A follow of a growing log and what it writes beside the document.
std::vector<OptionRecord> FollowOptions(Options& options);

// The document's kind: the one its option asks for, or else the one that --output's name asks
// for, or else KML 2.2 when an option of it was given, and KML 2.0 otherwise; the contradiction
// when two options, or an option and the name, ask for two.
std::optional<std::string> ChooseFormat(Options& options);
// The follow's choices settled once the logs are known; what is wrong with them, if anything.
std::optional<std::string> ChooseFollow(Options& options);

}  // namespace cli
