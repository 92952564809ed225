// The bridge serializes its natives: two Java threads calling natives at once each get whole answers,
// and a callback may call a native on the thread that is inside one.
#include "event_test.h"

namespace vrxtest {
namespace {

constexpr jint kFreeDisk = 514;

class ConcurrencyTest : public EventTest {};

TEST_F(ConcurrencyTest, AReadBesideAPollGetsItsOwnDevice) {
    const jint arrays = proc().Int("nPollEngine", "(I)I", jint{0});
    ASSERT_GT(arrays, 0);
    JNIEnv* env = Env();
    jclass twoThreads = env->FindClass("vrxtest/TwoThreads");
    ASSERT_NE(twoThreads, nullptr);
    const jmethodID wrongAnswers = env->GetStaticMethodID(twoThreads, "wrongAnswers", "(ILjava/lang/String;II)[I");
    ASSERT_NE(wrongAnswers, nullptr);
    jstring vendor = env->NewStringUTF("SIMDISK");
    auto wrong = static_cast<jintArray>(
        env->CallStaticObjectMethod(twoThreads, wrongAnswers, kFreeDisk, vendor, arrays, jint{20000}));
    ExpectNoException();
    // Wrong reads, then wrong polls.
    EXPECT_EQ(Ints(wrong), (std::vector<jint>{0, 0}));
    env->DeleteLocalRef(wrong);
    env->DeleteLocalRef(vendor);
    env->DeleteLocalRef(twoThreads);
}

TEST_F(ConcurrencyTest, ACallbackCallsANativeOnTheSameThread) {
    JNIEnv* env = Env();
    jclass hostClass = env->FindClass("vrxtest/NestedCallProc");
    ASSERT_NE(hostClass, nullptr);
    env->SetStaticIntField(hostClass, env->GetStaticFieldID(hostClass, "device", "I"), kFreeDisk);
    env->DeleteLocalRef(hostClass);
    Proc host("vrxtest/NestedCallProc");
    const jint arrays = host.Int("nPollEngine", "(I)I", jint{0});
    EXPECT_GT(arrays, 0);
    EXPECT_EQ(IntField(host.get(), "nestedReads"), static_cast<jint>(StateEvents(host.get()).size()));
    EXPECT_FALSE(StateEvents(host.get()).empty());
}

}  // namespace
}  // namespace vrxtest
