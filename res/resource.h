/*
 * Numbers by which templates, strings and message handlers name the same resource or control.
 */
#pragma once
// Resource identifiers of the program.

#define IDM_ABOUTBOX 0x0010
#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_CONVERT_DIALOG 102
#define IDR_MAINFRAME 128
#define IDC_INPUT_BROWSE 1000
#define IDC_INPUT_FILE 1001
#define IDC_KML_FILE 1002
#define IDC_KML_BROWSE 1003
#define IDC_CONVERT 1004
#define IDC_RANGE 1005
#define IDC_TILT 1006
#define IDC_HEADING 1007
// Shared by the labels, so it singles out none.
#define IDC_STATIC (-1)
