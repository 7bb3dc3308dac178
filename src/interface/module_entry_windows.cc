// The DLL entry routine. Every reason code reports success; the only work is
// on process attach in builds with the banded path: the module pins itself,
// so that it stays mapped until the process ends. The first banded call
// starts OpenCV's worker threads, which run this module's code and are never
// stopped; unmapping the module under them would leave them executing freed
// memory. The threads cannot be stopped here instead: DLL_PROCESS_DETACH
// runs under the loader lock, and a thread that ends needs that lock to
// notify the modules, so waiting for one in this routine never returns.
// FreeLibrary thus drops the host's reference, and the threads and the code
// they run stay for the life of the process, loaded once however often the
// host loads and unloads the library.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
#if !defined(TINTWELL_CORE_ONLY)
  if (reason == DLL_PROCESS_ATTACH) {
    HMODULE pinned = nullptr;
    // The module's base address lies in the module, which names it.
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
        reinterpret_cast<LPCWSTR>(module), &pinned);
  }
#else
  (void)module;
  (void)reason;
#endif
  return TRUE;
}
