// The DLL entry routine: loading, unloading and thread attach or detach need
// no work, so every reason code reports success.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
