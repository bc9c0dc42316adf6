// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as an flmsg file, in its envelope or not: an envelope read is the one its own
// name and content wrap into again, and a form read gives a message of the station's
// layout that nothing in its values can cut short: one end line, the last, two BT lines,
// and no control byte in a line.

#include "bridge/flmsg_envelope.h"
#include "bridge/flmsg_form.h"
#include "bridge/plain_text.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes = InputText(data, size);
    std::string_view form = bytes;
    FlmsgEnvelope envelope;
    if (LooksLikeFlmsgEnvelope(bytes)) {
        if (!ReadFlmsgEnvelope(bytes, envelope).empty()) return 0;
        FlmsgEnvelope again;
        FUZZ_CHECK(
            ReadFlmsgEnvelope(FormatFlmsgEnvelope(envelope.name, envelope.content), again).empty());
        FUZZ_CHECK(again.content == envelope.content && again.checksum == envelope.checksum);
        form = envelope.content;
    }
    FlmsgForm fields;
    if (!ReadFlmsgForm(form, fields).empty()) return 0;
    std::vector<std::string> lines = FormMessageLines(fields);
    FUZZ_CHECK(lines.size() >= 5 && lines.back() == "NNNN");
    TrafficMessage recognised;
    bool accepted = LayoutFault(lines, recognised).empty();
    int ends = 0, bts = 0;
    for (const std::string& line : lines) {
        ends += line.starts_with("NNNN");
        bts += line == "BT" || line.starts_with("BT ");
        for (char c : line) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    }
    FUZZ_CHECK(ends == 1);
    FUZZ_CHECK(bts == 2 || !accepted);
    if (accepted) {
        // The group count is the form's alone: no value gave a line G would read as one.
        FUZZ_CHECK(recognised.groupCountLineIndex == 0);
    }
    return 0;
}
