// Each native method through Java on the simulator against its floor: the same engine calls
// straight into VRX_Engine and the same JNI calls, both recorded from one bridge call, with no work
// between them. One benchmark per method alternates a bridge call and a floor call, so that what
// else the machine does falls on both alike; bench/ratios.py divides their times.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <pthread.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_scenarios.h"
#include "bench_session.h"
#include "engine_script.h"
#include "jni_script.h"

namespace vrxbench {
namespace {

// ---- the fixed SES waits, skipped while they would be measured

std::atomic<bool> skipWaits{false};
pthread_t benchThread = pthread_self();

}  // namespace
}  // namespace vrxbench

// The bridge waits between SES page requests with nanosleep; the benchmark thread skips those
// waits while a case asks for it. Every other sleep is the C library's.
extern "C" int nanosleep(const timespec* wanted, timespec* remaining) noexcept {
    using Sleep = int (*)(const timespec*, timespec*);
    static const auto real = reinterpret_cast<Sleep>(dlsym(RTLD_NEXT, "nanosleep"));
    if (vrxbench::skipWaits.load(std::memory_order_relaxed) && pthread_equal(pthread_self(), vrxbench::benchThread)) {
        return 0;
    }
    return real(wanted, remaining);
}

namespace vrxbench {
namespace {

using BridgeCall = std::function<jobject(Session&, jobject first, jobject second)>;

struct Case {
    std::string name;
    std::function<std::string(const std::string& base)> scenario;  // made from the default scenario
    BridgeCall call;
    unsigned items = 1;  // arrays or records a call handles, for the per-item figure
    bool returnsArray = false;
    bool skipsWaits = false;
    std::function<void(Session&, jobject result)> undo{};  // puts the simulator back after a call
    std::function<void(Session&, jobject& first, jobject& second)> arguments{};
};

// A case made ready: its arguments, and its floor recorded from one bridge call.
struct Prepared {
    const Case* spec = nullptr;
    int script = -1;  // what Bench.floor replays
    jobject first = nullptr, second = nullptr;
    JniScript jni;
    EngineScript engine;
};

std::vector<std::unique_ptr<Prepared>> prepared;
std::string loadedScenario;

jobject JNICALL FloorNative(JNIEnv* env, jclass, jobject self, jint script, jobject first, jobject second) {
    Prepared& p = *prepared[static_cast<size_t>(script)];
    return p.jni.Replay(env, self, first, second, p.engine);
}

void RegisterFloor(Session& session) {
    static bool registered = false;
    if (registered) return;
    JNIEnv* env = session.env();
    jclass bench = env->FindClass("vrxbench/Bench");
    JNINativeMethod method{
        const_cast<char*>("floor"),
        const_cast<char*>("(Ljava/lang/Object;ILjava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;"),
        reinterpret_cast<void*>(&FloorNative)};
    if (bench == nullptr || env->RegisterNatives(bench, &method, 1) != 0) Fail("cannot register Bench.floor");
    env->DeleteLocalRef(bench);
    registered = true;
}

void LoadScenario(Session& session, const Case& c) {
    const std::string scenario = c.scenario(session.sim().defaultScenario());
    if (scenario == loadedScenario) return;
    session.Connect(scenario);
    loadedScenario = scenario;
}

// One call, its result released and its effect undone.
void CallOnce(Session& session, const Case& c, const std::function<jobject()>& call) {
    const jobject result = call();
    if (session.env()->ExceptionCheck()) {
        session.env()->ExceptionDescribe();
        Fail(c.name + ": a Java exception is pending");
    }
    if (c.undo) c.undo(session, result);
    if (result != nullptr) session.env()->DeleteLocalRef(result);
}

bool SameCalls(const JniScript& a, const JniScript& b) {
    if (a.steps().size() != b.steps().size()) return false;
    for (size_t i = 0; i < a.steps().size(); ++i) {
        const JniStep &x = a.steps()[i], &y = b.steps()[i];
        const auto same = [](const char* a, const char* b) {
            return (a == nullptr) == (b == nullptr) && (a == nullptr || std::strcmp(a, b) == 0);
        };
        if (x.op != y.op || x.type != y.type || !same(x.name, y.name) || !same(x.signature, y.signature) ||
            x.engineCallsBefore != y.engineCallsBefore)
            return false;
    }
    return true;
}

void Describe(const Prepared& p) {
    std::fprintf(stderr, "%s: %zu engine calls; JNI:", p.spec->name.c_str(), p.engine.calls().size());
    for (const auto& [op, count] : p.jni.Counts()) std::fprintf(stderr, " %s %d", op.c_str(), count);
    std::fprintf(stderr, "\n");
    for (const std::string& repeated : p.jni.RepeatedLookups()) {
        std::fprintf(stderr, "    repeated: %s\n", repeated.c_str());
    }
}

// Loads the case's scenario, records its floor from a bridge call, and checks that the floor makes
// the same engine calls (answered with the same statuses) and the same JNI calls.
Prepared& Prepare(const Case& c) {
    for (auto& p : prepared) {
        if (p->spec == &c) {
            LoadScenario(Session::Get(), c);
            return *p;
        }
    }
    Session& session = Session::Get();
    RegisterFloor(session);
    LoadScenario(session, c);
    auto p = std::make_unique<Prepared>();
    p->spec = &c;
    if (c.arguments) c.arguments(session, p->first, p->second);
    skipWaits = c.skipsWaits;
    const auto bridge = [&] { return c.call(session, p->first, p->second); };
    CallOnce(session, c, bridge);  // classes loaded and resolved before the recording
    session.Clear();
    jobject result = nullptr;
    p->jni = JniScript::Record(session.vm(), session.proc(), p->first, p->second, session.sim().callCount,
                               [&] { result = bridge(); });
    p->engine = EngineScript::FromLog(session.sim());
    CallOnce(session, c, [&] { return result; });
    session.Clear();
    if (c.returnsArray) p->jni.ReturnStep(p->jni.LastKeptArray());

    p->script = static_cast<int>(prepared.size());
    prepared.push_back(std::move(p));
    Prepared& ready = *prepared.back();
    const auto floor = [&] { return session.Floor(ready.script, ready.first, ready.second); };
    const JniScript floorJni = JniScript::Record(session.vm(), session.proc(), ready.first, ready.second,
                                                 session.sim().callCount, [&] { result = floor(); });
    const EngineScript floorEngine = EngineScript::FromLog(session.sim());
    CallOnce(session, c, [&] { return result; });
    session.Clear();
    skipWaits = false;
    if (!SameCalls(floorJni, ready.jni)) Fail(c.name + ": the floor does not make the bridge's JNI calls");
    if (!(floorEngine == ready.engine)) Fail(c.name + ": the floor does not make the bridge's engine calls");
    Describe(ready);
    return ready;
}

using Clock = std::chrono::steady_clock;

// Pairs of calls, each side first in every other pair, and the first pair after each clearing of
// the callbacks and the call log begun by the two sides in turn (the call after a clearing meets the
// allocator in another state than the one after it). Each side's time per call is a counter of the
// repetition.
void PairedBenchmark(benchmark::State& state, const Case* c) {
    Prepared& p = Prepare(*c);
    Session& session = Session::Get();
    const std::function<jobject()> bridge = [&] { return c->call(session, p.first, p.second); };
    const std::function<jobject()> floor = [&] { return session.Floor(p.script, p.first, p.second); };
    p.engine.ClearDiverged();
    skipWaits = c->skipsWaits;
    Clock::duration bridgeTime{}, floorTime{};
    bool clearedBeforeBridge = true;
    unsigned pairsSinceClear = 0;
    for (auto _ : state) {
        const bool bridgeFirst = (pairsSinceClear % 2 == 0) == clearedBeforeBridge;
        const Clock::time_point start = Clock::now();
        CallOnce(session, *c, bridgeFirst ? bridge : floor);
        const Clock::time_point between = Clock::now();
        CallOnce(session, *c, bridgeFirst ? floor : bridge);
        const Clock::time_point end = Clock::now();
        (bridgeFirst ? bridgeTime : floorTime) += between - start;
        (bridgeFirst ? floorTime : bridgeTime) += end - between;
        // Callbacks and the simulator's call log grow with every call.
        if (++pairsSinceClear * 2 * c->items >= 256) {
            session.Clear();
            pairsSinceClear = 0;
            clearedBeforeBridge = !clearedBeforeBridge;
        }
    }
    skipWaits = false;
    session.Clear();
    const auto perCall = [](Clock::duration total) {
        return benchmark::Counter(std::chrono::duration<double, std::nano>(total).count(),
                                  benchmark::Counter::kAvgIterations);
    };
    state.counters["bridge_ns"] = perCall(bridgeTime);
    state.counters["floor_ns"] = perCall(floorTime);
    state.counters["items"] = c->items;
    if (p.engine.diverged()) state.SkipWithError("the engine answered the floor otherwise than the bridge");
}

// ---- the cases

template <typename R, typename... A>
BridgeCall Native(const char* method, const char* signature, R (JNIEnv::*invoke)(jobject, jmethodID, ...), A... args) {
    // The method is looked up at the first call, before any recording or measuring.
    return [=, id = jmethodID{}](Session& s, jobject, jobject) mutable -> jobject {
        if (id == nullptr) id = s.ProcMethod(method, signature);
        const R result = (s.env()->*invoke)(s.proc(), id, args...);
        if constexpr (std::is_same_v<R, jobject>) return result;
        (void)result;
        return nullptr;
    };
}

constexpr jint kDisk = 257, kSesProcessor = 264, kSafteProcessor = 265;
constexpr jint kFreeDisk1 = 514, kFreeDisk2 = 515, kSecondController = 512;

jlongArray NewLongs(JNIEnv* env, std::initializer_list<jlong> values) {
    const std::vector<jlong> v(values);
    jlongArray array = env->NewLongArray(static_cast<jsize>(v.size()));
    env->SetLongArrayRegion(array, 0, static_cast<jsize>(v.size()), v.data());
    return array;
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    const auto add = [&](Case c) { cases.push_back(std::move(c)); };
    // One engine call and no JNI work: the cost of a call through Java on either side.
    add({"nValidateContainer", DefaultScenario,
         Native<jboolean>("nValidateContainer", "(I)Z", &JNIEnv::CallBooleanMethod, kDisk)});
    add({"nGetDevInfo", DefaultScenario, Native<jboolean>("nGetDevInfo", "(I)Z", &JNIEnv::CallBooleanMethod, kDisk)});
    add({"nGetHbaInfo", DefaultScenario,
         Native<jboolean>("nGetHbaInfo", "(I)Z", &JNIEnv::CallBooleanMethod, jint{kBenchController})});
    add({"nGetEncInfo/safte", DefaultScenario,
         Native<jboolean>("nGetEncInfo", "(IZ)Z", &JNIEnv::CallBooleanMethod, kSafteProcessor, JNI_TRUE)});
    Case ses{"nGetEncInfo/ses", DefaultScenario,
             Native<jboolean>("nGetEncInfo", "(IZ)Z", &JNIEnv::CallBooleanMethod, kSesProcessor, JNI_FALSE)};
    ses.skipsWaits = true;
    add(ses);
    for (unsigned tags : {30u, 170u}) {
        Case c{"nIdPhysicals/" + std::to_string(tags),
               [tags](const std::string& base) { return WithPhysicals(base, tags); },
               Native<jboolean>("nIdPhysicals", "(IZZ)Z", &JNIEnv::CallBooleanMethod, jint{kBenchController}, JNI_FALSE,
                                JNI_FALSE)};
        c.items = tags;
        add(c);
    }
    for (unsigned arrays : {10u, 100u, 170u}) {
        Case c{"nPollEngine/" + std::to_string(arrays),
               [arrays](const std::string& base) { return WithArrays(base, arrays); },
               Native<jint>("nPollEngine", "(I)I", &JNIEnv::CallIntMethod, jint{kBenchController})};
        c.items = arrays;
        add(c);
    }
    for (unsigned records : {1000u, 100000u}) {
        Case c{"nReadLog/" + std::to_string(records),
               [records](const std::string& base) { return WithEvents(base, records); },
               Native<jlong>("nReadLog", "(IJII)J", &JNIEnv::CallLongMethod, jint{kBenchController}, jlong{0}, jint{0},
                             jint{0})};
        c.items = records;
        add(c);
    }
    constexpr unsigned kMostMembers = 64;  // of an array, in the simulator as in the engine
    Case components{"nGetRAIDComponents/" + std::to_string(kMostMembers),
                    [](const std::string& base) { return WithArrayOf(base, kMostMembers); },
                    Native<jobject>("nGetRAIDComponents", "(I)[J", &JNIEnv::CallObjectMethod, jint{kFirstBenchTag})};
    components.items = kMostMembers;
    components.returnsArray = true;
    add(components);

    Case create{"nCreateArray", DefaultScenario,
                [id = jmethodID{}](Session& s, jobject params, jobject names) mutable -> jobject {
                    if (id == nullptr) id = s.ProcMethod("nCreateArray", "([J[Ljava/lang/String;)[J");
                    return s.env()->CallObjectMethod(s.proc(), id, params, names);
                }};
    create.returnsArray = true;
    // params: target, size, level, member count, stripe, k, write cache, members.
    create.arguments = [](Session& s, jobject& params, jobject& names) {
        JNIEnv* env = s.env();
        params = env->NewGlobalRef(NewLongs(env, {kSecondController, 0, 1, 2, 64, 0, 0, kFreeDisk1, kFreeDisk2}));
        jclass string = env->FindClass("java/lang/String");
        jobjectArray array = env->NewObjectArray(1, string, env->NewStringUTF("Bench"));
        names = env->NewGlobalRef(array);
    };
    // The new array's tag is the result's second element; deleting it frees the disks again.
    create.undo = [id = jmethodID{}](Session& s, jobject result) mutable {
        JNIEnv* env = s.env();
        if (id == nullptr) id = s.ProcMethod("nDeleteArray", "(I)I");
        jlong values[2] = {};
        env->GetLongArrayRegion(static_cast<jlongArray>(result), 0, 2, values);
        env->CallIntMethod(s.proc(), id, static_cast<jint>(values[1]));
    };
    add(create);
    return cases;
}

}  // namespace
}  // namespace vrxbench

int main(int argc, char** argv) {
    using namespace vrxbench;
    static const std::vector<Case> cases = Cases();
    for (const Case& c : cases) benchmark::RegisterBenchmark(c.name.c_str(), PairedBenchmark, &c);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
