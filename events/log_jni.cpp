// nReadLog: the controller event log read page by page from the position the Java application
// keeps, each record of interest handed to newJniRawEvent as its raw bytes.
#include <cstdio>

#include "com_qel_sysmgt_raidmgr_dataproc_MarloDataProc.h"
#include "engine_connection.h"
#include "jni_support.h"
#include "log_page.h"
#include "native_call_lock.h"

using namespace vrx;

namespace {

constexpr uint32_t kRequestCapacity = 1024;
constexpr uint32_t kReplyCapacity = 4096;

// The call's own pair of buffers; MSG_READ_LOG travels in them, not in the connection's.
struct LogBuffers {
    OwnedEngineBuffer request;
    OwnedEngineBuffer reply;

    bool Allocate() {
        if (vrx::Allocate(request, kRequestCapacity) != 0 || vrx::Allocate(reply, kReplyCapacity) != 0) return false;
        ClearData(*request);
        ClearData(*reply);
        return true;
    }
    ByteView Reply() const { return ByteView(reply->data, ReplyLength(*reply)); }
};

EngineStatus ReadPage(LogBuffers& buffers, EngineTag tag, uint32_t cursor) {
    Reset(*buffers.request);
    uint8_t bytes[4];
    PutLe32(bytes, 0, cursor);
    Insert(*buffers.request, bytes, sizeof bytes);
    return eng.SendWithBuffers(MSG_READ_LOG, tag, buffers.reply.get(), buffers.request.get());
}

// The diagnostics of a delivery go to standard output, not to the Java application.
void PrintDiagnostic(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

// Hands one record to newJniRawEvent; false when the callback raised an exception, which is left
// pending for the caller: the read then makes no further JNI call. A record that cannot be
// delivered is reported, its exception described and cleared, and given up; the read goes on.
bool DeliverRawEvent(JNIEnv* env, jobject self, EngineTag tag, const LogRecord& record) {
    const auto giveUp = [env](const char* text) {
        PrintDiagnostic(text);
        DescribeAndClearException(env);
        return true;
    };
    RawEventBytes storage;
    const std::span<const uint8_t> bytes = BuildRawEvent(tag, record, storage);
    const auto made =
        NewArrayOf<jbyte>(env, std::span<const jbyte>(reinterpret_cast<const jbyte*>(bytes.data()), bytes.size()));
    if (made.failedStep == ArrayStep::Make) return giveUp("Error getting deviceinfo array\n");
    if (made.failedStep == ArrayStep::Fill) return giveUp("Caught exception: SetByteArrayRegion \n");
    const auto callback = FindProcMethods(env, {{"newJniRawEvent", "([B)V"}});
    if (!callback) return giveUp("Caught exception: GetMethodID - newJniEvent.\n");
    env->CallVoidMethod(self, callback.ids[0], made.array.get());
    return !ExceptionPending(env);
}

// The end of a read: the buffers released, then MSG_READ_LOG_DONE through the connection's buffers.
jlong EndRead(LogBuffers& buffers, EngineTag tag, jlong result) {
    buffers = {};
    eng.Reset();
    eng.Send(MSG_READ_LOG_DONE, tag);
    return result;
}

}  // namespace

JNIEXPORT jlong JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nReadLog(JNIEnv* env, jobject self, jint tag,
                                                                                    jlong position, jint,
                                                                                    jint) noexcept {
    const NativeCallLock lock;
    const auto controller = static_cast<EngineTag>(tag);
    uint32_t cursor = static_cast<uint32_t>(position);
    ReadState state;
    LogBuffers buffers;
    if (!buffers.Allocate()) return position;

    // The stop position compares as a signed 64-bit value: a position of 2^32 or more ends at once.
    while (state.go && position < jlong{state.stop}) {
        if (ReadPage(buffers, controller, cursor) != 0) return position;
        const LogPage page(buffers.Reply());
        if (page.recordAreaLength() == 0) return 0;
        cursor += page.usedLength();
        if (page.usedLength() == 0) return position;
        const bool delivered = DeliverRecords(
            page, state, [&](const LogRecord& record) { return DeliverRawEvent(env, self, controller, record); });
        // The application's exception ends the read and stays pending for the caller.
        if (!delivered) return EndRead(buffers, controller, kPendingExceptionResult);
        position += page.usedLength();
    }
    return EndRead(buffers, controller, position);
}
