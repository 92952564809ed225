/*
 * Fetches an enclosure's SES pages and works out where each element's bytes lie in them. The
 * configuration page must be loaded first, since its type headers and element counts give the
 * expected length and the element positions of the other pages. Check reports inconsistent data to
 * stderr under a numeric code but does not stop the read, so callers still get a value. One
 * process-wide quiet flag governs those reports.
 */
#include "ses_info.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>

#include "pass_through.h"
#include "platform.h"

namespace vrx {

namespace {

// The build date in the C library's date form, from the compiler's date and time of this build.
constexpr std::array<char, 25> BuildDateText() {
    constexpr const char* date = __DATE__;  // "Mmm dd yyyy"
    constexpr const char* time = __TIME__;  // "hh:mm:ss"
    // The template fixes the columns TimeOfDateText reads: month at 4, day at 8, time at 11, year
    // at 20. The weekday stays as dashes because it is not read.
    std::array<char, 25> text{"--- Mmm dd hh:mm:ss yyyy"};
    for (int i = 0; i < 6; ++i) text[4 + i] = date[i];
    for (int i = 0; i < 8; ++i) text[11 + i] = time[i];
    for (int i = 0; i < 4; ++i) text[20 + i] = date[7 + i];
    return text;
}

// The view points into a temporary array, which lives until the end of this full expression, long
// enough for the parse to finish.
const uint32_t buildTime = TimeOfDateText(std::string_view(BuildDateText().data(), 24));

// Month by the sum of the three letters of its name, for the sums 268..307; 0 for sums no month has.
constexpr int kFirstMonthSum = 268;
// The twelve English month names have distinct letter sums, so one lookup replaces string
// compares. "Jan" is 74 + 97 + 110 = 281, index 13, which holds 1.
constexpr std::array<uint8_t, 40> kMonthBySum = {
    12, 2, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 8, 0, 0,
    3,  0, 0, 4, 0, 0, 10, 5, 9, 0, 0, 7, 0, 6, 0, 0, 0, 0, 0, 11,
};

constexpr uint32_t kSesPageHead = 4;
constexpr uint32_t kPageWaitMs = 50;
constexpr uint16_t kStatusPageHead = 8;
constexpr uint16_t kElementSize = 4;

constexpr size_t kPageLength = 2;         // u16, big-endian: the bytes after the page's head
constexpr size_t kGeneration = 4;         // u32, big-endian
constexpr uint8_t kPageCodeValid = 0x01;  // PCV, in byte 1 of RECEIVE DIAGNOSTIC RESULTS

// The length field leaves out the 4-byte head, so a field of 36 means a page of 40 bytes. The
// largest result, 65539, does not fit in 16 bits, hence the wider type.
uint32_t PageSize(ByteView head) { return head.Be16(kPageLength) + kSesPageHead; }

// RECEIVE DIAGNOSTIC RESULTS of page `pageCode` with an allocation length of `length`.
EngineStatus AskForPage(EngineTag tag, uint8_t pageCode, uint32_t length) {
    CommandBlock command{scsi::kReceiveDiagnosticResults, kPageCodeValid, pageCode};
    PutBe16(command, 3, static_cast<uint16_t>(length));
    return SendPassThru(tag, kDataIn, length, command);
}

// Relaxed access is enough because the flag guards no other data.
std::atomic<bool> quiet{false};

bool Quiet() { return quiet.load(std::memory_order_relaxed); }

// Reports a failed check; true when it failed.
bool Check(bool failed, int code) {
    // Quiet mode suppresses only the report. The result stays the same, so callers can still use
    // it to skip checks that depend on this one.
    if (failed && !Quiet()) SesCorruptReport(code);
    return failed;
}

}  // namespace

uint32_t BuildTime() { return buildTime; }

uint32_t TimeOfDateText(std::string_view text) {
    // Positions past the end read as spaces, and a space counts as digit 0, so a day written " 5"
    // gives 5 and a short text gives zeros.
    const auto at = [&](size_t i) { return i < text.size() ? text[i] : ' '; };
    const auto digit = [&](size_t i) { return at(i) == ' ' ? 0 : at(i) - '0'; };
    const auto twoDigits = [&](size_t i) { return digit(i) * 10 + digit(i + 1); };
    const int monthSum = at(4) + at(5) + at(6) - kFirstMonthSum;
    const int month = monthSum >= 0 && monthSum < static_cast<int>(kMonthBySum.size()) ? kMonthBySum[monthSum] : 0;
    std::tm broken{};
    broken.tm_sec = twoDigits(17);
    broken.tm_min = twoDigits(14);
    broken.tm_hour = twoDigits(11);
    broken.tm_mday = twoDigits(8);
    broken.tm_mon = month - 1;
    // For "2024" this is 20 * 100 + 24 - 1900 = 124, the years since 1900 that std::tm wants.
    broken.tm_year = twoDigits(20) * 100 + twoDigits(22) - 1900;
    broken.tm_wday = -1;
    broken.tm_yday = -1;
    // A negative value makes mktime decide itself whether daylight saving applies; the text is
    // taken as local time.
    broken.tm_isdst = -1;
    return static_cast<uint32_t>(std::mktime(&broken));
}

void SetSesQuiet(bool on) { quiet.store(on, std::memory_order_relaxed); }

void SesCorruptReport(int code) {
    std::fprintf(stderr, "vrxenjin ERROR: SES info corrupt at %08x, %d.\n", static_cast<unsigned>(BuildTime()), code);
    std::fflush(stderr);
}

// ---- page fetch

EngineStatus SesPage::Fetch(EngineTag tag, uint8_t pageCode, const SesFetchCodes& codes, int32_t expectedLength) {
    // Both sizes are cleared first and set again only after the whole page has been copied, so a
    // refused request leaves them at 0.
    held_ = 0;
    reportedSize_ = 0;
    // The first request fetches just the head, to learn the page's size before asking for all of
    // it.
    if (const EngineStatus status = AskForPage(tag, pageCode, kSesPageHead); status != 0) return status;
    // Quiet mode drops this pause too, not only the reports.
    if (!Quiet()) platform::SleepMilliseconds(kPageWaitMs);
    std::array<uint8_t, kSesPageHead> head{};
    eng.Extract(head.data(), kSesPageHead);
    Check(head[0] != pageCode, codes.headPageCode);
    const uint32_t size = PageSize(ByteView(head));
    // A negative expectation means there is none, as for the configuration page, whose length no
    // other page predicts.
    if (expectedLength >= 0) Check(size != static_cast<uint32_t>(expectedLength), codes.expectedLength);

    // A reply never holds more than the room, so the page is asked for at most that much.
    const uint32_t taken = std::min(size, kRoom);
    buffer_.fill(0);
    if (const EngineStatus status = AskForPage(tag, pageCode, taken); status != 0) return status;
    eng.Extract(buffer_.data(), taken);
    Check(buffer_[0] != pageCode, codes.pageCode);
    // The page may change between the two requests. A different length is reported, but the size
    // from the first head is the one kept.
    Check(size != PageSize(ByteView(buffer_)), codes.lengthChanged);
    held_ = taken;
    reportedSize_ = size;
    return 0;
}

uint32_t SesPage::GenerationBytes() const { return bytes().Be32(kGeneration); }

// ---- configuration page

EngineStatus SesConfigPage::Fetch(EngineTag tag) { return SesPage::Fetch(tag, kPageCode, {121, 0, 141, 142, 0}, -1); }

uint8_t SesConfigPage::NumTypes() const {
    Check(!HasData(), 158);
    return bytes().U8(10);
}

uint8_t SesConfigPage::DescriptorLength() const {
    Check(!HasData(), 160);
    return bytes().U8(11);
}

uint32_t SesConfigPage::Generation() const {
    Check(!HasData(), 154);
    return GenerationBytes();
}

uint64_t SesConfigPage::LogicalId() const {
    Check(!HasData(), 162);
    return bytes().U64(12);
}

bool SesConfigPage::CopyField(size_t offset, size_t width, int code, char* out, size_t size) const {
    Check(!HasData(), code);
    // A buffer narrower than the field is refused and left untouched. No terminating zero is
    // written, so the caller must provide one.
    if (out == nullptr || size < width) return false;
    for (size_t i = 0; i < width; ++i) out[i] = static_cast<char>(bytes().U8(offset + i));
    return true;
}

bool SesConfigPage::VendorId(char* out, size_t size) const { return CopyField(20, 8, 176, out, size); }
bool SesConfigPage::ProductId(char* out, size_t size) const { return CopyField(28, 16, 187, out, size); }
bool SesConfigPage::RevisionLevel(char* out, size_t size) const { return CopyField(44, 4, 197, out, size); }

uint16_t SesConfigPage::HeaderPosition(uint8_t t) const {
    // The descriptor length counts from byte 12, and the 4-byte type headers follow the
    // descriptor. With a length of 36, header 2 starts at 12 + 36 + 8 = 56.
    return static_cast<uint16_t>(12 + DescriptorLength() + 4 * t);
}

uint8_t SesConfigPage::ElementType(uint8_t t) const {
    // The range check runs only when the page has data, because NumTypes would otherwise report
    // the same absence again.
    if (!Check(!HasData(), 215)) Check(t >= NumTypes(), 216);
    return bytes().U8(HeaderPosition(t));
}

uint8_t SesConfigPage::NumPossible(uint8_t t) const {
    if (!Check(!HasData(), 221)) Check(t >= NumTypes(), 222);
    return bytes().U8(static_cast<uint16_t>(HeaderPosition(t) + 1));
}

// ---- status-type pages

EngineStatus SesStatusTypePage::FetchAgainst(EngineTag tag, uint16_t expectedLength) {
    const EngineStatus status = SesPage::Fetch(tag, pageCode_, codes_, expectedLength);
    // A differing generation means the two pages may describe different layouts, so computed
    // positions may not match. It is reported, yet the fetch still counts as successful.
    if (status == 0) Check(GenerationBytes() != config_.Generation(), codes_.generation);
    return status;
}

uint32_t SesStatusTypePage::Generation() const {
    Check(!HasData(), noDataCode_);
    return GenerationBytes();
}

namespace {

// The room of headers 0..t-1 that `counts` says have entries: an overall element and their own.
// For t = NumTypes, the length of a page with the entries of all those headers.
template <typename Counts>
uint16_t ElementsBefore(const SesConfigPage& config, uint8_t t, Counts counts) {
    // With 2 elements under header 0 and 4 under header 1, all counted, header 0 starts at 8,
    // header 1 at 8 + 4 * 3 = 20, and the page ends at 20 + 4 * 5 = 40.
    uint16_t position = kStatusPageHead;
    for (unsigned u = 0; u < t; ++u) {
        const auto header = static_cast<uint8_t>(u);
        if (counts(header))
            position = static_cast<uint16_t>(position + kElementSize * (config.NumPossible(header) + 1));
    }
    return position;
}

// The enclosure status and threshold pages have entries for every header, the array status page
// for device headers only.
constexpr auto kEveryHeader = [](uint8_t) { return true; };

auto DeviceHeaders(const SesConfigPage& config) {
    // The lambda holds a reference to config, so it must not outlive that page.
    return [&config](uint8_t t) { return config.ElementType(t) == kSesDeviceElement; };
}

}  // namespace

// ---- enclosure status page

SesEnclosureStatusPage::SesEnclosureStatusPage(const SesConfigPage& config)
    : SesStatusTypePage(config, kPageCode, {517, 520, 538, 539, 541}, 552) {}

uint16_t SesEnclosureStatusPage::ExpectedLength() const {
    return ElementsBefore(config_, config_.NumTypes(), kEveryHeader);
}

uint16_t SesEnclosureStatusPage::OverallElement(uint8_t t) const {
    if (!Check(!HasData(), 555)) Check(t >= config_.NumTypes(), 556);
    return ElementsBefore(config_, t, kEveryHeader);
}

uint16_t SesEnclosureStatusPage::Element(uint8_t t, uint8_t e, bool* inRange) const {
    // The element check waits for a valid header, since NumPossible would report a bad one again.
    // The position is computed even when out of range; inRange is how a caller can tell.
    const bool valid = !Check(t >= config_.NumTypes(), 568) && !Check(e >= config_.NumPossible(t), 569);
    if (inRange != nullptr) *inRange = valid;
    // The extra kElementSize steps over the header's overall element: with that at 20, element 2
    // is at 20 + 4 + 8 = 32.
    return static_cast<uint16_t>(OverallElement(t) + kElementSize + kElementSize * e);
}

uint8_t SesEnclosureStatusPage::StatusCode(uint8_t t, uint8_t e) const {
    if (!Check(t >= config_.NumTypes(), 614)) Check(e >= config_.NumPossible(t), 615);
    // The upper four bits of the byte are flags and are dropped: 0x45 gives 5.
    return bytes().U8(Element(t, e)) & 0x0F;
}

uint8_t SesEnclosureStatusPage::SlotAddress(uint8_t t, uint8_t e) const {
    if (!Check(t >= config_.NumTypes(), 631)) {
        Check(config_.ElementType(t) != kSesDeviceElement, 632);
        Check(e >= config_.NumPossible(t), 633);
    }
    return bytes().U8(static_cast<uint16_t>(Element(t, e) + 1));
}

int SesEnclosureStatusPage::Temperature(uint8_t t, uint8_t e) const {
    if (!Check(t >= config_.NumTypes(), 746)) {
        Check(config_.ElementType(t) != kSesTemperatureElement, 747);
        Check(e >= config_.NumPossible(t), 748);
    }
    const uint8_t reading = bytes().U8(static_cast<uint16_t>(Element(t, e) + 2));
    Check(reading == 0, 750);
    // Readings are offset by 20 so that temperatures below zero fit in an unsigned byte: 45 means
    // 25 degrees. A reading of 0 is reported and still returned as -20.
    return reading - 20;
}

// ---- threshold in page

SesThresholdPage::SesThresholdPage(const SesConfigPage& config)
    : SesStatusTypePage(config, kPageCode, {970, 973, 991, 992, 994}, 1003) {}

uint16_t SesThresholdPage::ExpectedLength() const { return ElementsBefore(config_, config_.NumTypes(), kEveryHeader); }

// ---- array status page

SesArrayStatusPage::SesArrayStatusPage(const SesConfigPage& config)
    : SesStatusTypePage(config, kPageCode, {1139, 1142, 1160, 1161, 1163}, 1174) {}

uint16_t SesArrayStatusPage::ExpectedLength() const {
    return ElementsBefore(config_, config_.NumTypes(), DeviceHeaders(config_));
}

uint16_t SesArrayStatusPage::OverallElement(uint8_t t) const {
    if (!Check(!HasData(), 1177)) Check(t >= config_.NumTypes(), 1178);
    // Headers of other types take no room here. If header 0 has 2 fans and header 1 holds devices,
    // header 1 starts at 8, not at 20 as in the enclosure status page.
    return ElementsBefore(config_, t, DeviceHeaders(config_));
}

uint16_t SesArrayStatusPage::Element(uint8_t t, uint8_t e) const {
    if (!Check(!HasData(), 1190) && !Check(t >= config_.NumTypes(), 1191)) Check(e >= config_.NumPossible(t), 1192);
    return static_cast<uint16_t>(OverallElement(t) + kElementSize + kElementSize * e);
}

// ---- the four pages

EngineStatus SesInfo::Load(EngineTag tag) {
    if (const EngineStatus status = config.Fetch(tag); status != 0) return status;
    if (const EngineStatus status = enclosureStatus.Fetch(tag); status != 0) return status;
    // The results of these last two fetches are ignored, so an enclosure that refuses either page
    // still loads; only the first two pages are required.
    threshold.Fetch(tag);
    arrayStatus.Fetch(tag);
    return 0;
}

}  // namespace vrx
