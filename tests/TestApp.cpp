// The application object that the tests run under, as every program of the class library has one.
#include "platform/mfc/CWinApp.h"

CWinApp testApp;
