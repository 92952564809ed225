// A long run in one JVM of what a management console does all day: connect, create a mirror, poll,
// fail a member, rebuild, read the log, delete, disconnect. Memory (resident set and Java heap) and
// open files stay flat: what the second half of the run adds is compared with a generous margin.
// VRX_SOAK_ITERATIONS sets the length of the run.
#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "event_test.h"
#include "sweep_test.h"

namespace vrxtest {
namespace {

constexpr jint kOlderController = 512, kFree1 = 514, kFree2 = 515;
constexpr long kMarginBytes = 16L << 20;
constexpr uint32_t kBuildMs = 3600000;  // long enough for any build or rebuild on the default disks

struct Usage {
    long residentBytes;
    long heapBytes;
    long openFiles;
};

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

long OpenFiles() {
    long count = 0;
    if (DIR* fds = opendir("/proc/self/fd")) {
        while (readdir(fds) != nullptr) ++count;
        closedir(fds);
    }
    return count;
}

// The Java heap in use after a collection.
long HeapBytes() {
    JNIEnv* env = Env();
    jclass system = env->FindClass("java/lang/System");
    env->CallStaticVoidMethod(system, env->GetStaticMethodID(system, "gc", "()V"));
    env->ExceptionCheck();
    jclass runtimeClass = env->FindClass("java/lang/Runtime");
    jobject runtime = env->CallStaticObjectMethod(
        runtimeClass, env->GetStaticMethodID(runtimeClass, "getRuntime", "()Ljava/lang/Runtime;"));
    env->ExceptionCheck();
    const jlong total = env->CallLongMethod(runtime, env->GetMethodID(runtimeClass, "totalMemory", "()J"));
    env->ExceptionCheck();
    const jlong free = env->CallLongMethod(runtime, env->GetMethodID(runtimeClass, "freeMemory", "()J"));
    for (jobject local : {static_cast<jobject>(system), static_cast<jobject>(runtimeClass), runtime}) {
        env->DeleteLocalRef(local);
    }
    ExpectNoException();
    return static_cast<long>(total - free);
}

Usage Measure() { return {ResidentBytes(), HeapBytes(), OpenFiles()}; }

int Iterations() {
    const char* text = std::getenv("VRX_SOAK_ITERATIONS");
    return text != nullptr ? std::atoi(text) : 2000;
}

class SoakTest : public EventTest {
protected:
    // One console session; the host's records are cleared, as a console drops what it has shown.
    void Session() {
        sim().Reset();
        ASSERT_TRUE(proc().Connect());
        Locals locals;
        std::vector<jlong> params = {kOlderController, 0, 1, 2, 64, 0, 0, kFree1, kFree2};
        auto created = static_cast<jlongArray>(locals.keep(
            proc().Object("nCreateArray", "([J[Ljava/lang/String;)[J", locals.longs(params), locals.texts({"Soak"}))));
        ASSERT_NE(created, nullptr);
        const std::vector<jlong> result = Longs(created);
        ASSERT_EQ(result.at(0), 0);
        const auto array = static_cast<jint>(result.at(1));
        sim().AdvanceClock(kBuildMs);
        proc().Int("nPollEngine", "(I)I", kOlderController);
        EXPECT_TRUE(proc().Bool("nFailDrive", "(II)Z", kFree2, 0));
        EXPECT_EQ(proc().Int("nRaidRebuild", "(I)I", array), 0);
        sim().AdvanceClock(kBuildMs);
        proc().Int("nPollEngine", "(I)I", kOlderController);
        proc().Long("nReadLog", "(IJII)J", kOlderController, jlong{0}, 0, 0);
        EXPECT_EQ(proc().Int("nDeleteArray", "(I)I", array), 0);
        proc().Disconnect();
        ExpectNoException();
        proc().ClearRecords();
        ClearEvents(proc().get());
    }
};

TEST_F(SoakTest, MemoryAndFilesStayFlatOverManySessions) {
    ASSERT_EQ(proc().Init(true), 0);
    const int iterations = Iterations();
    const int warmUp = iterations / 10;
    Usage middle{}, start{};
    for (int i = 0; i < iterations && !HasFailure(); ++i) {
        if (i == warmUp) start = Measure();
        if (i == (warmUp + iterations) / 2) middle = Measure();
        Session();
    }
    const Usage end = Measure();
    for (const auto& [name, usage] : {std::pair{"start", start}, {"middle", middle}, {"end", end}}) {
        RecordProperty(std::string(name) + "ResidentBytes", std::to_string(usage.residentBytes));
        RecordProperty(std::string(name) + "HeapBytes", std::to_string(usage.heapBytes));
    }
    const long firstHalfGrowth = middle.residentBytes - start.residentBytes;
    EXPECT_LE(end.residentBytes - middle.residentBytes, std::max(firstHalfGrowth, 0L) + kMarginBytes);
    EXPECT_LE(end.heapBytes - middle.heapBytes, kMarginBytes);
    EXPECT_LE(end.openFiles, middle.openFiles);
}

}  // namespace
}  // namespace vrxtest
