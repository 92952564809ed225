// nPollEngine: the task and state of every array of two lists, handed to updateTask and
// updateState on the calling object.
#include <algorithm>
#include <array>

#include "com_qel_sysmgt_raidmgr_dataproc_MarloDataProc.h"
#include "device_record.h"
#include "jni_support.h"
#include "native_call_lock.h"
#include "task_events.h"
#include "trace.h"

using namespace vrx;

namespace {

struct PollCallbacks {
    jmethodID updateTask = nullptr;
    jmethodID updateState = nullptr;
};

bool FindCallbacks(JNIEnv* env, PollCallbacks& callbacks) {
    ScopedLocalRef<jclass> cls(env, env->FindClass(kMarloDataProcClass));
    if (!cls) return false;
    callbacks.updateTask = env->GetMethodID(cls.get(), "updateTask", "([J)V");
    if (callbacks.updateTask == nullptr) return false;
    callbacks.updateState = env->GetMethodID(cls.get(), "updateState", "([J)V");
    return callbacks.updateState != nullptr;
}

// Sends the device's two messages; false when it is not to be reported (a message failed, or the
// device is the sub-array of a nested array). `status` keeps what a short reply leaves out.
bool ReadTaskStatus(EngineTag tag, TaskStatus& status) {
    eng.Reset();
    if (eng.Send(MSG_GET_INFO, tag) != 0) return false;
    if (eng.ReplyInPlace().U16(device::kAttributes) & device::kHasRaidParent) return false;
    if (eng.Send(MSG_GET_TASK_STATUS, tag) != 0) return false;
    eng.Extract32(status.firstCounter);
    eng.Extract32(status.secondCounter);
    eng.Extract(status.statusBytes.data(), static_cast<uint32_t>(status.statusBytes.size()));
    return true;
}

// Hands one event to its callback; false (exception pending, traced) when Java failed.
bool Report(JNIEnv* env, jobject self, const PollCallbacks& callbacks, const PollEvent& event) {
    std::array<jlong, kTaskEventLength> elements{};
    std::copy(event.values().begin(), event.values().end(), elements.begin());
    const jsize length = static_cast<jsize>(event.length);
    ScopedLocalRef<jlongArray> array(env, env->NewLongArray(length));
    if (!array) {
        Trace(env, self,
              event.isTask ? "JNI.nPollEngine(): Error getting task event array"
                           : "JNI.nPollEngine(): Error getting object event array");
        return false;
    }
    env->SetLongArrayRegion(array.get(), 0, length, elements.data());
    if (ExceptionPending(env)) {
        Trace(env, self, "JNI.nPollEngine(): Caught exception: SetLongArrayRegion");
        return false;
    }
    env->CallVoidMethod(self, event.isTask ? callbacks.updateTask : callbacks.updateState, array.get());
    if (ExceptionPending(env)) {
        Trace(env, self,
              event.isTask ? "JNI.nPollEngine(): Caught exception: callVoidMethod - smartEvent."
                           : "JNI.nPollEngine(): Caught exception: callVoidMethod - smartEvent.\n");
        return false;
    }
    return true;
}

// One walk over the list the last MSG_ID_LOGICALS loaded: the list's count, or
// kPendingExceptionResult with the Java exception left pending for the caller.
jint PollPass(JNIEnv* env, jobject self) {
    PollCallbacks callbacks;
    if (!FindCallbacks(env, callbacks)) return kPendingExceptionResult;
    TaskStatus status;  // counters 0 and 1 once per pass
    TagList& list = eng.tags();
    for (uint16_t i = 0; i < list.count(); ++i, list.Next()) {
        const EngineTag tag = list.currentTag();
        if (!ReadTaskStatus(tag, status)) continue;
        if (!Report(env, self, callbacks, MakePollEvent(tag, status))) return kPendingExceptionResult;
    }
    return list.count();
}

}  // namespace

JNIEXPORT jint JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nPollEngine(JNIEnv* env, jobject self,
                                                                                      jint tag) noexcept {
    const NativeCallLock lock;
    eng.Reset();
    EngineStatus status = eng.SendForTags(MSG_ID_LOGICALS, static_cast<EngineTag>(tag));
    if (status != 0) return static_cast<jint>(status);
    PollPass(env, self);
    // A pass that ended on a Java error leaves its exception pending: no further pass may run.
    if (ExceptionPending(env)) return kPendingExceptionResult;
    // Nothing was inserted since the first request.
    status = eng.SendForTags(MSG_ID_LOGICALS, 0);
    if (status != 0) return static_cast<jint>(status);
    return PollPass(env, self);
}
