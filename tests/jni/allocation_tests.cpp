// Heap allocations of the bridge's own during native calls, through the JVM and the simulator.
// This binary replaces malloc, calloc and realloc (the C++ run-time's operator new calls malloc).
// An allocation is the bridge's when the first frame of its stack outside the C and C++ run-times
// and this file lies in the bridge; the JVM's and the simulator's allocations do not count. While
// refusing, such allocations fail as they would when memory runs out.
#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>

#include <array>
#include <atomic>
#include <functional>
#include <string>

#include "bridge_test.h"

extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* pointer, size_t size);

namespace vrxtest {
namespace {

const void* ImageBase(const void* address) {
    Dl_info info{};
    return address != nullptr && dladdr(address, &info) != 0 ? info.dli_fbase : nullptr;
}

class BridgeAllocationWatch {
public:
    // Learns where the bridge and the run-times lie; the bridge must be loaded.
    void Prepare() {
        void* bridge = dlopen(VRX_BRIDGE_PATH, RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(bridge, nullptr) << "the bridge is not loaded";
        bridgeBase_ = ImageBase(dlsym(bridge, "Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nInit"));
        dlclose(bridge);
        ASSERT_NE(bridgeBase_, nullptr);
        runtimeBases_ = {ImageBase(reinterpret_cast<void*>(&ImageBase)),
                         ImageBase(reinterpret_cast<void*>(&__libc_malloc)), ImageBase(dlsym(RTLD_DEFAULT, "_Znwm")),
                         ImageBase(dlsym(RTLD_DEFAULT, "_Unwind_Backtrace"))};
        void* frames[1];
        backtrace(frames, 1);  // its first call loads the unwinder, which allocates
        thread_ = pthread_self();
    }

    // The bridge's allocations while `call` runs; refused ones too.
    int Count(const std::function<void()>& call, bool refuse = false) {
        count_ = 0;
        refusing_ = refuse;
        watching_ = true;
        call();
        watching_ = false;
        return count_;
    }

    // Called by the replaced allocation functions: true when this allocation is to fail.
    bool Refuses() {
        if (!watching_.load(std::memory_order_relaxed) || inHook_ || !pthread_equal(pthread_self(), thread_)) {
            return false;
        }
        inHook_ = true;
        const bool bridge = AskedForByTheBridge();
        inHook_ = false;
        if (!bridge) return false;
        ++count_;
        return refusing_;
    }

private:
    bool AskedForByTheBridge() const {
        std::array<void*, 12> frames;
        const int n = backtrace(frames.data(), static_cast<int>(frames.size()));
        for (int i = 0; i < n; ++i) {
            const void* base = ImageBase(frames[i]);
            if (std::find(runtimeBases_.begin(), runtimeBases_.end(), base) == runtimeBases_.end()) {
                return base == bridgeBase_;
            }
        }
        return false;
    }

    const void* bridgeBase_ = nullptr;
    std::array<const void*, 4> runtimeBases_{};
    pthread_t thread_{};
    std::atomic<bool> watching_{false};
    bool refusing_ = false;
    int count_ = 0;
    static thread_local bool inHook_;
};

thread_local bool BridgeAllocationWatch::inHook_ = false;
BridgeAllocationWatch watch;

}  // namespace
}  // namespace vrxtest

extern "C" void* malloc(size_t size) { return vrxtest::watch.Refuses() ? nullptr : __libc_malloc(size); }
extern "C" void* calloc(size_t count, size_t size) {
    return vrxtest::watch.Refuses() ? nullptr : __libc_calloc(count, size);
}
extern "C" void* realloc(void* pointer, size_t size) {
    return vrxtest::watch.Refuses() ? nullptr : __libc_realloc(pointer, size);
}

namespace vrxtest {
namespace {

constexpr jint kController = 256;
constexpr jint kDisk = 257;
constexpr jint kArray = 384;
constexpr jint kSes = 264, kSafte = 265;

// The length of a Java array result, -1 for null; the reference is deleted.
jlong ArrayLength(jobject array) {
    if (array == nullptr) return -1;
    const jlong length = Env()->GetArrayLength(static_cast<jarray>(array));
    Env()->DeleteLocalRef(array);
    return length;
}

// nCreateArray with an unnamed request; the status element of its result, or -1 for null.
jlong CreateArray(Proc& proc, const std::vector<jlong>& values) {
    JNIEnv* env = Env();
    jlongArray params = NewLongs(values);
    jclass stringClass = env->FindClass("java/lang/String");
    jstring empty = env->NewStringUTF("");
    jobjectArray names = env->NewObjectArray(1, stringClass, empty);
    jobject result = proc.Object("nCreateArray", "([J[Ljava/lang/String;)[J", params, names);
    const jlong status = result != nullptr ? Longs(static_cast<jlongArray>(result)).at(0) : -1;
    for (jobject ref : {static_cast<jobject>(params), static_cast<jobject>(stringClass), static_cast<jobject>(empty),
                        static_cast<jobject>(names), result})
        if (ref != nullptr) env->DeleteLocalRef(ref);
    return status;
}

class AllocationTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        StartConnected();
        watch.Prepare();
    }
    void TearDown() override {
        proc().Disconnect();
        BridgeTest::TearDown();
    }

    // The native calls with their results, as one number each.
    std::vector<std::pair<const char*, std::function<jlong()>>> Calls() {
        Proc& p = proc();
        return {
            {"nGetDevInfo", [&p] { return jlong{p.Bool("nGetDevInfo", "(I)Z", kDisk)}; }},
            {"nGetDevInfo of a missing device", [&p] { return jlong{p.Bool("nGetDevInfo", "(I)Z", jint{9999})}; }},
            {"nGetSysInfo", [&p] { return jlong{p.Bool("nGetSysInfo", "()Z")}; }},
            {"nIdPhysicals",
             [&p] { return jlong{p.Bool("nIdPhysicals", "(IZZ)Z", kController, JNI_FALSE, JNI_FALSE)}; }},
            {"nIdPhysicals, all after a rescan",
             [&p] { return jlong{p.Bool("nIdPhysicals", "(IZZ)Z", jint{0}, JNI_TRUE, JNI_TRUE)}; }},
            {"nIdLogicals", [&p] { return jlong{p.Bool("nIdLogicals", "(I)Z", kController)}; }},
            {"nIdComponents", [&p] { return jlong{p.Bool("nIdComponents", "(I)Z", kArray)}; }},
            {"nIdComponents of no array", [&p] { return jlong{p.Bool("nIdComponents", "(I)Z", jint{9999})}; }},
            {"nGetDevCapacity", [&p] { return jlong{p.Int("nGetDevCapacity", "(I)I", kDisk)}; }},
            {"nFormatProgress", [&p] { return p.Long("nFormatProgress", "(I)J", kDisk); }},
            {"nTestUnitReady", [&p] { return jlong{p.Int("nTestUnitReady", "(I)I", kDisk)}; }},
            {"nGetEncInfo of a SES enclosure", [&p] { return jlong{p.Bool("nGetEncInfo", "(IZ)Z", kSes, JNI_FALSE)}; }},
            {"nGetEncInfo of a SAF-TE enclosure",
             [&p] { return jlong{p.Bool("nGetEncInfo", "(IZ)Z", kSafte, JNI_TRUE)}; }},
            {"nSESIdentifySlot",
             [&p] {
                 p.Void("nSESIdentifySlot", "(III)V", kSes, jint{1}, jint{0});
                 return jlong{0};
             }},
            {"nActivatePowerSupply",
             [&p] { return jlong{p.Int("nActivatePowerSupply", "(III)I", kSafte, jint{0}, jint{1})}; }},
            {"nGetHbaInfo", [&p] { return jlong{p.Bool("nGetHbaInfo", "(I)Z", kController)}; }},
            {"nGetHbaInfo of the older controller", [&p] { return jlong{p.Bool("nGetHbaInfo", "(I)Z", jint{512})}; }},
            {"nGetAlarmStatus", [&p] { return jlong{p.Bool("nGetAlarmStatus", "(I)Z", kController)}; }},
            {"nAlarmEnableDisable",
             [&p] { return jlong{p.Int("nAlarmEnableDisable", "(II)I", kController, jint{1})}; }},
            {"nSetAdvisoryOnOff", [&p] { return jlong{p.Int("nSetAdvisoryOnOff", "(II)I", kController, jint{0})}; }},
            {"nSetRate", [&p] { return jlong{p.Int("nSetRate", "(II)I", kController, jint{50})}; }},
            {"nGetRate", [&p] { return jlong{p.Int("nGetRate", "(I)I", kController)}; }},
            {"nCreateArray of disks in use",
             [&p] {
                 return CreateArray(p, {kController, 0, 5, 3, 64, 0, 1, 259, 260, 261});
             }},
            {"nCreateArray refused",
             [&p] {
                 return CreateArray(p, {kController, 0, 5, 3});
             }},
            {"nGetRAIDComponents", [&p] { return ArrayLength(p.Object("nGetRAIDComponents", "(I)[J", kArray)); }},
            {"nCheckRaid1Components", [&p] { return jlong{p.Int("nCheckRaid1Components", "(III)I", 0, kDisk, 258)}; }},
            {"nDeleteArray of no array", [&p] { return jlong{p.Int("nDeleteArray", "(I)I", jint{9999})}; }},
        };
    }
};

TEST_F(AllocationTest, NativeCallsAllocateNothingOfTheirOwnAfterWarmUp) {
    for (const auto& entry : Calls()) {
        SCOPED_TRACE(entry.first);
        const auto& call = entry.second;
        call();
        EXPECT_EQ(watch.Count([&] { call(); }), 0);
        ExpectNoException();
    }
    EXPECT_FALSE(proc().Traces().empty()) << "the calls were meant to trace";
    // nInit obtains its path and scan buffers: the watch sees the bridge's allocations.
    EXPECT_GE(watch.Count([&] { proc().Init(true); }), 2);
}

TEST_F(AllocationTest, WithoutMemoryTheResultsStayTheSame) {
    for (const auto& entry : Calls()) {
        SCOPED_TRACE(entry.first);
        const auto& call = entry.second;
        const jlong result = call();
        jlong refusedResult = 0;
        watch.Count([&] { refusedResult = call(); }, true);
        EXPECT_EQ(refusedResult, result);
        ExpectNoException();
    }
    // nInit cannot obtain its path buffer.
    proc().ClearRecords();
    jint initResult = 0;
    EXPECT_GE(watch.Count([&] { initResult = proc().Init(true); }, true), 1);
    EXPECT_EQ(initResult, 3);
    EXPECT_EQ(proc().Traces(), std::vector<std::string>{"Malloc failed in nInit"});
}

}  // namespace
}  // namespace vrxtest
