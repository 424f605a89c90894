// The process's C++ entry point for framework programs: the run starts at WinMain, with the
// program's own instance handle, as it would on the system the programs were written for.
#include <framework/system.h>

int main() {
    char commandLine[] = "";
    return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
}
