// The library file carries one signature record, and its magic nowhere else.
#include "sim_fixture.h"

#include <cctype>
#include <fstream>
#include <iterator>

namespace simtest {
namespace {

// Reads the raw bytes. A file that cannot be opened gives an empty result, which the size check in
// the test reports along with the path.
Bytes libraryFile() {
    std::ifstream file(VRXSIM_LIBRARY_PATH, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The search resumes one byte after each hit, so overlapping matches are counted too.
std::vector<size_t> occurrences(const Bytes& haystack, const Bytes& needle) {
    std::vector<size_t> found;
    for (auto it = haystack.begin();
         (it = std::search(it, haystack.end(), needle.begin(), needle.end())) != haystack.end(); ++it)
        found.push_back(static_cast<size_t>(it - haystack.begin()));
    return found;
}

TEST(SimSignatureTest, LibraryFileHoldsTheMagicExactlyOnceAtAValidRecord) {
    const Bytes file = libraryFile();
    ASSERT_GT(file.size(), 81u) << VRXSIM_LIBRARY_PATH;
    // The magic is the first six bytes of the exported record, so the test does not spell it out.
    const Bytes magic(vrxsim_engine_signature, vrxsim_engine_signature + 6);
    const std::vector<size_t> found = occurrences(file, magic);
    ASSERT_EQ(found.size(), 1u);
    // Keeps the 81-byte copy below inside the file when the match lies near its end.
    ASSERT_LE(found[0] + 81, file.size());
    const Bytes record(file.begin() + found[0], file.begin() + found[0] + 81);
    EXPECT_EQ(record, Bytes(vrxsim_engine_signature, vrxsim_engine_signature + 81));
    EXPECT_GT(record[25], 2);
    EXPECT_TRUE(std::isalnum(record[27]));
    EXPECT_GE(record[28], 1);
    EXPECT_LE(record[28], 12);
}

}  // namespace
}  // namespace simtest
