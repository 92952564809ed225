// nIdPhysicals, nIdLogicals, nIdComponents and nGetSysInfo: lists of tags and system information.
#include <array>

#include "byte_view.h"
#include "com_qel_sysmgt_raidmgr_dataproc_MarloDataProc.h"
#include "engine_connection.h"
#include "engine_loader.h"
#include "jni_support.h"
#include "native_call_lock.h"
#include "system_info.h"
#include "trace.h"

using namespace vrx;

namespace {

// The list's tags into `array`, one element at a time from the entry under the cursor (entry 0
// after the load), the cursor moving on after each; false (exception pending) when a copy fails.
bool CopyTags(JNIEnv* env, TagList& tags, jintArray array) {
    for (jsize i = 0; i < tags.count(); ++i, tags.Next()) {
        if (!WriteElement(env, array, i, static_cast<jint>(tags.currentTag()))) return false;
    }
    return true;
}

// The tags of the last list reply, in reply order, as a new int array in the caller's `list`.
bool PutTagsIntoList(JNIEnv* env, jobject self) {
    // This is eng's own list, filled by the caller's SendForTags, so it has to be copied out
    // before another list request is sent.
    TagList& tags = eng.tags();
    const uint16_t count = tags.count();
    // An empty list counts as false, just like a failed request, so the caller can't tell the two
    // apart by the result. The Java field keeps its former value, since it is assigned only in the
    // last step.
    if (count == 0) {
        Trace(env, self, "JNI.putTagsIntoList(): No tags found by vrxenjin.");
        return false;
    }
    const auto list = NewPrimitiveArray<jint>(env, count);
    if (!list) {
        Trace(env, self, "vrxenjin ERROR: Unable to allocate list for engine tags.");
        return false;
    }
    // Returns without a trace because an exception is pending, and most JNI calls are not allowed
    // until it has been handled. Java receives the exception.
    if (!CopyTags(env, tags, list.get())) return false;

    const ScopedLocalRef<jclass> cls = FindProcClass(env);
    if (!cls) {
        // The failed class lookup leaves an exception pending; it is cleared before env is used
        // again for the trace, so Java sees a plain false.
        DescribeAndClearException(env);
        Trace(env, self, "JNI.putTagsIntoList(): Unable to find java class 'com.vrx.demo.enjin.Enjin'.");
        return false;
    }
    if (!StoreInfo(env, self, cls.get(), "list", "[I", list.get())) {
        Trace(env, self, "JNI.putTagsIntoList(): Unable to find field 'list' of type [I.");
        return false;
    }
    return true;
}

// An 81-byte signature reply, zero where the reply is shorter, as its "%d.%c%c" version text.
void ExtractVersionText(char (&text)[10]) {
    EngineSignature signature;
    eng.Extract(signature.bytes.data(), EngineSignature::kSize);
    // The parameter is a reference to the array, so sizeof gives its full 10 bytes; with a plain
    // char pointer it would give the size of the pointer.
    FormatEngineVersion(signature, text, sizeof text);
}

// One nGetSysInfo message, which carries no input; true when it succeeded, otherwise traced.
bool AskSystem(JNIEnv* env, jobject self, uint32_t message, const char* messageName) {
    // Clears the request left by the previous question, since these messages must go out without
    // input. A reply stays in eng for the caller to extract.
    eng.Reset();
    const EngineStatus status = eng.Send(message, 0);
    if (status != 0) TraceFormat(env, self, "JNI.nGetSysInfo(): %s failed, error = 0x%08x.", messageName, status);
    return status == 0;
}

}  // namespace

// Optionally rescans, then lists. SendForTags loads the tags into eng and PutTagsIntoList hands
// them to Java through the `list` field, a pattern nIdLogicals and nIdComponents share. The
// boolean tells only whether that field was newly set.
JNIEXPORT jboolean JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nIdPhysicals(JNIEnv* env, jobject self,
                                                                                           jint tag, jboolean all,
                                                                                           jboolean rescan) noexcept {
    const NativeCallLock lock;
    eng.Reset();
    // A rescan covers the whole system, so it is done only for tag 0; with tag 5 and rescan true
    // the request is skipped silently and the listing goes ahead. It has to come before the
    // listing for its findings to appear there, and a failed rescan ends the call without a list.
    if (rescan && tag == 0) {
        Trace(env, self, "JNI.nIdPhysicals(): Doing Rescan...");
        if (eng.Send(MSG_IO_SCAN_SYSTEM, 0) != 0) {
            Trace(env, self, "JNI.nIdPhysicals(): Call to enjin for system rescan failed.");
            return JNI_FALSE;
        }
        Trace(env, self, "JNI.nIdPhysicals(): Rescan complete.");
    }
    // The flag `all` changes only which message is sent; both replies are tag lists and are
    // handled alike.
    const EngineStatus status = eng.SendForTags(all ? MSG_ID_ALL_PHYSICALS : MSG_ID_PHYSICALS, tag);
    if (status != 0) {
        TraceFormat(env, self, "JNI.nIdPhysicals(): MSG_ID%s_PHYSICALS for tag %d failed, error = 0x%08x.\n",
                    all ? "_ALL" : "", tag, status);
        return JNI_FALSE;
    }
    return PutTagsIntoList(env, self);
}

JNIEXPORT jboolean JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nIdLogicals(JNIEnv* env, jobject self,
                                                                                          jint tag) noexcept {
    const NativeCallLock lock;
    eng.Reset();
    // On success the tags are in eng.tags(), where PutTagsIntoList picks them up; nothing is
    // extracted here.
    const EngineStatus status = eng.SendForTags(MSG_ID_LOGICALS, tag);
    if (status != 0) {
        TraceFormat(env, self, "JNI.nIdLogicals(): MSG_ID_LOGICALS for tag %d failed, error = 0x%08x.", tag, status);
        return JNI_FALSE;
    }
    return PutTagsIntoList(env, self);
}

JNIEXPORT jboolean JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nIdComponents(JNIEnv* env, jobject self,
                                                                                            jint tag) noexcept {
    const NativeCallLock lock;
    eng.Reset();
    const EngineStatus status = eng.SendForTags(MSG_ID_COMPONENTS, tag);
    if (status != 0) {
        TraceFormat(env, self, "JNI.nGetEncInfo(): MSG_ID_COMPONENTS for tag %d failed, error = 0x%08x. ", tag, status);
        return JNI_FALSE;
    }
    return PutTagsIntoList(env, self);
}

// Asks three questions in turn and builds the Java object only once all have been answered, so a
// failed one leaves the `sysInfo` field as it was.
JNIEXPORT jboolean JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nGetSysInfo(JNIEnv* env,
                                                                                          jobject self) noexcept {
    const NativeCallLock lock;
    char driverVersion[10] = {};
    if (!AskSystem(env, self, MSG_GET_DRIVER_SIG, "MSG_GET_DRIVER_SIG")) return JNI_FALSE;
    // Extracted before the next question is sent, because eng is shared and the next reply takes
    // the place of this one.
    ExtractVersionText(driverVersion);

    char engineVersion[10] = {};
    if (!AskSystem(env, self, MSG_GET_ENGINE_SIG, "MSG_GET_ENGINE_SIG")) return JNI_FALSE;
    ExtractVersionText(engineVersion);

    // Bytes a short reply does not provide read as 0.
    std::array<uint8_t, kSystemInfoSize> systemRecord{};
    if (!AskSystem(env, self, MSG_GET_SYSTEM_INFO, "MSG_GET_SYSTEM_INFO")) return JNI_FALSE;
    eng.Extract(systemRecord.data(), kSystemInfoSize);
    const ByteView system(systemRecord);
    // The first match in the table wins: flags 0x01000004 carry both the Linux and the Windows NT
    // bit and give "Windows NT". The result points to a string literal, so there is nothing to
    // free.
    const char* osType = OperatingSystemName(system.U32(kSystemOsFlagsOffset));

    const NewInfo sysInfo = MakeInfoObject(env, kSysInfoClass);
    if (!sysInfo) return JNI_FALSE;
    FieldSetter fields(env, sysInfo.infoClass.get(), sysInfo.object.get());
    fields.String("driverVersion", driverVersion);
    fields.String("engineVersion", engineVersion);
    fields.String("osType", osType);
    // The major and minor versions are single bytes, at offsets 20 and 21 of the record, so each
    // lies between 0 and 255.
    fields.Int("osMajorVersion", system.U8(kSystemOsMajorOffset));
    fields.Int("osMinorVersion", system.U8(kSystemOsMinorOffset));
    // Stored last, so the Java side gets the object with its fields already set; the result is
    // that of this store.
    return StoreInfo(env, self, sysInfo.procClass.get(), "sysInfo", kSysInfoSignature, sysInfo.object.get());
}
