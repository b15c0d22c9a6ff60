// The program's entry: the class library's, which finds theApp and runs it.

#include "platform/mfc/CWinApp.h"

int main() {
    return AfxWinMain();
}
