#pragma once
// Record numbers of the BIFF8 workbook stream that the kit reads or writes.
#include <cstddef>
#include <cstdint>

namespace tal::sheet::biff {

constexpr uint16_t kBof = 0x0809;
constexpr uint16_t kEof = 0x000A;
constexpr uint16_t kCodePage = 0x0042;
constexpr uint16_t kWindow1 = 0x003D;
constexpr uint16_t kWindow2 = 0x023E;
constexpr uint16_t kFont = 0x0031;
constexpr uint16_t kXf = 0x00E0;
constexpr uint16_t kStyle = 0x0293;
constexpr uint16_t kBoundSheet = 0x0085;
constexpr uint16_t kSst = 0x00FC;
constexpr uint16_t kContinue = 0x003C;
constexpr uint16_t kDimensions = 0x0200;
constexpr uint16_t kBlank = 0x0201;
constexpr uint16_t kNumber = 0x0203;
constexpr uint16_t kLabel = 0x0204;
constexpr uint16_t kRString = 0x00D6;
constexpr uint16_t kRk = 0x027E;
constexpr uint16_t kMulRk = 0x00BD;
constexpr uint16_t kMulBlank = 0x00BE;
constexpr uint16_t kLabelSst = 0x00FD;

constexpr uint16_t kBiff8 = 0x0600;
constexpr uint16_t kGlobalsSubstream = 0x0005;
constexpr uint16_t kWorksheetSubstream = 0x0010;

// Longest record body BIFF8 allows.
constexpr size_t kMaxRecordBody = 8224;

// RK numbers hold 30-bit integers.
constexpr int32_t kRkMin = -(1 << 29);
constexpr int32_t kRkMax = (1 << 29) - 1;

}  // namespace tal::sheet::biff
