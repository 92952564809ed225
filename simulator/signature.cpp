#include "signature.h"

// Version 3.7A, built 6/14/2024. Kept in the file even though nothing in the library reads it by
// name: the bridge finds it by scanning the file.
extern "C" VRXSIM_API __attribute__((used)) const uint8_t vrxsim_engine_signature[81] = {
    'v', 'R', 'x', 'S', 'i', 'G',
    'V', 'R', 'X', ' ', 'S', 'I', 'M', ' ', 'E', 'N', 'G', 'I', 'N', 'E', 0, 0, 0, 0, 0,
    3, '7', 'A', 6, 14, 2024 - 1980,
};

namespace vrxsim {

Bytes engineSignature() { return Bytes(vrxsim_engine_signature, vrxsim_engine_signature + kSignatureSize); }

Bytes driverSignature(const VersionStamp& stamp)
{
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

} // namespace vrxsim
