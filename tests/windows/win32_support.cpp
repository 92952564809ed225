/*
 * Prepares and clears the machine state that the Windows tests run against. String values become
 * REGEDIT4 text in the scratch directory, which a child `reg import` process loads into the
 * registry. SetUp has to run before any import because it sets scratch_, where that text is
 * written. TearDown deletes the keys again, along with the system files recorded during the test
 * and the scratch directory.
 */
#include "win32_support.h"

#include <windows.h>

#include <filesystem>
#include <fstream>

namespace vrxtest {
namespace {

// A .reg string value: backslashes and quotes escaped.
std::string RegString(const std::string& value) {
    std::string escaped = "\"";
    for (const char c : value) {
        if (c == '\\' || c == '"') escaped.push_back('\\');
        escaped.push_back(c);
    }
    return escaped + "\"";
}

// Runs a command line to its end; its exit code, or -1 when it could not start.
int RunToEnd(std::string commandLine) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessA may write to the command line, hence the by-value string and data(). With no
    // application name given, the program is taken from the first token and searched for.
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return -1;
    }
    // The exit code is final only once the process has ended; before that GetExitCodeProcess
    // reports STILL_ACTIVE.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

std::string SystemDirectory() {
    char directory[MAX_PATH] = {};
    GetSystemDirectoryA(directory, sizeof directory);
    return directory;
}

}  // namespace

std::string ProgramDirectory() {
    char path[MAX_PATH] = {};
    // A null module means the executable of the process. Cutting at the last backslash turns
    // C:\build\tests.exe into C:\build.
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string directory = path;
    return directory.substr(0, directory.find_last_of('\\'));
}

std::string SimulatorDirectory() { return ProgramDirectory() + "\\engine"; }
std::string BridgePath() { return ProgramDirectory() + "\\vrxbridge.dll"; }
std::string ShippedRegistrationPath() { return ProgramDirectory() + "\\register-simulator.reg"; }
std::string NoEntryEngineDirectory() { return ProgramDirectory() + "\\no-entry"; }

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // caller goes on. Binary mode keeps bytes of value 10 from being expanded to CR LF.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<unsigned char> SignatureRecord(unsigned char major, char c1, char c2) {
    std::vector<unsigned char> record(81, 0x20);
    const std::string magic = "vRxSiG";
    std::copy(magic.begin(), magic.end(), record.begin());
    // The major version is a raw number while the next two bytes are characters: 2, '4', '5'
    // stands for 2.45.
    record[25] = major;
    record[26] = static_cast<unsigned char>(c1);
    record[27] = static_cast<unsigned char>(c2);
    record[28] = 12;
    record[29] = 22;
    record[30] = 46;
    return record;
}

void WineRegistryTest::SetUp() {
    // Clears what an aborted run, whose TearDown never ran, may have left.
    DeleteKeys();
    const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    // GetTempPathA ends its result with a backslash. The name of a parameterized test contains a
    // slash, which makes a nested directory, so create_directories is needed below.
    scratch_ = std::string(temp) + "vrx-" + std::to_string(GetCurrentProcessId()) + "-" + test;
    std::filesystem::create_directories(scratch_);
}

void WineRegistryTest::TearDown() {
    DeleteKeys();
    for (const std::string& file : systemFiles_) DeleteFileA(file.c_str());
    std::error_code ignored;
    // The error_code overload does not throw, so a failed removal does not fail the test.
    std::filesystem::remove_all(scratch_, ignored);
}

void WineRegistryTest::DeleteKeys() {
    // The results are ignored because an absent key is a normal case here.
    for (const char* key : {kAppPathKey, kDriverKey, kOwnKey}) RegDeleteTreeA(HKEY_LOCAL_MACHINE, key);
}

void WineRegistryTest::ImportStrings(const std::string& key,
                                     const std::vector<std::pair<std::string, std::string>>& values) {
    // Only names and values are escaped; the key path in brackets keeps single backslashes.
    std::string text = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\" + key + "]\r\n";
    for (const auto& [name, value] : values) text += RegString(name) + "=" + RegString(value) + "\r\n";
    Import(text);
}

void WineRegistryTest::Import(const std::string& text) {
    const std::string file = scratch_ + "\\import.reg";
    std::ofstream(file, std::ios::binary) << text;
    ImportFile(file);
}

void WineRegistryTest::ImportFile(const std::string& path) {
    // A failed ASSERT records the failure but returns only from this helper, so the calling test
    // goes on.
    ASSERT_EQ(RunToEnd("reg import \"" + path + "\""), 0) << path;
}

void WineRegistryTest::CreateSystemFile(const std::string& relative) {
    const std::string path = SystemDirectory() + relative;
    // CREATE_ALWAYS empties an existing file of that name and TearDown later deletes it, so the
    // name must belong to the tests alone.
    const HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    CloseHandle(file);
    // Recorded only after the file was created, so TearDown does not delete a path that failed.
    systemFiles_.push_back(path);
}

}  // namespace vrxtest
