// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a Winlink message file: a message read is written back as Pat would read
// it, and that reads as the same message; its body never runs past the file.

#include "bridge/winlink_message.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes = InputText(data, size);
    WinlinkMessage mail;
    if (!ReadWinlinkMessage(bytes, mail).empty()) return 0;
    FUZZ_CHECK(mail.body.size() <= size);
    FUZZ_CHECK(!mail.mid.empty());
    WinlinkMessage again;
    FUZZ_CHECK(ReadWinlinkMessage(FormatWinlinkMessage(mail), again).empty());
    FUZZ_CHECK(again.mid == mail.mid && again.from == mail.from && again.to == mail.to &&
               again.subject == mail.subject && again.date == mail.date && again.body == mail.body);
    std::string dtg = DateTimeGroupOfWinlinkDate(mail.date);
    FUZZ_CHECK(dtg.empty() || dtg.size() == 14);
    return 0;
}
