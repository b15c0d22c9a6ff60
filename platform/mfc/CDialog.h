#pragma once

#include "platform/mfc/CWnd.h"

// A modal dialog built from a template. It owns no window until DoModal creates one.
class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr)
        : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}
    ~CDialog() override;

    // Creates the window from the template, calls OnInitDialog, runs the desktop's modal
    // loop and returns the code given to EndDialog (-1 when there is no template).
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

protected:
    DECLARE_MESSAGE_MAP()

    // Fills the controls from the members; TRUE puts the focus on the first control.
    virtual BOOL OnInitDialog();
    // Reads the controls back and ends with IDOK, unless a check failed.
    virtual void OnOK();
    virtual void OnCancel();

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;
};
