#pragma once
#include <cstdint>

// Code page 949's two-byte characters, generated at build time (tables/cp949_tables_generator.cpp).
namespace cp949::tables {

constexpr int kFirstLead = 0x81;
constexpr int kLastLead = 0xFE;
constexpr int kFirstTrail = 0x41;
constexpr int kLastTrail = 0xFE;
constexpr int kLeadCount = kLastLead - kFirstLead + 1;
constexpr int kTrailCount = kLastTrail - kFirstTrail + 1;

// The character of each two-byte code at (lead - kFirstLead) * kTrailCount + trail - kFirstTrail;
// 0 where the pair is not a character.
extern const char16_t kToUnicode[kLeadCount * kTrailCount];

// Every two-byte character as character << 16 | code, sorted; a character that has more than one
// code keeps its lowest.
extern const int kFromUnicodeCount;
extern const uint32_t kFromUnicode[];

}  // namespace cp949::tables
