// SPDX-License-Identifier: GPL-3.0-or-later
// CLOSE.PLN as a crash or a disk may leave it: whatever the reader takes for a plan is
// written back as the same plan, and a written plan cut short anywhere is refused, never
// read as a whole one with fewer files or other steps done. The same bytes also make a
// plan as monthend writes one, which is read back as it was.

#include <fuzzer/FuzzedDataProvider.h>

#include <tuple>

#include "base/months.h"
#include "formats/close_plan.h"
#include "fuzz_support.h"

namespace {

auto Fields(const ClosePlan& p) {
    return std::tie(p.month, p.programDirectory, p.unlockNames, p.copyLog, p.archiveMoves,
                    p.renameNames, p.reinstall, p.stepsDone);
}

void ReadWritten(std::string_view text) {
    ClosePlan plan;
    if (!ParseClosePlan(TextLines(text), plan)) return;
    FUZZ_CHECK(IsMonthCode(plan.month));
    FUZZ_CHECK(plan.reinstall == '?' || plan.reinstall == 'Y' || plan.reinstall == 'N');
    FUZZ_CHECK(plan.stepsDone >= 0);

    CheckWrittenWhole(
        plan, FormatClosePlan, ParseClosePlan,
        [](const ClosePlan& a, const ClosePlan& b) { return Fields(a) == Fields(b); });
}

// A name of the program directory's listing: never empty, no line end in it.
std::string FileName(FuzzedDataProvider& in) {
    std::string name = in.ConsumeRandomLengthString(20);
    std::erase_if(name, [](char c) { return c == '\r' || c == '\n'; });
    return name.empty() ? "X" : name;
}

std::vector<std::string> FileNames(FuzzedDataProvider& in) {
    std::vector<std::string> names(in.ConsumeIntegralInRange(0, 12));
    for (std::string& name : names) name = FileName(in);
    return names;
}

void WriteMade(std::string_view text) {
    FuzzedDataProvider in(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    ClosePlan plan;
    plan.month = MonthsOfTheYear[in.ConsumeIntegralInRange(1, 12)].abbreviation;
    plan.programDirectory = in.ConsumeRandomLengthString(80);
    std::erase(plan.programDirectory, '\n');
    plan.unlockNames = FileNames(in);
    plan.copyLog = in.ConsumeBool();
    for (const std::string& name : plan.unlockNames)
        if (in.ConsumeBool())
            plan.archiveMoves.push_back({in.ConsumeIntegralInRange(1000, 9999), name});
    plan.renameNames = FileNames(in);
    plan.reinstall = in.PickValueInArray({'?', 'Y', 'N'});
    plan.stepsDone = in.ConsumeIntegralInRange(0, 40);

    ClosePlan read;
    FUZZ_CHECK(ParseClosePlan(TextLines(FormatClosePlan(plan)), read));
    FUZZ_CHECK(Fields(read) == Fields(plan));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = InputText(data, size);
    ReadWritten(text);
    WriteMade(text);
    return 0;
}
