// SPDX-License-Identifier: GPL-3.0-or-later
#include "msglog/log_edit.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "base/text.h"
#include "console/forms.h"
#include "console/kit.h"
#include "formats/traffic_message.h"
#include "msglog/log_sent.h"
#include "station/context.h"
#include "station/log_index.h"
#include "store/message_log.h"

namespace {

constexpr int RecordsPerPage = 17;

// The record on the correction screen: where it is, its 73 characters as they stand
// and the stretch of them highlighted.
struct EditedRecord {
    int recordNumber = 0;
    // Must keep its full length, because ShowRecordLine and Overwrite cut into it at fixed
    // positions.
    std::string bytes;
    // Counted from 1, like screen columns. The defaults highlight the first four characters until
    // a column is chosen.
    int start = 1;
    int length = 4;
};

// A record's 73 bytes, or nothing after telling the operator it could not be read.
std::optional<std::string> ReadRecordLine(Context& ctx, MessageLog& log, int recordNumber) {
    std::string_view bytes;
    if (DosError error = log.ReadRecordBytes(recordNumber, bytes); error != DosError::None) {
        ReportLogReadError(ctx, error);
        return std::nullopt;
    }
    return std::string(bytes);
}

// Replaces as many characters of the record as the value has, but no more than
// atMost: a short value leaves the rest of the old column in place.
void Overwrite(std::string& bytes, int start, std::string_view value, size_t atMost) {
    // The start is counted from 1 and must lie inside the record; beyond its end the unsigned
    // subtraction below would wrap round. For start 67, at is 66 and 73 - 66 leaves room for 7
    // characters.
    size_t at = static_cast<size_t>(start - 1);
    value = value.substr(0, std::min(atMost, bytes.size() - at));
    // As many characters go in as come out, so the record keeps its length and the later columns
    // stay in place.
    bytes.replace(at, value.size(), value);
}

// The highlight is the text colours turned round; where that would draw the
// characters in the colour of their ground, the monochrome reverse is used instead.
uint8_t HighlightAttr(const Context& ctx) {
    // The masks drop the bright bit, so colours that differ only in brightness count as equal:
    // text 15 on ground 7 gives 7 and 7 and takes the reverse. Text 15 on ground 1 gives 1 on 7.
    int foreground = ctx.settings.backgroundColour & 7;
    int background = ctx.settings.textColour & 7;
    if (foreground == background) return MakeAttr(0, 7);
    return MakeAttr(foreground, background);
}

// Draws the whole record in row 21, then prints the highlighted stretch over it. The cursor is
// left at row 17, where a notice can follow, so a caller that asks something must place the cursor
// again afterwards.
void ShowRecordLine(Context& ctx, const EditedRecord& r) {
    Screen& s = ctx.screen;
    SetTextColours(ctx);
    s.Locate(21, 1);
    s.Print(r.bytes);
    s.SetAttr(HighlightAttr(ctx));
    s.Locate(21, r.start);
    s.Print(std::string_view(r.bytes).substr(r.start - 1, r.length));
    SetTextColours(ctx);
    s.Locate(17, 1);
}

// Initials are letters only. A refusal is told where the cursor stands, on one line.
bool CheckInitials(Context& ctx, std::string_view text) {
    bool bad = std::any_of(text.begin(), text.end(), [](char c) { return c < 'A' || c > 'Z'; });
    if (!bad) return false;
    // Its two lines may fall on the header below the question: they get rows of their own.
    Screen& s = ctx.screen;
    int row = s.Row();
    for (int r = row; r <= std::min(row + 1, ScreenRows); ++r) {
        s.Locate(r, 1);
        s.Print(std::string(79, ' '));
    }
    s.Locate(row, 1);
    AlarmTone(ctx);
    SetBlinkingPromptColours(ctx);
    ctx.screen.PrintLine("ONLY LETTERS ALLOWED IN INITIALS");
    SetPromptColours(ctx);
    ctx.screen.Print("  Press any key...");
    ReadKey(ctx);
    ctx.screen.EndLine();
    SetTextColours(ctx);
    return true;
}

// Rows 16 and 17 hold the question and its notices; the column header and the record
// line below them stay.
void ClearQuestionRows(Context& ctx) {
    for (int row : {16, 17}) {
        ctx.screen.Locate(row, 1);
        ctx.screen.Print(std::string(79, ' '));
    }
}

// Shows the notice under the question, waits for a key and wipes both rows, so that Correct can
// ask the same question again on clean rows.
void RefuseCorrection(Context& ctx, std::string_view notice) {
    AlarmTone(ctx);
    ctx.screen.Locate(17, 1);
    SetBlinkingPromptColours(ctx);
    ctx.screen.Print(notice);
    ctx.screen.Print(" ");
    WaitAnyKey(ctx);
    ClearQuestionRows(ctx);
}

// DateTimeGroup, Time and Initials can refuse an answer and have it asked again; Precedence and
// GroupCount only bring it into shape.
enum class Check { None, DateTimeGroup, Precedence, GroupCount, Time, Initials };

// A correction column: the stretch shown, its question, where the answer goes and how
// many characters of it at most, the blanks written after it, and its rule.
struct Column {
    char key;
    int shownStart, shownLength;
    const char* prompt;
    // Counted from 1, like shownStart. The written stretch may be longer than the shown one, to
    // take in the blanks that part it from the next column.
    int writtenStart;
    size_t atMost;
    const char* after;
    Check check;
    // True where an empty answer repeats the question; false where it leaves the column as it is.
    bool emptyAsksAgain;
    bool upper;
};

// The written stretches join without a gap from character 6 to 73: B covers 6 to 13, C 14 to 29, D
// 30 to 32, and so on, with 57 to 62 left to the handling time. A wider atMost would run into the
// neighbouring column. Key A is not here because voiding has its own function.
constexpr Column Columns[] = {
    {'B', 6, 7, "INPUT CORRECT STATION OF ORIGIN ", 6, 8, "  ", Check::None, true, true},
    {'C', 14, 14, "INPUT CORRECT DATE-TIME GROUP ", 14, 16, "   ", Check::DateTimeGroup, false,
     true},
    {'D', 30, 2, "CORRECT PRECEDENCE", 30, 3, "   ", Check::Precedence, true, false},
    {'E', 33, 3, "CORRECT GROUP COUNT ", 33, 4, "  ", Check::GroupCount, true, false},
    {'F', 37, 7, "CORRECT RECEIVE TIME ", 37, 8, "  ", Check::Time, false, true},
    {'G', 45, 3, "RECEIVED BY ", 45, 4, "    ", Check::Initials, false, true},
    {'H', 49, 7, "CORRECT TRANSMIT TIME ", 49, 8, "   ", Check::Time, false, true},
    {'I', 63, 3, "TRANSMITTED BY ", 63, 4, "   ", Check::Initials, false, true},
    {'J', 67, 7, "TRANSMITTED TO ", 67, 7, "   ", Check::None, false, true},
};

std::string PrecedenceForm(std::string_view answer) {
    // Only the first letter counts, in either case: "priority" gives "PP", and anything but P, O
    // or Z gives "R ". The test for empty is needed because Correct looks for an empty value
    // before it applies the backspaces.
    char first = answer.empty() ? ' ' : Upper(answer.substr(0, 1))[0];
    if (first == 'P') return "PP";
    if (first == 'O') return "OO";
    if (first == 'Z') return "ZZ";
    return "R ";
}

// How a correction ended: written (or left unchanged) and the screen is drawn again,
// or the operator left for the edit menu.
enum class Outcome { Redraw, Leave };

[[nodiscard]] bool Write(Context& ctx, MessageLog& log, const EditedRecord& r) {
    DosError error = log.WriteRecord(r.recordNumber, LogRecordFromBytes(r.bytes));
    if (error == DosError::None) return true;
    ctx.screen.Locate(17, 1);
    ReportLogWriteError(ctx, error);
    return false;
}

// After a time is corrected: the handling time from the two times as they now stand.
[[nodiscard]] bool RecomputeHandlingTime(Context& ctx, MessageLog& log, EditedRecord& r) {
    // The stretch stays set after the return, so the redraw highlights the new handling time
    // rather than the time that was corrected.
    r.start = 57;
    r.length = 5;
    LogRecord record = LogRecordFromBytes(r.bytes);
    ctx.screen.Print(" ");
    // This may print a notice and wait for a key, so the record line is drawn again after it. That
    // drawing still shows the old handling time; the new one appears with the next redraw.
    std::string text = HandlingTimeWithNotice(ctx, record.timeReceived, record.timeTransmitted);
    ShowRecordLine(ctx, r);
    // Five characters of text and three blanks are cut to six, filling 57 to 62 and stopping short
    // of the operator's initials at 63.
    Overwrite(r.bytes, 57, text + "   ", 6);
    return Write(ctx, log, r);
}

Outcome Correct(Context& ctx, MessageLog& log, EditedRecord& r, const Column& column) {
    Screen& s = ctx.screen;
    for (;;) {
        r.start = column.shownStart;
        r.length = column.shownLength;
        ShowRecordLine(ctx, r);
        s.Locate(16, 1);
        SetPromptColours(ctx);
        s.Print(column.prompt);
        SetTextColours(ctx);
        std::string value;
        EditLine(ctx, value);
        if (IsEscape(value)) return Outcome::Leave;
        if (value.empty()) {
            if (column.emptyAsksAgain) continue;
            return Outcome::Redraw;
        }
        std::string answer = ApplyBackspaces(value);
        if (column.upper) answer = Upper(answer);
        switch (column.check) {
            case Check::None:
                break;
            case Check::DateTimeGroup:
                // The whole group is examined, month and year included.
                if (!IsValidDateTimeGroup(answer, ctx.months, ctx.clock.Today().year)) {
                    RefuseCorrection(ctx, "IMPROPER OR INCOMPLETE DATE-TIME-GROUP");
                    continue;
                }
                break;
            case Check::Precedence:
                answer = PrecedenceForm(answer);
                break;
            case Check::GroupCount:
                if (answer.size() < 3) answer.resize(3, ' ');
                break;
            case Check::Time:
                if (!IsValidTimeOfReceipt(answer, ctx.months[ctx.currentMonth].days)) {
                    RefuseCorrection(ctx, "IMPROPER DATE-TIME-GROUP");
                    continue;
                }
                break;
            case Check::Initials:
                s.Locate(17, 1);
                if (CheckInitials(ctx, answer)) {
                    ClearQuestionRows(ctx);
                    // The key wait stood on the header's first row.
                    s.Locate(18, 1);
                    PrintLogHeader(ctx);
                    continue;
                }
                break;
        }
        std::string before = r.bytes;
        Overwrite(r.bytes, column.writtenStart, answer + column.after, column.atMost);
        if (!Write(ctx, log, r)) {
            r.bytes = before;
            return Outcome::Leave;
        }
        LogRecord record = LogRecordFromBytes(r.bytes);
        if (column.key == 'C')
            SetDateTimeKey(ctx.logIndex, r.recordNumber,
                           static_cast<uint32_t>(NumericValue(answer)));
        bool otherTimeSet = column.key == 'F' ? NumericValue(record.timeTransmitted) != 0
                                              : NumericValue(record.timeReceived) != 0;
        if (column.check == Check::Time && otherTimeSet && !RecomputeHandlingTime(ctx, log, r))
            return Outcome::Leave;
        return Outcome::Redraw;
    }
}

// Overwrites the entry with a void mark and the operator's initials. The record keeps its place
// and characters 1 to 5, so its serial number stays as it was. Any key but Y at the question
// leaves it untouched.
Outcome Void(Context& ctx, MessageLog& log, EditedRecord& r) {
    Screen& s = ctx.screen;
    r.start = 1;
    r.length = 4;
    ShowRecordLine(ctx, r);
    s.Locate(16, 1);
    SetPromptColours(ctx);
    s.Print("VOID THIS ENTRY (Y/N)");
    SetBlinkingPromptColours(ctx);
    s.Print(" _");
    SetTextColours(ctx);
    if (UpperChar(ReadKey(ctx)) != 'Y') return Outcome::Redraw;
    s.EndLine();
    std::string initials;
    // Goes round until there are initials that pass: nothing typed leaves them empty, and a
    // refusal empties them again. Esc abandons the voiding before anything is changed.
    while (initials.empty()) {
        SetPromptColours(ctx);
        s.Print("INPUT YOUR INITIALS ");
        SetTextColours(ctx);
        std::string value;
        EditLine(ctx, value);
        if (IsEscape(value)) return Outcome::Leave;
        s.EndLine();
        initials = Upper(ApplyBackspaces(value));
        if (CheckInitials(ctx, initials)) {
            s.Clear();
            initials.clear();
        }
    }
    if (initials.size() < 3) initials.resize(3, ' ');
    std::string before = r.bytes;
    Overwrite(r.bytes, 6, "VOID    ", 8);
    // The 14 characters of text and 46 blanks make 60, which clears 14 to 73, the end of the
    // record.
    Overwrite(r.bytes, 14, "ENT'D IN ERROR" + std::string(46, ' '), 60);
    // Must follow the line above, whose blanks cover this column. Three letters and one blank fill
    // 45 to 48.
    Overwrite(r.bytes, 45, initials + "  ", 4);
    if (!Write(ctx, log, r)) {
        r.bytes = before;
        return Outcome::Leave;
    }
    return Outcome::Redraw;
}

void DrawCorrectionScreen(Context& ctx, const EditedRecord& r) {
    Screen& s = ctx.screen;
    s.Clear();
    ShowForm(ctx, Form::EntryFieldMenu);
    s.Locate(18, 1);
    PrintLogHeader(ctx);
    ShowRecordLine(ctx, r);
}

// First finds the record, then takes corrections to it until Esc or an outcome of Leave. An empty
// or non-numeric number is asked for again, while a number not in the index goes back to the menu.
void EditEntry(Context& ctx, MessageLog& log) {
    Screen& s = ctx.screen;
    EditedRecord r;
    for (;;) {
        s.Clear();
        SetPromptColours(ctx);
        s.Print("INPUT MESSAGE NUMBER TO BE EDITED ");
        SetTextColours(ctx);
        std::string value;
        EditLine(ctx, value);
        if (value.empty()) continue;
        if (IsEscape(value)) return;
        s.EndLine();
        std::string number = SerialKey(ApplyBackspaces(value));
        if (!IsAllDigits(number)) {
            AlarmTone(ctx);
            SetBlinkingPromptColours(ctx);
            s.PrintLine("ENTRY CONTAINED A NON-NUMERIC CHARACTER");
            WaitAnyKey(ctx);
            continue;
        }
        std::optional<int> found = FindBySerial(ctx.logIndex, number);
        if (!found) {
            s.PrintLine();
            SetPromptColours(ctx);
            s.PrintLine("RECORD NOT FOUND");
            s.PrintLine();
            WaitAnyKey(ctx);
            return;
        }
        std::optional<std::string> bytes = ReadRecordLine(ctx, log, *found);
        if (!bytes) return;
        r.recordNumber = *found;
        r.bytes = *bytes;
        break;
    }
    // The outer loop redraws the whole screen after a correction; the inner one repeats only the
    // prompt after an invalid choice. The record is not read again: r carries the earlier
    // corrections and the last highlight from one round to the next.
    for (;;) {
        DrawCorrectionScreen(ctx, r);
        for (;;) {
            ShowChoicePrompt(ctx, Form::EntryFieldMenu);
            ShowRecordLine(ctx, r);
            // ShowRecordLine has left the cursor at row 17, so it is brought back to the choice
            // prompt before the key is read.
            s.Locate(16, 26);
            Key key = ReadKey(ctx);
            s.Locate(16, 1);
            // Void and Correct put their questions in this row, so the choice prompt is wiped
            // first.
            s.Print(std::string(79, ' '));
            if (IsEsc(key)) return;
            char choice = UpperChar(key);
            Outcome outcome = Outcome::Redraw;
            if (choice == 'A') {
                outcome = Void(ctx, log, r);
            } else {
                const Column* column =
                    std::find_if(std::begin(Columns), std::end(Columns),
                                 [&](const Column& c) { return c.key == choice; });
                if (choice == 0 || column == std::end(Columns)) {
                    ShowInvalidEntry(ctx, 16);
                    continue;
                }
                outcome = Correct(ctx, log, r, *column);
            }
            if (outcome == Outcome::Leave) return;
            break;
        }
    }
}

void ShowTrafficCount(Context& ctx) {
    Screen& s = ctx.screen;
    s.Clear();
    s.Locate(12, 20);
    SetPromptColours(ctx);
    s.Print("TRAFFIC COUNT TO DATE: ");
    SetTextColours(ctx);
    // The count comes from the index; the corrections and voidings made from this menu do not
    // change it.
    s.PrintLine(NumberText(ctx.logIndex.trafficCount));
    WaitAnyKey(ctx);
    s.Clear();
}

// D: the log from a record number on, 17 records a screen.
void DisplayLog(Context& ctx, MessageLog& log, int n) {
    Screen& s = ctx.screen;
    s.Clear();
    SetPromptColours(ctx);
    s.Print("BEGINNING MESSAGE NUMBER TO DISPLAY ");
    SetTextColours(ctx);
    std::string value;
    EditLine(ctx, value);
    if (IsEscape(value)) return;
    s.EndLine();
    // The number is a record number: record n holds serial number n in a normal period.
    // Nothing typed, zero, a minus sign or text start at the first record.
    long start = std::max(1L, NumericValue(ApplyBackspaces(value)));
    if (start > n) {
        s.PrintLine("MESSAGE NUMBER " + NumberText(start) + " NOT YET LOGGED");
        WaitAnyKey(ctx);
        return;
    }
    for (int first = static_cast<int>(start); first <= n; first += RecordsPerPage) {
        s.Clear();
        PrintLogHeader(ctx);
        int last = std::min(first + RecordsPerPage - 1, n);
        for (int i = first; i <= last; ++i) {
            std::string_view bytes;
            if (DosError error = log.ReadRecordBytes(i, bytes); error != DosError::None) {
                ReportLogReadError(ctx, error);
                return;
            }
            s.PrintLine(bytes);
        }
        s.PrintLine();
        SetPromptColours(ctx);
        s.Print("Press <ESC> to return to Edit Menu...Any other key to continue");
        SetBlinkingPromptColours(ctx);
        s.Print(" _");
        SetTextColours(ctx);
        if (IsEsc(ReadKey(ctx)) || last == n) break;
    }
    s.PrintLine();
}

// Asks with the line editor on a cleared screen until something is typed; nothing on Esc.
std::optional<std::string> AskOnClearScreen(Context& ctx, std::string_view prompt) {
    for (;;) {
        ctx.screen.Clear();
        SetPromptColours(ctx);
        ctx.screen.Print(prompt);
        SetTextColours(ctx);
        std::string value;
        EditLine(ctx, value);
        if (IsEscape(value)) return std::nullopt;
        if (value.empty()) continue;
        ctx.screen.EndLine();
        return ApplyBackspaces(value);
    }
}

// The record found under the column header, or the notice that there is none.
void ShowFound(Context& ctx, MessageLog& log, std::optional<int> found, std::string_view notFound,
               bool blinking) {
    Screen& s = ctx.screen;
    s.Clear();
    PrintLogHeader(ctx);
    if (found) {
        // A failed read has already been reported by ReadRecordLine, so nothing more is shown or
        // waited for here.
        std::optional<std::string> bytes = ReadRecordLine(ctx, log, *found);
        if (!bytes) return;
        s.PrintLine(*bytes);
    } else {
        if (blinking) SetBlinkingPromptColours(ctx);
        s.PrintLine(notFound);
        SetTextColours(ctx);
    }
    s.PrintLine();
    WaitAnyKey(ctx);
}

void FindByNumber(Context& ctx, MessageLog& log) {
    for (;;) {
        std::optional<std::string> answer = AskOnClearScreen(ctx, "NUMBER OF MESSAGE TO FIND ");
        if (!answer) return;
        std::string number = SerialKey(*answer);
        // Only the first four characters are examined; a longer number is not found.
        if (IsAllDigits(std::string_view(number).substr(0, 4))) {
            ShowFound(ctx, log, FindBySerial(ctx.logIndex, number), "RECORD NOT FOUND", true);
            return;
        }
        AlarmTone(ctx);
        SetBlinkingTextColours(ctx);
        ctx.screen.PrintLine("ENTRY CONTAINS AN INVALID CHARACTER... Try again!");
        WaitAnyKey(ctx);
    }
}

void FindByDateTimeGroup(Context& ctx, MessageLog& log) {
    for (;;) {
        std::optional<std::string> answer =
            AskOnClearScreen(ctx, "DATE-TIME GROUP OF MESSAGE TO FIND ");
        if (!answer) return;
        std::string dtg = Upper(*answer);
        // Day, hour, minute and Z; any month and year may follow.
        if (IsValidTimeOfReceipt(dtg, 31)) {
            auto value = static_cast<uint32_t>(NumericValue(dtg.substr(0, 6)));
            ShowFound(ctx, log, FindByDateTimeGroup(ctx.logIndex, value), "NOT FOUND", false);
            return;
        }
        AlarmTone(ctx);
        ctx.screen.PrintLine();
        SetBlinkingPromptColours(ctx);
        ctx.screen.PrintLine("ENTRY INCOMPLETE OR CONTAINS AN INVALID CHARACTER... ");
        WaitAnyKey(ctx);
    }
}

// F: one record by its serial number or by its date-time group.
void FindInLog(Context& ctx, MessageLog& log) {
    ctx.screen.Clear();
    ShowForm(ctx, Form::LocateChoice);
    // A choice of 0 matches neither test below and leads straight back to the edit menu.
    char choice = ReadChoice(ctx, Form::LocateChoice, "ND");
    SetTextColours(ctx);
    if (choice == 'N') FindByNumber(ctx, log);
    if (choice == 'D') FindByDateTimeGroup(ctx, log);
}

}  // namespace

void EditLogMenu(Context& ctx) {
    Screen& s = ctx.screen;
    MessageLog log;
    if (DosError error = OpenMessageLog(ctx, log); error != DosError::None) {
        s.Clear();
        ReportLogReadError(ctx, error);
        return;
    }
    int n = log.RecordCount();
    ctx.currentMonth = ctx.clock.Today().month;
    if (!ctx.logIndex.indexLoaded) {
        if (DosError error = LoadIndex(ctx, log); error != DosError::None) {
            ReportLogReadError(ctx, error);
            return;
        }
    }
    for (;;) {
        s.Clear();
        ShowForm(ctx, Form::LogEditMenu);
        char choice = 0;
        // Esc leaves nothing here: it is refused like any other key.
        while ((choice = ReadChoice(ctx, Form::LogEditMenu, "EFDTR")) == 0)
            ShowInvalidEntry(ctx, FormData(Form::LogEditMenu, true).promptRow);
        switch (choice) {
            case 'E':
                EditEntry(ctx, log);
                break;
            case 'F':
                FindInLog(ctx, log);
                break;
            case 'D':
                DisplayLog(ctx, log, n);
                break;
            case 'T':
                ShowTrafficCount(ctx);
                break;
            default:
                SetBlinkingPromptColours(ctx);
                ShowPleaseWait(ctx);
                SetTextColours(ctx);
                return;
        }
    }
}
