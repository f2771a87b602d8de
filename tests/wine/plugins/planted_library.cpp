// A library planted where a search by bare name would find it before the system's own: beside
// the host and in the current folder, under a system library's name. It exports nothing and,
// loaded, says so in its process's environment (RAVELIN_PLANTED_LOADED: its path). Never shipped.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        char path[MAX_PATH] = {};
        GetModuleFileNameA(self, path, MAX_PATH);
        SetEnvironmentVariableA("RAVELIN_PLANTED_LOADED", path);
    }
    return TRUE;
}
