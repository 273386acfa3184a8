#pragma once
#include <cstddef>
#include <cstdint>

// CRC-16/MODBUS, the header checksum of a ROM: reflected polynomial 0xA001, initial value 0xFFFF,
// no final XOR. Its check value for "123456789" is 0x4B37.
inline uint16_t crc16Modbus(const uint8_t* data, size_t size) {
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}
