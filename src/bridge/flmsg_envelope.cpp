// SPDX-License-Identifier: GPL-3.0-or-later
#include "bridge/flmsg_envelope.h"

#include "base/text.h"

namespace {

constexpr std::string_view Begin = "[WRAP:beg]";
constexpr std::string_view LineEnds = "[WRAP:lf]";
// This mark and the checksum's end in a blank and stay open: the value and a "]" follow them.
constexpr std::string_view NameMark = "[WRAP:fn ";
constexpr std::string_view ChecksumMark = "[WRAP:chksum ";
constexpr std::string_view End = "[WRAP:end]";

}  // namespace

// Works bit by bit, lowest first. The cast keeps a byte above 0x7F from being sign-extended into
// the upper half. The single byte 0xFF turns 0xFFFF into 0xFF00, and eight plain shifts leave
// 0x00FF; no bytes at all give 0xFFFF.
uint16_t Crc16Modbus(std::string_view bytes) {
    uint16_t crc = 0xFFFF;
    for (char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

// Leading zeros stay, 0x00FF being "00FF": the reader counts on exactly four digits.
std::string ChecksumText(uint16_t crc) {
    constexpr char Hex[] = "0123456789ABCDEF";
    return {Hex[crc >> 12], Hex[(crc >> 8) & 15], Hex[(crc >> 4) & 15], Hex[crc & 15]};
}

bool LooksLikeFlmsgEnvelope(std::string_view bytes) {
    return Contains(bytes, Begin);
}

std::string ReadFlmsgEnvelope(std::string_view bytes, FlmsgEnvelope& envelope) {
    envelope = {};
    size_t at = bytes.find(Begin);
    if (at == std::string_view::npos) return "no [WRAP:beg]";
    at += Begin.size();
    // The line-end mark may be absent, and the checksum does not cover it, so it is stepped over
    // before the covered part begins.
    if (bytes.substr(at).starts_with(LineEnds)) at += LineEnds.size();
    if (!bytes.substr(at).starts_with(NameMark)) return "no [WRAP:fn NAME] after [WRAP:beg]";
    size_t covered = at;
    // The name ends at the first "]", so it cannot hold one itself.
    size_t nameEnd = bytes.find(']', at);
    if (nameEnd == std::string_view::npos) return "no end of [WRAP:fn NAME]";
    envelope.name = std::string(bytes.substr(at + NameMark.size(), nameEnd - at - NameMark.size()));
    size_t mark = bytes.find(ChecksumMark, nameEnd);
    if (mark == std::string_view::npos) return "no [WRAP:chksum]: the copy is cut short";
    size_t sumAt = mark + ChecksumMark.size();
    // The size is tested first, so that the four digits and the "]" behind them can be indexed.
    if (bytes.size() < sumAt + 5 || bytes[sumAt + 4] != ']' ||
        !bytes.substr(sumAt + 5).starts_with(End))
        return "no [WRAP:chksum XXXX][WRAP:end]: the copy is cut short";
    envelope.checksum = Upper(bytes.substr(sumAt, 4));
    envelope.content = std::string(bytes.substr(nameEnd + 1, mark - nameEnd - 1));
    if (ChecksumText(Crc16Modbus(bytes.substr(covered, mark - covered))) != envelope.checksum)
        return "the checksum does not match: the copy was damaged on the way; ask for it again";
    // Looked at after the checksum, so that a damaged copy is reported as damaged first.
    if (Contains(envelope.content, "[b64:start]"))
        return "the form is compressed: ask for it to be sent uncompressed";
    return "";
}

// The checksum is taken over the very string that is sent, from the name mark to the content's
// last byte.
std::string FormatFlmsgEnvelope(const std::string& name, const std::string& content) {
    std::string covered = std::string(NameMark) + name + "]" + content;
    return std::string(Begin) + std::string(LineEnds) + covered + std::string(ChecksumMark) +
           ChecksumText(Crc16Modbus(covered)) + "]" + std::string(End) + "\n";
}
