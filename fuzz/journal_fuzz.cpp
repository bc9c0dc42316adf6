// SPDX-License-Identifier: GPL-3.0-or-later
// TFCWRITE.JNL as a crash or a disk may leave it: whatever the reader takes for a journal
// is written back as the same journal, and a written journal cut short anywhere is
// refused, never read as a whole one with less to take back. The same bytes also make a
// journal as a job writes one, which is read back as it was.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <climits>
#include <functional>

#include "formats/journal.h"
#include "formats/log_record.h"
#include "fuzz_support.h"

namespace {

void ReadWritten(std::string_view text) {
    Journal journal;
    if (!ParseJournal(TextLines(text), journal)) return;
    FUZZ_CHECK(!journal.sourcePath.empty() && !journal.log.path.empty());
    FUZZ_CHECK(journal.source.size >= 0 && journal.source.hash.size() == 16);
    FUZZ_CHECK(journal.log.size >= 0 && (!journal.log.madeByJob || journal.log.size == 0));
    for (const JournalRecord& record : journal.records)
        FUZZ_CHECK(record.number >= 1 && record.bytes.size() == LogRecordLength &&
                   record.number <= journal.log.size / LogRecordLength);

    CheckWrittenWhole(journal, FormatJournal, ParseJournal, std::equal_to<>());
}

// A path as the screens show it: a name of TFC.CFN or one typed, never empty, on one line.
std::string Path(FuzzedDataProvider& in) {
    std::string path = in.ConsumeRandomLengthString(80);
    std::erase(path, '\n');
    return path.empty() ? "X" : path;
}

// A file with its size before the job, or made by it.
JournalFile FileBefore(FuzzedDataProvider& in) {
    std::string path = Path(in);
    long long size = in.ConsumeIntegralInRange<long long>(-1, LLONG_MAX);
    return {path, size < 0, size < 0 ? 0 : size};
}

void WriteMade(std::string_view text) {
    FuzzedDataProvider in(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    Journal journal;
    journal.job = in.ConsumeBool() ? JournalJob::Logging : JournalJob::Refile;
    journal.sourcePath = Path(in);
    journal.source = FingerprintOf(in.ConsumeRandomLengthString(200));
    journal.keepsRemainder = in.ConsumeBool();
    if (journal.keepsRemainder) journal.remainder = FingerprintOf(in.ConsumeRandomLengthString());
    for (int n = in.ConsumeIntegralInRange(0, 8); n > 0; --n)
        journal.files.push_back(FileBefore(in));
    journal.log = FileBefore(in);
    // Records only where the log had them.
    long long recordsBefore = std::min<long long>(journal.log.size / LogRecordLength, INT_MAX);
    for (int n = recordsBefore > 0 ? in.ConsumeIntegralInRange(0, 8) : 0; n > 0; --n) {
        int number = static_cast<int>(in.ConsumeIntegralInRange<long long>(1, recordsBefore));
        std::string bytes = in.ConsumeBytesAsString(LogRecordLength);
        bytes.resize(LogRecordLength, ' ');
        journal.records.push_back({number, bytes});
    }

    Journal read;
    FUZZ_CHECK(ParseJournal(TextLines(FormatJournal(journal)), read));
    FUZZ_CHECK(read == journal);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = InputText(data, size);
    ReadWritten(text);
    WriteMade(text);
    return 0;
}
