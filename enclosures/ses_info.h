// The SES diagnostic pages of one enclosure (configuration, enclosure status, threshold in, array
// status), fetched with RECEIVE DIAGNOSTIC RESULTS through the pass-through message and kept as the
// bytes the processor returned, with typed access to the fields the enclosure methods use.
//
// Every fetch and accessor checks the page against its own head and against the configuration page;
// a failed check prints one diagnostic line on the standard error stream (unless quiet) and the work
// goes on. No
// read or write ever leaves a page buffer: a byte outside the bytes a page holds reads as 0, so after
// a failed check an accessor yields what lies at its position inside the page, or 0.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "byte_view.h"
#include "engine_connection.h"

namespace vrx {

// Seconds since 1970 of the library's build, computed once when the library is loaded.
uint32_t BuildTime();
// The local time of a date text in the C library's form "Www Mmm dd hh:mm:ss yyyy" (24 characters).
uint32_t TimeOfDateText(std::string_view text);

// The line "vrxenjin ERROR: SES info corrupt at %08x, %d." on the standard error stream.
void SesCorruptReport(int code);

// Quiet: a failed check prints no line and a fetch does not wait for the processor between its two
// requests; every check still runs and every accessor answers as it would. For a caller that walks
// pages by the million (the fuzz target); off unless set.
void SetSesQuiet(bool quiet);

inline constexpr uint8_t kSesDeviceElement = 1, kSesPowerSupplyElement = 2, kSesCoolingElement = 3,
                         kSesTemperatureElement = 4, kSesDoorLockElement = 5, kSesAlarmElement = 6;

// The diagnostic codes of one page's fetch; 0 where the page has no such check.
struct SesFetchCodes {
    int headPageCode;
    int expectedLength;
    int pageCode;
    int lengthChanged;
    int generation;
};

// One page: the bytes of its last completed fetch in a buffer of its own. A page is at most as
// large as one engine reply (the from-engine buffer's 1024 bytes); a processor reporting a larger
// page is read up to that size.
class SesPage {
public:
    static constexpr uint32_t kRoom = kEngineBufferRoom;

    bool HasData() const { return held_ != 0; }
    // The bytes the page holds: its reported size, at most kRoom.
    ByteView bytes() const { return ByteView(buffer_.data(), held_); }
    std::span<uint8_t> MutableBytes() { return std::span<uint8_t>(buffer_.data(), held_); }
    // The page size its head reported (page length + 4).
    uint32_t ReportedSize() const { return reportedSize_; }

protected:
    SesPage() = default;
    ~SesPage() = default;

    // The two exchanges of a page fetch. `expectedLength` (status-type pages) is checked against the
    // reported size; a negative value means no such check.
    EngineStatus Fetch(EngineTag tag, uint8_t pageCode, const SesFetchCodes& codes, int32_t expectedLength);
    // Bytes 4..7, big-endian.
    uint32_t GenerationBytes() const;

private:
    std::array<uint8_t, kRoom> buffer_{};
    uint32_t held_ = 0;
    uint32_t reportedSize_ = 0;
};

class SesConfigPage : public SesPage {
public:
    static constexpr uint8_t kPageCode = 0x01;

    EngineStatus Fetch(EngineTag tag);

    uint8_t NumTypes() const;
    uint32_t Generation() const;
    // The enclosure logical identifier, bytes 12..19, as one value with byte 12 least significant.
    uint64_t LogicalId() const;
    // Copy the 8, 16 or 4 bytes of the field (no terminator); false, copying nothing, when `out` is
    // absent or smaller than the field.
    bool VendorId(char* out, size_t size) const;
    bool ProductId(char* out, size_t size) const;
    bool RevisionLevel(char* out, size_t size) const;
    uint8_t ElementType(uint8_t t) const;
    uint8_t NumPossible(uint8_t t) const;

private:
    uint8_t DescriptorLength() const;
    uint16_t HeaderPosition(uint8_t t) const;
    bool CopyField(size_t offset, size_t width, int code, char* out, size_t size) const;
};

// A status-type page: its lengths, positions and generation check follow the configuration page.
class SesStatusTypePage : public SesPage {
public:
    uint32_t Generation() const;

protected:
    // `noDataCode`: the diagnostic of Generation() on a page that holds no data.
    SesStatusTypePage(const SesConfigPage& config, uint8_t pageCode, const SesFetchCodes& codes, int noDataCode)
        : config_(config), pageCode_(pageCode), codes_(codes), noDataCode_(noDataCode) {}
    ~SesStatusTypePage() = default;

    EngineStatus FetchAgainst(EngineTag tag, uint16_t expectedLength);

    const SesConfigPage& config_;

private:
    uint8_t pageCode_;
    SesFetchCodes codes_;
    int noDataCode_;
};

// Enclosure status page (02h): for every header one overall element, then its individual elements.
class SesEnclosureStatusPage : public SesStatusTypePage {
public:
    static constexpr uint8_t kPageCode = 0x02;
    explicit SesEnclosureStatusPage(const SesConfigPage& config);

    EngineStatus Fetch(EngineTag tag) { return FetchAgainst(tag, ExpectedLength()); }
    uint16_t ExpectedLength() const;
    uint16_t OverallElement(uint8_t t) const;
    // `inRange`, when given, tells whether t and e passed their checks.
    uint16_t Element(uint8_t t, uint8_t e, bool* inRange = nullptr) const;
    uint8_t StatusCode(uint8_t t, uint8_t e) const;
    uint8_t SlotAddress(uint8_t t, uint8_t e) const;
    int Temperature(uint8_t t, uint8_t e) const;
};

// Threshold in page (05h): fetched and validated only.
class SesThresholdPage : public SesStatusTypePage {
public:
    static constexpr uint8_t kPageCode = 0x05;
    explicit SesThresholdPage(const SesConfigPage& config);

    EngineStatus Fetch(EngineTag tag) { return FetchAgainst(tag, ExpectedLength()); }
    uint16_t ExpectedLength() const;
};

// Array status page (06h): entries for device headers only.
class SesArrayStatusPage : public SesStatusTypePage {
public:
    static constexpr uint8_t kPageCode = 0x06;
    explicit SesArrayStatusPage(const SesConfigPage& config);

    EngineStatus Fetch(EngineTag tag) { return FetchAgainst(tag, ExpectedLength()); }
    uint16_t ExpectedLength() const;
    uint16_t OverallElement(uint8_t t) const;
    uint16_t Element(uint8_t t, uint8_t e) const;
};

// The four pages of one enclosure.
class SesInfo {
public:
    SesInfo() : enclosureStatus(config), threshold(config), arrayStatus(config) {}

    // Fetches the four pages in order through `eng`. The status of the first failing fetch of the configuration
    // or the enclosure status page, else 0: the other two pages may stay empty.
    EngineStatus Load(EngineTag tag);

    SesConfigPage config;
    SesEnclosureStatusPage enclosureStatus;
    SesThresholdPage threshold;
    SesArrayStatusPage arrayStatus;
};

}  // namespace vrx
