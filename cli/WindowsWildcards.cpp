// Windows shells hand a pattern such as *.log to the program as it was typed. The C runtime of
// mingw-w64 expands it into the names it matches before main, as in the console tools built
// with it, when the program asks for that with this variable.
extern "C" {
int _dowildcard = -1;
}
