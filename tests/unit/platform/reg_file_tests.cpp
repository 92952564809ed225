/*
 * Checks two lookups that work on registry text already held in a string: one returns a string
 * value of a key, the other tells whether a key is present. Each has a table of cases, and a
 * parameterised test runs every row through the lookup and compares the result with the row's
 * expectation. Small builders put a header and a section line in front of the values, so a row
 * shows just the part that matters, while rows about headers spell out their text. The common rule
 * is that text which is damaged or of another kind gives no result, not a partial one.
 */
#include "posix/reg_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vrx::platform {
namespace {

// Unlike the names given to a registry key object, this path includes the root, since the lookups
// compare it with whole section names.
const std::string kKey = "HKEY_LOCAL_MACHINE\\Software\\Vrx";

// Uses CRLF line ends, while many rows end their own lines with LF alone, so one text often mixes
// both.
std::string Regedit4(const std::string& body) { return "REGEDIT4\r\n\r\n" + body; }

std::string VrxSection(const std::string& values) { return Regedit4("[" + kKey + "]\r\n" + values); }

struct FindCase {
    const char* what;
    std::string text;
    std::string key;
    std::string valueName;
    // nullopt means no usable value, which differs from an empty string: \"Path\"=\"\" is found
    // and gives \"\".
    std::optional<std::string> expected;
};

// GoogleTest finds this through the parameter's namespace and prints the label in place of the
// whole struct, whose text can run to 200000 characters.
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.what; }

class FindRegistryStringTest : public testing::TestWithParam<FindCase> {};

TEST_P(FindRegistryStringTest, FindsOnlyWellFormedStrings) {
    const FindCase& c = GetParam();
    EXPECT_EQ(FindRegistryString(c.text, c.key, c.valueName), c.expected);
}

// The second section is a child of the first and uses the same value name, so a lookup that
// confuses sections returns the wrong path.
const std::string kTwoSections = Regedit4(
    "[HKEY_LOCAL_MACHINE\\Software\\Vrx]\n\"Path\"=\"/first\"\n\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Vrx\\Sub]\n\"Path\"=\"/second\"\n");

// The rows with NUL bytes pass explicit lengths, 8 and 13, because a string built from a plain
// literal would stop at the first NUL and lose what is being tested. When a name is set twice the
// later line decides, whatever it holds: after a deletion or a malformed setting the result is
// nullopt, and the earlier good value does not come back. An unterminated section line also closes
// the section before it, so the Path that follows is not credited to that one. An empty value name
// selects the @ entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindRegistryStringTest,
    testing::Values(
        // Headers and encodings.
        FindCase{"regedit4", VrxSection("\"Path\"=\"/opt/vrx\"\r\n"), kKey, "Path", "/opt/vrx"},
        FindCase{"version 5 header, LF only",
                 "Windows Registry Editor Version 5.00\n\n[" + kKey + "]\n\"Path\"=\"/opt/vrx\"\n", kKey, "Path",
                 "/opt/vrx"},
        FindCase{"UTF-8 byte order mark", "\xEF\xBB\xBF" + VrxSection("\"Path\"=\"x\""), kKey, "Path", "x"},
        FindCase{"no header", "[" + kKey + "]\n\"Path\"=\"x\"\n", kKey, "Path", std::nullopt},
        FindCase{"unknown header", "REGEDIT5\n[" + kKey + "]\n\"Path\"=\"x\"\n", kKey, "Path", std::nullopt},
        FindCase{"UTF-16LE",
                 std::string("\xFF\xFE"
                             "R\0E\0G\0",
                             8),
                 kKey, "Path", std::nullopt},
        FindCase{"NUL byte in the file", VrxSection(std::string("\"Path\"=\"a\0b\"\n", 13)), kKey, "Path",
                 std::nullopt},
        FindCase{"empty file", "", kKey, "Path", std::nullopt},
        // Names.
        FindCase{"key and value name ignore case", VrxSection("\"PATH\"=\"x\"\n"), "hkey_local_machine\\SOFTWARE\\vrx",
                 "path", "x"},
        FindCase{"trailing backslash on the section", Regedit4("[" + kKey + "\\]\n\"Path\"=\"x\"\n"), kKey, "Path",
                 "x"},
        FindCase{"trailing backslash on the query", VrxSection("\"Path\"=\"x\"\n"), kKey + "\\", "Path", "x"},
        FindCase{"default value", VrxSection("@=\"default\"\n\"Path\"=\"x\"\n"), kKey, "", "default"},
        FindCase{"escaped name", VrxSection("\"A\\\"B\"=\"x\"\n"), kKey, "A\"B", "x"},
        // Data.
        FindCase{"escapes", VrxSection("\"Path\"=\"C:\\\\Program Files\\\\\\\"vrx\\\"\"\n"), kKey, "Path",
                 "C:\\Program Files\\\"vrx\""},
        FindCase{"empty string", VrxSection("\"Path\"=\"\"\n"), kKey, "Path", ""},
        FindCase{"= ] and ; inside the quotes", VrxSection("\"Path\"=\"a=b];c\"\n"), kKey, "Path", "a=b];c"},
        FindCase{"dword is not a string", VrxSection("\"Path\"=dword:00000001\n"), kKey, "Path", std::nullopt},
        FindCase{"expandable string is not read", VrxSection("\"Path\"=hex(2):25,00,00,00\n"), kKey, "Path",
                 std::nullopt},
        FindCase{"hex continuation lines are skipped", VrxSection("\"Bin\"=hex:01,02,\\\n  03\n\"Path\"=\"x\"\n"), kKey,
                 "Path", "x"},
        // Comments and structure.
        FindCase{"comment line", VrxSection("; \"Path\"=\"commented\"\n\"Other\"=\"y\"\n"), kKey, "Path", std::nullopt},
        FindCase{"comment does not end the section", VrxSection("; note\n\"Path\"=\"x\"\n"), kKey, "Path", "x"},
        FindCase{"value before any section", Regedit4("\"Path\"=\"x\"\n[" + kKey + "]\n"), kKey, "Path", std::nullopt},
        FindCase{"value of the first of two sections", kTwoSections, kKey, "Path", "/first"},
        FindCase{"value of the second of two sections", kTwoSections, kKey + "\\Sub", "Path", "/second"},
        FindCase{"parent key has no value of its child", kTwoSections, "HKEY_LOCAL_MACHINE\\Software", "Path",
                 std::nullopt},
        FindCase{"the last setting counts", VrxSection("\"Path\"=\"old\"\n\"Path\"=\"new\"\n"), kKey, "Path", "new"},
        FindCase{"a deletion removes the value", VrxSection("\"Path\"=\"old\"\n\"Path\"=-\n"), kKey, "Path",
                 std::nullopt},
        FindCase{"values of a deleted key are not read", Regedit4("[-" + kKey + "]\n\"Path\"=\"x\"\n"), kKey, "Path",
                 std::nullopt},
        // Malformed lines: never a partial value.
        FindCase{"unterminated section ends the previous one",
                 VrxSection("\"A\"=\"1\"\n[HKEY_LOCAL_MACHINE\\Other\n\"Path\"=\"x\"\n"), kKey, "Path", std::nullopt},
        FindCase{"unterminated string", VrxSection("\"Path\"=\"/opt/vrx\n"), kKey, "Path", std::nullopt},
        FindCase{"unknown escape", VrxSection("\"Path\"=\"a\\nb\"\n"), kKey, "Path", std::nullopt},
        FindCase{"backslash before the line end", VrxSection("\"Path\"=\"a\\"), kKey, "Path", std::nullopt},
        FindCase{"text after the closing quote", VrxSection("\"Path\"=\"a\"b\n"), kKey, "Path", std::nullopt},
        FindCase{"malformed setting hides an earlier one", VrxSection("\"Path\"=\"good\"\n\"Path\"=\"bad\n"), kKey,
                 "Path", std::nullopt},
        FindCase{"unterminated name", VrxSection("\"Path=\"x\"\n"), kKey, "Path", std::nullopt},
        FindCase{"very long line", VrxSection("\"Path\"=\"" + std::string(200000, 'a') + "\"\n"), kKey, "Path",
                 std::string(200000, 'a')}));

// Holds a bool where the other table holds an optional string, since presence is the whole answer
// here.
struct KeyCase {
    const char* what;
    std::string text;
    std::string key;
    bool expected;
};

// Overload for this table's rows; without it a failure would show the struct's raw contents
// instead of the label.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }

class HasRegistryKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(HasRegistryKeyTest, FindsSectionsAndTheirAncestors) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(HasRegistryKey(c.text, c.key), c.expected);
}

// Only the deepest key has a section line. Its ancestors are not written anywhere, so finding them
// depends on the path of this one section.
const std::string kServices = Regedit4("[HKEY_LOCAL_MACHINE\\System\\Services\\vrxi2o]\n\"ImagePath\"=\"x\"\n");

// An ancestor must end where a backslash follows in the section name. System matches because
// \\Services comes next, whereas Services\\vrx does not, because the name goes on with i2o. The
// relation holds upwards only, so a child such as Enum is absent. A deletion section does not make
// its key present, and without a header even an exact section is not found.
INSTANTIATE_TEST_SUITE_P(
    Cases, HasRegistryKeyTest,
    testing::Values(
        KeyCase{"section", kServices, "HKEY_LOCAL_MACHINE\\System\\Services\\vrxi2o", true},
        KeyCase{"case and trailing backslash", kServices, "hkey_local_machine\\system\\SERVICES\\VRXI2O\\", true},
        KeyCase{"ancestor of a section", kServices, "HKEY_LOCAL_MACHINE\\System", true},
        KeyCase{"a name prefix is not an ancestor", kServices, "HKEY_LOCAL_MACHINE\\System\\Services\\vrx", false},
        KeyCase{"child of a section", kServices, "HKEY_LOCAL_MACHINE\\System\\Services\\vrxi2o\\Enum", false},
        KeyCase{"absent", kServices, "HKEY_LOCAL_MACHINE\\Software", false},
        KeyCase{"deletion section", Regedit4("[-HKEY_LOCAL_MACHINE\\Software\\Vrx]\n"), kKey, false},
        KeyCase{"no header", "[" + kKey + "]\n", kKey, false}));

}  // namespace
}  // namespace vrx::platform
