// The start-up's floor: a DLL with nothing in it but its entry, built as the plug-in is (the
// same toolchain, options and run-time libraries linked in). Never shipped.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
