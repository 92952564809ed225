// Loaded by the platform tests through LoadLibrary and FindSymbol.
#ifdef _WIN32
#define VRX_TEST_EXPORT extern "C" __declspec(dllexport)
#else
#define VRX_TEST_EXPORT extern "C" __attribute__((visibility("default")))
#endif

VRX_TEST_EXPORT int VrxPlatformTestAnswer() { return 42; }
