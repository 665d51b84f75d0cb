// The profiler's CRC-32: the non-reflected CRC with the polynomial
// 0x04C11DB7, started at 0xFFFFFFFF, the data bytes followed by the four
// bytes of the seed (most significant first), no final inversion.
#pragma once

#include <cstddef>
#include <cstdint>

using TCrc32Table = uint32_t[256];

// The built-in table: entry i is the MSB-first CRC of the byte i.
const TCrc32Table& Crc32Table();

uint32_t Crc32_P(const TCrc32Table& ATable, const void* AData, size_t ACount, uint32_t ASeed);
uint32_t Crc32_P(const void* AData, size_t ACount, uint32_t ASeed);
