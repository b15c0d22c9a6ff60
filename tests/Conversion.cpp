/*
 * Runs one log text through the dialog's conversion using real files in a temporary directory, and
 * gathers the return value, the KML written and the message boxes shown.
 */
#include "tests/Conversion.h"

#include <stdexcept>

#include "platform/desktop/headless/HeadlessDesktop.h"
#include "tests/TestFiles.h"

namespace testing_support {

ConversionResult ConvertLog(CConvertDlg& dlg, const std::string& log) {
    TempDir dir;
    const std::string logPath = dir.File("track.log");
    const std::string kmlPath = dir.File("track.kml");
    WriteBytes(logPath, log);
    // Boxes left from earlier work would otherwise be reported as this conversion's.
    desktop::Headless().ClearMessageBoxes();

    const HANDLE in = CreateFileA(logPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_READONLY, nullptr);
    const HANDLE out = CreateFileA(kmlPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (in == INVALID_HANDLE_VALUE || out == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot open the test files");
    }
    ConversionResult result;
    result.result = dlg.ConvertToKml(in, out);
    // Both handles are closed before the KML is read back by path.
    CloseHandle(in);
    CloseHandle(out);
    result.kml = ReadBytes(kmlPath);
    result.boxes = desktop::Headless().MessageBoxes();
    return result;
}

ConversionResult ConvertLog(const std::string& log) {
    CConvertDlg dlg;
    // Just a name for the dialog to hold; the log itself reaches ConvertToKml as an open handle.
    dlg.m_strInputFile = "track.log";
    return ConvertLog(dlg, log);
}

}  // namespace testing_support
