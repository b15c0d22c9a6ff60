/*
 * Runs the dialog's conversion for tests at two levels: ConvertLog calls ConvertToKml on handles
 * to temporary files, while ConvertCommand goes through the Convert button's handler with file
 * paths. Both read message boxes from the one headless desktop, so they empty its list before the
 * run and copy it afterwards.
 */
#include "tests/support/Conversion.h"

#include <stdexcept>

#include "platform/desktop/headless/HeadlessDesktop.h"
#include "platform/mfc/CommandDispatch.h"
#include "tests/support/TestFiles.h"

namespace testing_support {

ConversionResult ConvertLog(CConvertDlg& dlg, const std::string& log) {
    TempDir dir;
    const std::string logPath = dir.File("track.log");
    const std::string kmlPath = dir.File("track.kml");
    WriteBytes(logPath, log);
    desktop::Headless().ClearMessageBoxes();

    const HANDLE in = OpenLog(logPath);
    const HANDLE out = CreateKml(kmlPath);
    if (in == INVALID_HANDLE_VALUE || out == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot open the test files");
    }
    ConversionResult result;
    result.result = dlg.ConvertToKml(in, out);
    // Both handles are closed before the KML file is read back, so the bytes are those of a
    // finished file.
    CloseHandle(in);
    CloseHandle(out);
    result.kml = ReadBytes(kmlPath);
    result.boxes = desktop::Headless().MessageBoxes();
    return result;
}

ConversionResult ConvertLog(const std::string& log) {
    CConvertDlg dlg;
    dlg.m_strInputFile = "track.log";
    return ConvertLog(dlg, log);
}

std::vector<std::string> ConvertCommand(const std::string& log, const std::string& kml) {
    CConvertDlg dlg;
    return ConvertCommand(dlg, log, kml);
}

// Here `log` and `kml` are paths handed to the dialog, not contents as in ConvertLog; the caller
// must have written the log file beforehand.
std::vector<std::string> ConvertCommand(CConvertDlg& dlg, const std::string& log,
                                        const std::string& kml) {
    dlg.m_strInputFile = log.c_str();
    dlg.m_strKmlFile = kml.c_str();
    desktop::Headless().ClearMessageBoxes();
    mfc::RunCommand([&] { dlg.OnBnClickedConvert(); });
    std::vector<std::string> texts;
    for (const auto& box : desktop::Headless().MessageBoxes()) {
        texts.push_back(box.text);
    }
    return texts;
}

}  // namespace testing_support
