#pragma once
// Runs the conversion on real files, the way the Convert command hands them over.

#include <string>
#include <vector>

#include "dialog/Ostreldlg.h"
#include "platform/mfc/Desktop.h"

namespace testing_support {

struct ConversionResult {
    int result = 0;
    std::string kml;
    std::vector<desktop::MessageBoxRequest> boxes;
};

// Writes `log` to a fresh file, opens it and a KML file as the Convert command does, runs
// ConvertToKml and closes both.
ConversionResult ConvertLog(CConvertDlg& dlg, const std::string& log);

// The same with a default dialog whose input path is "track.log".
ConversionResult ConvertLog(const std::string& log);

// The Convert command of a default dialog from the log file `log` to `kml`: the texts of the
// boxes it showed.
std::vector<std::string> ConvertCommand(const std::string& log, const std::string& kml);
// The same with the given dialog.
std::vector<std::string> ConvertCommand(CConvertDlg& dlg, const std::string& log,
                                        const std::string& kml);

}  // namespace testing_support
