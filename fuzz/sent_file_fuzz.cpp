// SPDX-License-Identifier: GPL-3.0-or-later
// The item scan of whole-file logging over any destination file: every serial it
// finds stands after the station's call sign and NR, padded to four characters, and
// the sent archive, read the same way, gives the same messages.
//
// The input's first line is the station's call sign, the rest the file.

#include "formats/sent_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input = InputText(data, size);
    size_t pos = 0;
    std::string_view stationCall;
    if (!NextTextLine(input, pos, stationCall)) return 0;
    std::string_view file = input.substr(pos);

    std::vector<SentMessage> messages = SentMessages(file, stationCall);
    size_t keys = 0;
    for (const std::string& line : TextLines(file))
        for (size_t at = line.find(std::string(stationCall) + " NR"); at != std::string::npos;
             at = line.find(std::string(stationCall) + " NR", at + 1))
            ++keys;
    // An item holds the key once at least; a line may hold it in several items.
    FUZZ_CHECK(messages.size() <= keys);
    for (const SentMessage& message : messages) {
        FUZZ_CHECK(message.serial.size() >= 4);
        FUZZ_CHECK(message.serial.find(' ') == std::string::npos);
        FUZZ_CHECK(message.dateTimeGroup.size() <= 14);
    }

    std::string archive = SentArchiveText(file);
    FUZZ_CHECK(TextLines(archive) == TextLines(file));
    FUZZ_CHECK(SentArchiveText(archive) == archive);
    FUZZ_CHECK(SentMessages(archive, stationCall) == messages);
    return 0;
}
