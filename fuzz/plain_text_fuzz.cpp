// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as text copied out of a receive window: every message found is one the
// refile could take, from its number line to its one end line, in upper case and without
// a control byte; nothing else is taken.

#include "bridge/plain_text.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> lines = LinesOfText(InputText(data, size));
    TextMessages found = FindMessages(InputText(data, size));
    size_t numberLines = 0;
    for (const std::string& line : lines) {
        std::string station = StationLine(line);
        numberLines += station.starts_with("DE ") && station.find(" NR ") != std::string::npos;
    }
    FUZZ_CHECK(found.messages.size() + found.faults.size() <= numberLines);
    for (const TrafficMessage& m : found.messages) {
        std::vector<std::string> message = MessageLines(m);
        TrafficMessage recognised;
        FUZZ_CHECK(LayoutFault(message, recognised).empty());
        FUZZ_CHECK(message.front().starts_with("DE ") && message.back().starts_with("NNNN"));
        for (size_t i = 0; i < message.size(); ++i) {
            FUZZ_CHECK(i + 1 == message.size() || !message[i].starts_with("NNNN"));
            for (char c : message[i]) {
                FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
                FUZZ_CHECK(c < 'a' || c > 'z');
            }
        }
    }
    return 0;
}
