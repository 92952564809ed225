// The engine's 81-byte signature record. The library file carries it once, in the exported array
// vrxsim_engine_signature (vrxsim.h); the magic at its start occurs nowhere else in the file, so
// every copy the simulator needs is made at run time from that array.
#pragma once

#include "bytes.h"
#include "model.h"
#include "vrxsim.h"

namespace vrxsim {

inline constexpr size_t kSignatureSize = 81;
inline constexpr size_t kSignatureMagicLength = 6;

namespace signature_field {
inline constexpr size_t kDescription = 6;  // 19 bytes of text, carried and not interpreted
inline constexpr size_t kDescriptionWidth = 19;
inline constexpr size_t kMajor = 25;
inline constexpr size_t kFirstChar = 26;
inline constexpr size_t kSecondChar = 27;
inline constexpr size_t kMonth = 28;
inline constexpr size_t kDay = 29;
inline constexpr size_t kYearSince1980 = 30;
}  // namespace signature_field

Bytes engineSignature();
Bytes driverSignature(const VersionStamp& stamp);

}  // namespace vrxsim
