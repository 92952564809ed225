// Controller settings and the audible alarm: sounding, enabling, the advisory setting, the forced
// write-through state, the rebuild rate, battery calibration, pausing and resuming I/O.
#include <algorithm>
#include <array>

#include "com_qel_sysmgt_raidmgr_dataproc_MarloDataProc.h"
#include "controller_queries.h"
#include "controller_record.h"
#include "engine_status.h"
#include "native_call_lock.h"
#include "plain_message.h"
#include "trace.h"

using namespace vrx;

namespace {

// "Flag" arguments are tested on their low 8 bits.
uint8_t LowByte(jint value) { return static_cast<uint8_t>(value & 0xFF); }

// Writes back the first `length` bytes of the settings record the engine answered, with `bits` of
// byte `offset` set or cleared. The reply holds `length` bytes and more than `offset`.
EngineStatus WriteBackChanged(EngineTag tag, const ByteView reply, uint32_t length, size_t offset, uint8_t bits,
                              bool set) {
    std::array<uint8_t, kEngineBufferRoom> record{};  // room for a whole reply
    std::copy_n(reply.data(), length, record.data());
    record[offset] = set ? static_cast<uint8_t>(record[offset] | bits) : static_cast<uint8_t>(record[offset] & ~bits);
    eng.Reset();
    eng.Insert(record.data(), length);
    return eng.Send(MSG_SET_NV_INFO, tag);
}

}  // namespace

JNIEXPORT jint JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nAlarmOnOff(JNIEnv*, jobject, jint tag,
                                                                                      jint on) noexcept {
    const NativeCallLock lock;
    return StatusResult(SendPlain(LowByte(on) == 1 ? MSG_SET_ALARM_ON : MSG_SET_ALARM_OFF, tag));
}

JNIEXPORT jboolean JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nGetAlarmStatus(JNIEnv* env, jobject self,
                                                                                              jint tag) noexcept {
    const NativeCallLock lock;
    return IsAlarmOn(env, self, tag) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nIsAlarmEnabled(JNIEnv* env, jobject self,
                                                                                              jint tag) noexcept {
    const NativeCallLock lock;
    return IsAlarmEnabled(env, self, tag) ? JNI_TRUE : JNI_FALSE;
}

// The settings record goes back exactly as long as the engine gave it. A reply that ends before the
// alarm byte is not written back: the alarm would not change, and the caller would be told it did.
JNIEXPORT jint JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nAlarmEnableDisable(JNIEnv*, jobject,
                                                                                              jint tag,
                                                                                              jint enable) noexcept {
    const NativeCallLock lock;
    const EngineStatus status = SendPlain(MSG_GET_NV_INFO, tag);
    if (status != 0) return StatusResult(status);
    const ByteView reply = eng.ReplyInPlace();
    if (reply.size() <= settings::kAlarm) return kBridgeFailureResult;
    return StatusResult(WriteBackChanged(tag, reply, static_cast<uint32_t>(reply.size()), settings::kAlarm,
                                         settings::kAlarmDisabled, LowByte(enable) == 0));
}

// The whole 128-byte record goes back. A shorter reply is not written back: the write would clear
// every byte the engine did not send.
JNIEXPORT jint JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nSetAdvisoryOnOff(JNIEnv* env, jobject self,
                                                                                            jint tag,
                                                                                            jint on) noexcept {
    const NativeCallLock lock;
    const EngineStatus status = SendPlain(MSG_GET_NV_INFO, tag);
    if (status != 0) {
        TraceFormat(env, self, "nSetAdvisoryOnOff(): MSG_GET_NV_INFO failed...status is: %d, HBA Tag is: %d",
                    static_cast<int>(status), static_cast<int>(tag));
        // The failed read's status goes back whole, bit 31 included.
        return static_cast<jint>(status);
    }
    const ByteView reply = eng.ReplyInPlace();
    if (reply.size() < settings::kRecordSize) {
        TraceFormat(env, self, "nSetAdvisoryOnOff(): MSG_GET_NV_INFO reply too short...length is: %d, HBA Tag is: %d",
                    static_cast<int>(reply.size()), static_cast<int>(tag));
        return kBridgeFailureResult;
    }
    return StatusResult(WriteBackChanged(tag, reply, settings::kRecordSize, settings::kAdvisory, settings::kAdvisoryOn,
                                         LowByte(on) != 0));
}

JNIEXPORT jboolean JNICALL
Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nIsForcedWriteThruCacheEnabled(JNIEnv*, jobject, jint tag) noexcept {
    const NativeCallLock lock;
    if (SendPlain(MSG_GET_BATTERY_INFO, tag) != 0) return JNI_FALSE;
    return (eng.ReplyInPlace().U8(battery::kFlags) & battery::kForcedWriteThrough) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nSetRate(JNIEnv* env, jobject self, jint tag,
                                                                                   jint rate) noexcept {
    const NativeCallLock lock;
    TraceFormat(env, self, "nSetRate(): Inserting rblsFrequency of: %d, rbldAmount: %d", rate, 0);
    eng.Reset();
    eng.Insert16(static_cast<uint16_t>(rate));
    eng.Insert16(0);
    const EngineStatus status = eng.Send(MSG_SET_REBUILD_RATE, tag);
    TraceFormat(env, self, "nSetRate(): returned status of %x", status);
    return StatusResult(status);
}

// -1 also when the reply ends before the rate: a rate of 0 would read as a real setting.
JNIEXPORT jint JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nGetRate(JNIEnv*, jobject,
                                                                                   jint tag) noexcept {
    const NativeCallLock lock;
    if (SendPlain(MSG_GET_INFO, tag) != 0 || !eng.HasReplyRecord()) return -1;
    const ByteView record = eng.ReplyInPlace();
    if (record.size() < controller::kRebuildRate + 2) return -1;
    return record.U16(controller::kRebuildRate);
}

JNIEXPORT jint JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nCalibrateBattery(JNIEnv*, jobject, jint tag,
                                                                                            jint mode) noexcept {
    const NativeCallLock lock;
    eng.Reset();
    eng.Insert8(LowByte(mode));
    return StatusResult(eng.Send(MSG_CALIBRATE_BATTERY, tag));
}

JNIEXPORT jboolean JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nPauseIO(JNIEnv*, jobject, jint tag,
                                                                                       jint) noexcept {
    const NativeCallLock lock;
    if (SendPlain(MSG_PAUSE_IO, tag) != 0) return JNI_FALSE;
    eng.tags().Rewind();
    return JNI_TRUE;
}

JNIEXPORT jboolean JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nResumeIO(JNIEnv*, jobject, jint tag,
                                                                                        jint) noexcept {
    const NativeCallLock lock;
    return SendPlain(MSG_RESUME_IO, tag) == 0 ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nSaveConfiguration(JNIEnv*, jobject,
                                                                                                 jint) noexcept {
    const NativeCallLock lock;
    return JNI_TRUE;
}

JNIEXPORT jboolean JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nRestoreConfiguration(JNIEnv*, jobject,
                                                                                                    jint) noexcept {
    const NativeCallLock lock;
    return JNI_TRUE;
}
