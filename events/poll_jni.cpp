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

// updateTask and updateState, looked up at every pass.
using PollCallbacks = ProcMethods<2>;
constexpr size_t kUpdateTask = 0, kUpdateState = 1;

PollCallbacks FindCallbacks(JNIEnv* env) {
    return FindProcMethods(env, {{"updateTask", "([J)V"}, {"updateState", "([J)V"}});
}

// Sends the device's two messages; false when it is not to be reported (a message failed, or the
// device is the sub-array of a nested array). `status` keeps what a short reply leaves out.
bool ReadTaskStatus(EngineTag tag, TaskStatus& status) {
    eng.Reset();
    if (eng.Send(MSG_GET_INFO, tag) != 0) return false;
    if (eng.ReplyInPlace().U16(device::kAttributes) & device::kHasRaidParent) return false;
    if (eng.Send(MSG_GET_TASK_STATUS, tag) != 0) return false;
    eng.Extract(status.bytes.data(), TaskStatus::kSize);
    return true;
}

// Hands one event to updateTask or updateState; false (exception pending, traced) when Java failed.
bool CallBackWithEvent(JNIEnv* env, jobject self, const PollCallbacks& callbacks, const PollEvent& event) {
    std::array<jlong, kTaskEventLength> elements{};
    std::copy(event.values().begin(), event.values().end(), elements.begin());
    const auto made = NewArrayOf<jlong>(env, std::span<const jlong>(elements.data(), event.length));
    if (made.failedStep == ArrayStep::Make) {
        Trace(env, self,
              event.isTask ? "JNI.nPollEngine(): Error getting task event array"
                           : "JNI.nPollEngine(): Error getting object event array");
        return false;
    }
    if (made.failedStep == ArrayStep::Fill) {
        Trace(env, self, "JNI.nPollEngine(): Caught exception: SetLongArrayRegion");
        return false;
    }
    env->CallVoidMethod(self, callbacks.ids[event.isTask ? kUpdateTask : kUpdateState], made.array.get());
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
    const PollCallbacks callbacks = FindCallbacks(env);
    if (!callbacks) return kPendingExceptionResult;
    TaskStatus status;  // counters 0 and 1 once per pass
    TagList& list = eng.tags();
    for (uint16_t i = 0; i < list.count(); ++i, list.Next()) {
        const EngineTag tag = list.currentTag();
        if (!ReadTaskStatus(tag, status)) continue;
        if (!CallBackWithEvent(env, self, callbacks, MakePollEvent(tag, status))) return kPendingExceptionResult;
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
