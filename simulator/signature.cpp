#include "signature.h"

// Version 3.7A, built 6/14/2024. Kept in the file even though nothing in the library reads it by
// name: the bridge finds it by scanning the file.
extern "C" VRXSIM_API __attribute__((used)) const uint8_t vrxsim_engine_signature[81] = {
    'v', 'R', 'x', 'S', 'i', 'G', 'V', 'R', 'X', ' ', 'S', 'I', 'M', ' ', 'E',         'N',
    'G', 'I', 'N', 'E', 0,   0,   0,   0,   0,   3,   '7', 'A', 6,   14,  2024 - 1980,
};

namespace vrxsim {

// Read through a volatile view: an optimiser that knew the bytes would write them as immediate
// values into the code, and the magic would then occur in the file more than once.
Bytes engineSignature() {
    const volatile uint8_t* record = vrxsim_engine_signature;
    Bytes copy(kSignatureSize);
    for (size_t i = 0; i < kSignatureSize; ++i) copy[i] = record[i];
    return copy;
}

Bytes driverSignature(const VersionStamp& stamp) {
    using namespace signature_field;
    Bytes record = engineSignature();
    put_text(record, kDescription, kDescriptionWidth, "VRX SIM DRIVER");
    put_u8(record, kMajor, stamp.major);
    put_u8(record, kFirstChar, static_cast<uint8_t>(stamp.first));
    put_u8(record, kSecondChar, static_cast<uint8_t>(stamp.second));
    put_u8(record, kMonth, stamp.month);
    put_u8(record, kDay, stamp.day);
    put_u8(record, kYearSince1980, stamp.yearSince1980);
    return record;
}

}  // namespace vrxsim
