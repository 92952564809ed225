/*
 * Starts the JVM, loads the bridge through a Java class, and takes the simulator's control
 * functions from the library the bridge has loaded. All of this happens once, in the constructor
 * that the first Session::Get runs, and its order matters: registry file, JVM, bridge, nInit,
 * simulator. Connect then loads a scenario for each benchmark and keeps the first connection. A
 * failed setup step ends the process through Fail, so later code can use the members without
 * testing them.
 */
#include "bench_session.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vrxbench {
namespace {

constexpr const char* kProcClass = "com/qel/sysmgt/raidmgr/dataproc/MarloDataProc";
constexpr const char* kBenchClass = "vrxbench/Bench";

void Check(JNIEnv* env, bool ok, const std::string& what) {
    // A pending Java exception counts as a failure even when ok is true. Callers of void Java
    // methods rely on this and pass true.
    if (ok && !env->ExceptionCheck()) return;
    if (env->ExceptionCheck()) env->ExceptionDescribe();
    Fail(what);
}

// A global reference to the class, the local one deleted.
jclass GlobalClass(JNIEnv* env, const char* name, const std::string& what) {
    jclass local = env->FindClass(name);
    Check(env, local != nullptr, what);
    // A local reference ends with its frame, while the classes are used for as long as the session
    // lives.
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

template <typename F>
F Resolve(void* library, const char* name) {
    void* symbol = dlsym(library, name);
    if (symbol == nullptr) Fail(std::string("the simulator has no ") + name);
    return reinterpret_cast<F>(symbol);
}

// A registry that points the bridge at the simulator's directory.
std::string WriteRegistry() {
    // The process id in the name keeps benchmarks that run at the same time from overwriting each
    // other's file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("vrx-bench-" + std::to_string(getpid()) + ".reg")).string();
    const std::string directory = std::filesystem::path(VRX_SIMULATOR_PATH).parent_path().string();
    std::ofstream(path) << "REGEDIT4\n\n"
                        << "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\vrxmgr.exe]\n"
                        << "\"Path\"=\"" << directory << "\"\n";
    // The stream above is a temporary, so the file is written and closed before its path is put
    // into the environment.
    setenv("VRX_REGISTRY_FILE", path.c_str(), 1);
    return path;
}

}  // namespace

void Fail(const std::string& what) {
    std::fprintf(stderr, "vrx_native_bench: %s\n", what.c_str());
    std::exit(2);
}

Session& Session::Get() {
    // The JVM is created on the thread that makes the first call, and a JNIEnv belongs to its
    // thread: env() must be used on that one.
    static Session session;
    return session;
}

// The registry is written in the initializer, so the environment variable is set before the bridge
// is loaded in the body.
Session::Session() : registryPath_(WriteRegistry()) {
    // The options keep a bare pointer into this string, which therefore has to live until
    // JNI_CreateJavaVM has returned.
    std::string classPath = std::string("-Djava.class.path=") + VRX_BENCH_CLASS_PATH;
    JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr}, {const_cast<char*>("-Xss2m"), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_10;
    args.nOptions = sizeof options / sizeof options[0];
    args.options = options;
    if (JNI_CreateJavaVM(&vm_, reinterpret_cast<void**>(&env_), &args) != JNI_OK) Fail("cannot create the JVM");

    benchClass_ = GlobalClass(env_, kBenchClass, "no class vrxbench.Bench");
    const jmethodID load = env_->GetStaticMethodID(benchClass_, "load", "(Ljava/lang/String;)V");
    Check(env_, load != nullptr, "no Bench.load");
    jstring bridgePath = env_->NewStringUTF(VRX_BRIDGE_PATH);
    Check(env_, bridgePath != nullptr, "no memory for the bridge path");
    env_->CallStaticVoidMethod(benchClass_, load, bridgePath);
    // DeleteLocalRef is one of the JNI calls allowed while an exception is pending, so it can come
    // before the check.
    env_->DeleteLocalRef(bridgePath);
    Check(env_, true, std::string("cannot load the bridge ") + VRX_BRIDGE_PATH);
    clear_ = env_->GetStaticMethodID(benchClass_, "clear", "(Ljava/lang/Object;)V");
    floor_ = env_->GetStaticMethodID(benchClass_, "floor",
                                     "(Ljava/lang/Object;ILjava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
    Check(env_, clear_ != nullptr && floor_ != nullptr, "no Bench.clear or Bench.floor");

    procClass_ = GlobalClass(env_, kProcClass, "no class MarloDataProc");
    const jmethodID constructor = env_->GetMethodID(procClass_, "<init>", "()V");
    Check(env_, constructor != nullptr, "no MarloDataProc constructor");
    jobject proc = env_->NewObject(procClass_, constructor);
    Check(env_, proc != nullptr, "cannot make a MarloDataProc");
    proc_ = env_->NewGlobalRef(proc);
    env_->DeleteLocalRef(proc);

    // Tracing off: the floors make no trace callbacks either.
    const jint init = env_->CallIntMethod(proc_, ProcMethod("nInit", "(Z)I"), JNI_FALSE);
    Check(env_, init == 0, "nInit failed");

    // RTLD_NOLOAD gives a handle to a library already in the process and loads nothing. The
    // functions resolved here thus act on the same simulator state as the bridge does.
    void* library = dlopen(VRX_SIMULATOR_PATH, RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) Fail("the bridge did not load the simulator " VRX_SIMULATOR_PATH);
    sim_.loadScenarioText = Resolve<decltype(sim_.loadScenarioText)>(library, "vrxsim_load_scenario_text");
    sim_.callCount = Resolve<decltype(sim_.callCount)>(library, "vrxsim_call_count");
    sim_.callAt = Resolve<decltype(sim_.callAt)>(library, "vrxsim_call_at");
    sim_.clearLog = Resolve<decltype(sim_.clearLog)>(library, "vrxsim_clear_log");
    sim_.engineId = Resolve<decltype(sim_.engineId)>(library, "vrxsim_engine_id");
    sim_.defaultScenario = Resolve<decltype(sim_.defaultScenario)>(library, "vrxsim_default_scenario");
    sim_.engine = Resolve<EngineEntry>(library, kEngineEntryName);
}

void Session::Connect(const std::string& scenario) {
    char error[512] = {};
    if (sim_.loadScenarioText(scenario.c_str(), error, sizeof error) != 0) Fail(std::string("scenario: ") + error);
    // An id of 0 means not connected yet. The scenario is loaded first, so nConnect already meets
    // the requested devices.
    if (engineId_ == 0) {
        const jboolean connected = env_->CallBooleanMethod(proc_, ProcMethod("nConnect", "()Z"));
        Check(env_, connected == JNI_TRUE, "nConnect failed");
        engineId_ = sim_.engineId();
    }
    // Recorded engine calls are replayed with this id, so it has to stay the same when a scenario
    // is exchanged.
    if (sim_.engineId() != engineId_) Fail("loading a scenario dropped the connection");
    // Drops the calls made by connecting, so that a log read afterwards starts with the
    // benchmark's own.
    Clear();
}

void Session::Clear() const {
    env_->CallStaticVoidMethod(benchClass_, clear_, proc_);
    sim_.clearLog();
}

jmethodID Session::ProcMethod(const char* name, const char* signature) const {
    const jmethodID method = env_->GetMethodID(procClass_, name, signature);
    Check(env_, method != nullptr, std::string("no method ") + name + signature);
    return method;
}

// The result is a local reference, and no exception check is made here: one thrown by the Java
// code stays pending for the caller.
jobject Session::Floor(int script, jobject first, jobject second) const {
    return env_->CallStaticObjectMethod(benchClass_, floor_, proc_, static_cast<jint>(script), first, second);
}

}  // namespace vrxbench
