#pragma once
// A converter dialog whose run first calls `whileHeld`, with the log open and the KML file held
// for the document, as while a long log converts.

#include <functional>
#include <utility>

#include "dialog/Ostreldlg.h"

namespace testing_support {

class CHeldDlg : public CConvertDlg {
public:
    explicit CHeldDlg(std::function<void()> whileHeld) : m_whileHeld(std::move(whileHeld)) {}

    int ConvertToKml(HANDLE hInputFile, HANDLE hOutputFile) override {
        m_whileHeld();
        return CConvertDlg::ConvertToKml(hInputFile, hOutputFile);
    }

private:
    std::function<void()> m_whileHeld;
};

}  // namespace testing_support
