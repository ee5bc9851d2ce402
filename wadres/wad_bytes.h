// Little-endian numbers in lump data held as strings of bytes.
#pragma once

#include <cstdint>
#include <string>

namespace wadres {

// The value at `at`; the caller has checked that the bytes are there.
inline int32_t getInt32(const std::string& bytes, size_t at) {
    const auto b = [&](size_t i) { return uint32_t(static_cast<unsigned char>(bytes[at + i])); };
    return static_cast<int32_t>(b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24);
}
inline int16_t getInt16(const std::string& bytes, size_t at) {
    const auto b = [&](size_t i) { return uint16_t(static_cast<unsigned char>(bytes[at + i])); };
    return static_cast<int16_t>(b(0) | b(1) << 8);
}
inline void putInt32(std::string& bytes, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}
inline void putInt16(std::string& bytes, int16_t value) {
    const uint16_t bits = static_cast<uint16_t>(value);
    bytes.push_back(static_cast<char>(bits & 0xFF));
    bytes.push_back(static_cast<char>(bits >> 8));
}

}  // namespace wadres
