// The table of Java members the bridge needs (vrxctl's contract-needs.txt) against the host
// classes the bridge is tested with and the native declarations it is compiled against: vrxctl
// check-contract judges applications by this table, so it must say what the bridge looks up.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "jvm.h"

namespace vrxtest {
namespace {

struct Need {
    std::string className;  // with '/'
    std::string kind;
    std::string name;
    std::string descriptor;
};

std::string Slashed(std::string name) {
    for (char& c : name) {
        if (c == '.') c = '/';
    }
    return name;
}

std::vector<Need> ReadTable() {
    std::ifstream file(VRX_CONTRACT_TABLE);
    EXPECT_TRUE(file) << "cannot read " << VRX_CONTRACT_TABLE;
    std::vector<Need> needs;
    std::string line, className;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        std::string first, name, descriptor;
        if (!(words >> first) || first[0] == '#') continue;
        if (first == "class") {
            words >> className;
            className = Slashed(className);
        } else if (words >> name >> descriptor) {
            needs.push_back({className, first, name, descriptor});
        }
    }
    return needs;
}

// The names and signatures of the natives in the header javac -h made from the host MarloDataProc.
std::set<std::pair<std::string, std::string>> DeclaredNatives() {
    std::ifstream file(VRX_NATIVE_HEADER);
    std::stringstream text;
    text << file.rdbuf();
    const std::string header = text.str();
    const std::regex entry(R"(\* Method:\s+(\S+)\s+\* Signature:\s+(\S+))");
    std::set<std::pair<std::string, std::string>> natives;
    for (std::sregex_iterator it(header.begin(), header.end(), entry), end; it != end; ++it) {
        natives.insert({(*it)[1], (*it)[2]});
    }
    return natives;
}

// Looks a need up the way the bridge does; true when found (any exception is cleared).
bool Resolves(const Need& need) {
    JNIEnv* env = Env();
    jclass cls = env->FindClass(need.className.c_str());
    bool found = cls != nullptr;
    if (found) {
        found = need.kind == "field" ? env->GetFieldID(cls, need.name.c_str(), need.descriptor.c_str()) != nullptr
                                     : env->GetMethodID(cls, need.name.c_str(), need.descriptor.c_str()) != nullptr;
        env->DeleteLocalRef(cls);
    }
    if (env->ExceptionCheck()) env->ExceptionClear();
    return found;
}

// A JNI result, once the JVM has been told the exceptions were looked at (ExpectNoException
// reports any at the end).
template <typename T>
T Checked(T value) {
    Env()->ExceptionCheck();
    return value;
}

// The instance fields a class declares itself, through reflection.
std::set<std::string> DeclaredInstanceFields(const std::string& className) {
    JNIEnv* env = Env();
    constexpr jint kStatic = 0x0008;
    std::set<std::string> names;
    jclass cls = env->FindClass(className.c_str());
    jclass classClass = env->FindClass("java/lang/Class");
    jclass fieldClass = env->FindClass("java/lang/reflect/Field");
    jmethodID getFields = env->GetMethodID(classClass, "getDeclaredFields", "()[Ljava/lang/reflect/Field;");
    jmethodID getName = env->GetMethodID(fieldClass, "getName", "()Ljava/lang/String;");
    jmethodID getModifiers = env->GetMethodID(fieldClass, "getModifiers", "()I");
    auto fields = Checked(static_cast<jobjectArray>(env->CallObjectMethod(cls, getFields)));
    const jsize count = fields == nullptr ? 0 : env->GetArrayLength(fields);
    for (jsize i = 0; i < count; ++i) {
        jobject field = Checked(env->GetObjectArrayElement(fields, i));
        if ((Checked(env->CallIntMethod(field, getModifiers)) & kStatic) == 0) {
            auto name = Checked(static_cast<jstring>(env->CallObjectMethod(field, getName)));
            const char* chars = env->GetStringUTFChars(name, nullptr);
            names.insert(chars);
            env->ReleaseStringUTFChars(name, chars);
            env->DeleteLocalRef(name);
        }
        env->DeleteLocalRef(field);
    }
    for (jobject local : {static_cast<jobject>(fields), static_cast<jobject>(fieldClass),
                          static_cast<jobject>(classClass), static_cast<jobject>(cls)}) {
        env->DeleteLocalRef(local);
    }
    ExpectNoException();
    return names;
}

TEST(ContractTableTest, EveryNeedResolvesInTheHostClassesAsTheBridgeLooksItUp) {
    const std::vector<Need> needs = ReadTable();
    ASSERT_GT(needs.size(), 100u);
    for (const Need& need : needs) {
        EXPECT_TRUE(Resolves(need)) << need.className << " " << need.kind << " " << need.name << " " << need.descriptor;
    }
}

TEST(ContractTableTest, TheNativesAreThoseTheBridgeIsCompiledAgainst) {
    std::set<std::pair<std::string, std::string>> listed;
    for (const Need& need : ReadTable()) {
        if (need.kind == "native") listed.insert({need.name, need.descriptor});
    }
    const auto declared = DeclaredNatives();
    ASSERT_FALSE(declared.empty()) << "no natives read from " << VRX_NATIVE_HEADER;
    EXPECT_EQ(listed, declared);
}

// The information classes hold only what the bridge sets, so a field the bridge starts to set
// (and the host class gains) must be added to the table too.
TEST(ContractTableTest, TheInformationClassesDeclareNoFieldTheTableLacks) {
    std::map<std::string, std::set<std::string>> listed;
    for (const Need& need : ReadTable()) {
        if (need.kind == "field") listed[need.className].insert(need.name);
    }
    for (const auto& [className, fields] : listed) {
        if (className == kProcClass) continue;  // the host's own records of the callbacks
        EXPECT_EQ(DeclaredInstanceFields(className), fields) << className;
    }
}

}  // namespace
}  // namespace vrxtest
