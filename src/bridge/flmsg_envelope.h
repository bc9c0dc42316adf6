// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// flmsg's transfer envelope: [WRAP:beg][WRAP:lf][WRAP:fn NAME], the content,
// [WRAP:chksum XXXX][WRAP:end]. The checksum covers [WRAP:fn NAME] and the content, so
// that a copy damaged on the air is told from a good one.
struct FlmsgEnvelope {
    std::string name;
    std::string content;
    std::string checksum;  // four upper-case hex digits
};

// CRC-16/MODBUS: reflected polynomial 0xA001, starting from 0xFFFF.
uint16_t Crc16Modbus(std::string_view bytes);
// Four upper-case hex digits.
std::string ChecksumText(uint16_t crc);

bool LooksLikeFlmsgEnvelope(std::string_view bytes);

// The envelope, or why the bytes are not a whole one (empty when they are): a checksum
// that does not match, or content that is compressed.
std::string ReadFlmsgEnvelope(std::string_view bytes, FlmsgEnvelope& envelope);

std::string FormatFlmsgEnvelope(const std::string& name, const std::string& content);
