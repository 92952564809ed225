// nInit, nConnect and nDisconnect: start-up and connection.
#include <memory>
#include <new>

#include "com_qel_sysmgt_raidmgr_dataproc_MarloDataProc.h"
#include "engine_connection.h"
#include "engine_loader.h"
#include "native_call_lock.h"
#include "trace.h"

using namespace vrx;

namespace {

// Start-up texts go to the Java application: progress through jniTrace, the engine version line
// and failures through jniTraceToLog, a rejected version through jniVersionMismatch.
class JavaStartupReporter final : public StartupReporter {
public:
    // Keeps the caller's env and self as they are, without a global reference, so a reporter must
    // not outlive the native call that made it. nInit has it on its stack.
    JavaStartupReporter(JNIEnv* env, jobject self) : env_(env), self_(self) {}
    void Trace(const char* text) override { vrx::Trace(env_, self_, text); }
    void Log(const char* text, bool failure) override { TraceToLog(env_, self_, text, failure); }
    void VersionMismatch(const char* versionText) override { NotifyVersionMismatch(env_, self_, versionText); }

private:
    JNIEnv* env_;
    jobject self_;
};

constexpr uint32_t kConnectWord = 4;
constexpr uint16_t kConnectArgument = 1;

}  // namespace

JNIEXPORT jint JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nInit(JNIEnv* env, jobject self,
                                                                                jboolean trace) noexcept {
    const NativeCallLock lock;
    // The nothrow form gives null instead of an exception, which could not leave this noexcept
    // function; the caller then gets 3.
    const std::unique_ptr<char[]> path(new (std::nothrow) char[kEnginePathRoom]());
    if (!path) {
        Trace(env, self, "Malloc failed in nInit");
        return 3;
    }
    // Looks at the low byte alone, and just the value 1 turns tracing on. Set before LoadEngine,
    // so that its progress texts already follow the new setting.
    traceEnabled = (trace & 0xFF) == 1;
    JavaStartupReporter reporter(env, self);
    return LoadEngine(path.get(), reporter);
}

JNIEXPORT jboolean JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nConnect(JNIEnv* env,
                                                                                       jobject self) noexcept {
    const NativeCallLock lock;
    EngineStatus status = eng.Open();
    if (status != 0) {
        TraceToLogFormat(env, self, true, "Cannot connect to Enjine: eng.Open failed, rtn = 0x%x", status);
        return JNI_FALSE;
    }
    status = eng.Connect(kConnectWord, kConnectArgument, 0, true);
    if (status != 0) {
        // Only Open has succeeded here, so only Close is needed. The status was saved first, so
        // the log shows the code of the failed Connect.
        eng.Close();
        TraceToLogFormat(env, self, true, "Cannot connect to Engine: eng.Connect failed, rtn = 0x%x", status);
        return JNI_FALSE;
    }
    status = eng.Send(MSG_IO_SCAN_SYSTEM, 0);
    if (status != 0) {
        // By now the connection is made as well: it is undone in reverse order, Disconnect before
        // Close, as in nDisconnect.
        eng.Disconnect();
        eng.Close();
        TraceToLogFormat(env, self, true, "Cannot connect to Engine: MSG_IO_SCAN_SYSTEM failed, rtn = 0x%x", status);
        return JNI_FALSE;
    }
    return JNI_TRUE;
}

JNIEXPORT jint JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nDisconnect(JNIEnv*, jobject) noexcept {
    const NativeCallLock lock;
    eng.Disconnect();
    eng.Close();
    return 0;
}
