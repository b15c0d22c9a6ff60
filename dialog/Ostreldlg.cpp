/*
 * Holds the dialog's starting texts, ties its five texts to their edit controls, and routes window
 * messages and control notifications to the handlers.
 */
#include "dialog/Ostreldlg.h"

#include "convert/runs/ViewText.h"
#include "platform/mfc/CWinApp.h"

// These texts are set before a window exists; the first data exchange puts them in the fields.
CConvertDlg::CConvertDlg(CWnd* pParent)
    : CDialog(CConvertDlg::IDD, pParent), m_strTilt("0"), m_strHeading("0"), m_strRange("10000") {
    // Without an application object m_hIcon stays null.
    if (CWinApp* app = AfxGetApp()) {
        m_hIcon = app->LoadIcon(IDR_MAINFRAME);
    }
}

CConvertDlg::~CConvertDlg() = default;

void CConvertDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TILT, m_editTilt);
    DDX_Text(pDX, IDC_TILT, m_strTilt);
    // The limit check must directly follow its own field's DDX_Text, since a failed check returns
    // the focus to the control last exchanged.
    DDV_MaxChars(pDX, m_strTilt, kTiltChars);
    DDX_Control(pDX, IDC_HEADING, m_editHeading);
    DDX_Text(pDX, IDC_HEADING, m_strHeading);
    DDV_MaxChars(pDX, m_strHeading, kHeadingChars);
    DDX_Control(pDX, IDC_RANGE, m_editRange);
    DDX_Text(pDX, IDC_RANGE, m_strRange);
    DDV_MaxChars(pDX, m_strRange, kRangeChars);
    DDX_Control(pDX, IDC_INPUT_FILE, m_editInputFile);
    DDX_Text(pDX, IDC_INPUT_FILE, m_strInputFile);
    DDX_Control(pDX, IDC_KML_FILE, m_editKmlFile);
    DDX_Text(pDX, IDC_KML_FILE, m_strKmlFile);
}

// The DragAcceptFiles call in OnInitDialog turns on the WM_DROPFILES messages handled here.
BEGIN_MESSAGE_MAP(CConvertDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(IDC_CONVERT, &CConvertDlg::OnBnClickedConvert)
ON_BN_CLICKED(IDC_INPUT_BROWSE, &CConvertDlg::OnBnClickedInputBrowse)
ON_WM_DROPFILES()
ON_BN_CLICKED(IDC_KML_BROWSE, &CConvertDlg::OnBnClickedKmlBrowse)
ON_EN_CHANGE(IDC_TILT, &CConvertDlg::OnEnChangeTilt)
ON_EN_CHANGE(IDC_HEADING, &CConvertDlg::OnEnChangeHeading)
ON_EN_CHANGE(IDC_RANGE, &CConvertDlg::OnEnChangeRange)
ON_EN_CHANGE(IDC_KML_FILE, &CConvertDlg::OnEnChangeKmlFile)
ON_EN_CHANGE(IDC_INPUT_FILE, &CConvertDlg::OnEnChangeInputFile)
END_MESSAGE_MAP()
