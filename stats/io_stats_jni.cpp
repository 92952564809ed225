// Reading and clearing the I/O counters of a device or a controller. The counters go into the long
// fields of the statistics object the caller gives, field by field in record order.
#include <array>
#include <span>

#include "com_qel_sysmgt_raidmgr_dataproc_MarloDataProc.h"
#include "engine_connection.h"
#include "io_stats_fields.h"
#include "jni_support.h"
#include "native_call_lock.h"
#include "plain_message.h"

using namespace vrx;

namespace {

// The device or controller the counters are of.
EngineTag Target(jint tag) { return static_cast<EngineTag>(tag); }

// Looks every field up before any is set, so that a class lacking one gets no field set at all. The
// NoSuchFieldError of a missing field is described (it names the field) and cleared.
template <size_t N>
bool LookUpFields(JNIEnv* env, jclass cls, std::span<const char* const, N> names, std::array<jfieldID, N>& fields) {
    for (size_t i = 0; i < N; ++i) {
        fields[i] = env->GetFieldID(cls, names[i], "J");
        if (fields[i] == nullptr) {
            DescribeAndClearException(env);
            return false;
        }
    }
    return true;
}

// Sends the get message for `tag` and copies its record of N counters, one per name, into `stats`.
// A null object gets a NullPointerException and no message.
template <size_t N>
jboolean GetStats(JNIEnv* env, jint tag, jobject stats, uint32_t message, std::span<const char* const, N> names) {
    if (stats == nullptr) {
        ThrowNullArgument(env, "stats");
        return JNI_FALSE;
    }
    ScopedLocalRef<jclass> cls(env, env->GetObjectClass(stats));
    if (!cls) return JNI_FALSE;
    if (SendPlain(message, Target(tag)) != 0) return JNI_FALSE;
    // Only the bytes the engine returned: a short reply yields zeros, never an older reply's bytes.
    const ByteView record = eng.ReplyInPlace();
    std::array<jfieldID, N> fields{};
    if (!LookUpFields(env, cls.get(), names, fields)) return JNI_FALSE;
    for (size_t i = 0; i < N; ++i) env->SetLongField(stats, fields[i], StatsCounter(record, i));
    return JNI_TRUE;
}

}  // namespace

JNIEXPORT jboolean JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nGetIoStats(JNIEnv* env, jobject,
                                                                                          jint tag, jint,
                                                                                          jobject stats) noexcept {
    const NativeCallLock lock;
    return GetStats(env, tag, stats, MSG_GET_DEVICE_IO_STATS, DeviceStatsFields());
}

JNIEXPORT jboolean JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nGetHBAIoStats(JNIEnv* env, jobject,
                                                                                             jint tag, jint,
                                                                                             jobject stats) noexcept {
    const NativeCallLock lock;
    return GetStats(env, tag, stats, MSG_GET_HBA_IO_STATS, HbaStatsFields());
}

JNIEXPORT jboolean JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nClearIoStats(JNIEnv*, jobject, jint tag,
                                                                                            jint) noexcept {
    const NativeCallLock lock;
    return SendPlain(MSG_CLEAR_DEVICE_IO_STATS, Target(tag)) == 0 ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nClearHBAIoStats(JNIEnv*, jobject,
                                                                                               jint tag,
                                                                                               jint) noexcept {
    const NativeCallLock lock;
    return SendPlain(MSG_CLEAR_HBA_IO_STATS, Target(tag)) == 0 ? JNI_TRUE : JNI_FALSE;
}
