// A reader for registry export files (the text that `reg export` writes and `reg import` reads),
// used by the POSIX platform layer to stand in for the registry.
//
// Accepted: a first line `REGEDIT4` or `Windows Registry Editor Version 5.00` (after an optional
// UTF-8 byte order mark), `[KEY\PATH]` sections, `"Name"="text"` and `@="text"` string values with
// the escapes \\ and \", blank lines and `;` comments. Other value kinds, `"Name"=-` and `[-KEY]`
// sections are understood well enough not to be taken for strings. A text with NUL bytes (binary
// data or UTF-16) or without the header holds nothing. Key paths and value names compare without
// regard to ASCII case, and a trailing backslash on a key path does not matter.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vrx::platform {

// The string value `valueName` ("" for the default value) of the key `keyPath` (with its root,
// e.g. HKEY_LOCAL_MACHINE\Software\X). When a file sets the value more than once, the last setting
// counts; a setting that is not a well-formed string leaves the value not found.
std::optional<std::string> FindRegistryString(std::string_view fileText, std::string_view keyPath,
                                              std::string_view valueName);

// True when the file has a section for keyPath or for a key below it (importing such a section
// creates every key above it too).
bool HasRegistryKey(std::string_view fileText, std::string_view keyPath);

}  // namespace vrx::platform
