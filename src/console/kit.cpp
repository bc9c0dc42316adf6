// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/kit.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <new>
#include <system_error>

#include "base/text.h"
#include "platform/files.h"
#include "platform/host_path.h"

// Writes prompts, notices and error reports to a text screen and reads the keys that answer them.
// Output gathers in ctx.screen and reaches the terminal through Present, which the key reads,
// sounds, Pause and EndProgram call first. The current colour is shared state: a helper that
// changes it affects whatever prints next, so most return to the text colours. The program ends by
// exception: EndProgram throws ProgramEnd, a signal gets there through TerminateProgram, and
// EndOfRun turns the exception in flight into an exit code.
void SetPromptColours(Console& ctx) {
    ctx.screen.SetColour(ctx.settings.promptColour, ctx.settings.backgroundColour);
}
void SetTextColours(Console& ctx) {
    ctx.screen.SetColour(ctx.settings.textColour, ctx.settings.backgroundColour);
}
// Adding 16 to a foreground number asks for the same colour blinking: 7 is passed as 23.
void SetBlinkingPromptColours(Console& ctx) {
    ctx.screen.SetColour(ctx.settings.promptColour + 16, ctx.settings.backgroundColour);
}
void SetBlinkingTextColours(Console& ctx) {
    ctx.screen.SetColour(ctx.settings.textColour + 16, ctx.settings.backgroundColour);
}

namespace {

// A signal that asks the program to end (a hang-up, a kill) ends it as a fault does: the
// files close, the program's own end runs, the exit code says which signal it was.
template <typename Read>
auto FromKeyboard(Console& ctx, Read read) {
    try {
        return read();
    } catch (const EndingSignal& ending) {
        // 128 plus the signal number is the shell's convention, so signal 15 exits with 143. The
        // call ends in a throw, so this path needs no return value.
        TerminateProgram(ctx, 128 + ending.signal);
    }
}

}  // namespace

// Presents first, so the question is visible before the wait begins. An ending signal leaves here
// as ProgramEnd, not as a key.
Key ReadKey(Console& ctx) {
    ctx.terminal.Present(ctx.screen);
    return FromKeyboard(ctx, [&] { return ctx.terminal.ReadKey(); });
}

bool KeyWaiting(Console& ctx) {
    ctx.terminal.Present(ctx.screen);
    return FromKeyboard(ctx, [&] { return ctx.terminal.KeyWaiting(); });
}

// Extended keys give 0, so a caller can compare the result with letters without testing the flag;
// Esc still gives its own code. The cast to unsigned char matters because toupper is undefined for
// negative values other than EOF.
char UpperChar(Key key) {
    if (key.extended) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(key.code)));
}

// The text takes 23 cells: from column 1 the mark lands in column 24 and the cursor stops in 25.
// Text colours come back at the end, or the next output would blink too.
void ShowChoicePrompt(Console& ctx, int row, int column) {
    ctx.screen.Locate(row, column);
    SetPromptColours(ctx);
    ctx.screen.Print("ENTER CHOICE BY LETTER ");
    SetBlinkingPromptColours(ctx);
    ctx.screen.Print("_");
    SetTextColours(ctx);
}

char WaitAnyKey(Console& ctx) {
    SetPromptColours(ctx);
    ctx.screen.Print("Press any key... ");
    SetBlinkingPromptColours(ctx);
    ctx.screen.Print(" _");
    SetTextColours(ctx);
    Key key = ReadKey(ctx);
    ctx.screen.EndLine();
    return key.extended ? 0 : UpperChar(key);
}

// Call this before printing a line that takes the given number of rows; false means Esc was
// pressed and the report should stop. With the window's bottom at row 25, one row from row 24
// still fits (25 <= 25), while two rows bring up the prompt and then a cleared window.
bool MakeRoomForReportLine(Console& ctx, int rows) {
    Screen& s = ctx.screen;
    // The last row of the window stays for the prompt after the report; a line longer than
    // the window cannot be kept whole anyway.
    if (s.Row() + rows <= s.WindowBottom() || s.Row() == s.WindowTop()) return true;
    SetPromptColours(ctx);
    s.Print("  Press any key for more...");
    SetTextColours(ctx);
    Key key = ReadKey(ctx);
    if (!key.extended && key.code == keys::Esc) return false;
    s.Clear();
    return true;
}

// Rounds up to whole rows: with 80 columns, 80 characters take one row and 81 take two. An empty
// line is handled apart because the division would give 0, though printing it still uses a row.
int RowsOf(std::string_view line) {
    return line.empty() ? 1 : static_cast<int>((line.size() + ScreenColumns - 1) / ScreenColumns);
}

// Appends to what value already holds and stores a Backspace as a character instead of removing
// one. Typing A, B, Backspace, C adds four characters, which ApplyBackspaces reduces to AC. A
// cancelled edit leaves exactly one Esc character, whatever was there before.
void EditLine(Console& ctx, std::string& value) {
    Screen& s = ctx.screen;
    // The text and its cursor stay on one row, so that what the screen shows is the value.
    if (s.Column() > ScreenColumns) s.EndLine();
    // Backspacing to the left of where the edit began is a cancel.
    const int startColumn = s.Column();
    for (;;) {
        // Printing the mark moves the cursor, so its place is saved and restored; the next
        // character then overwrites the mark.
        int row = s.Row();
        int column = s.Column();
        SetBlinkingTextColours(ctx);
        s.Print("_");
        SetTextColours(ctx);
        s.Locate(row, column);
        Key key = ReadKey(ctx);
        // Keys without a character of their own have nothing to add to the text.
        if (key.extended) continue;
        if (key.code == keys::Enter) {
            return;
        }
        if (key.code == keys::Esc) {
            value = std::string(1, static_cast<char>(keys::Esc));
            return;
        }
        // The last column of the row holds the cursor: a full row takes no more.
        if (key.code != keys::Backspace && column >= ScreenColumns) {
            if (ctx.settings.soundOn != 0) ConsoleBell(ctx);
            continue;
        }
        char c = static_cast<char>(key.code);
        value.push_back(c);
        s.Print(std::string_view(&c, 1));
        if (key.code == keys::Backspace) {
            // The Backspace was itself printed and took a cell, hence 2 and not 1. With the edit
            // starting in column 10 and one letter typed, the cursor goes from 11 to 12 and x is
            // 10, the letter's cell. With nothing typed it goes from 10 to 11, and x = 9 cancels.
            int x = s.Column() - 2;
            // A backspace on an empty field cancels the edit, as Esc does.
            if (x < startColumn) {
                value = std::string(1, static_cast<char>(keys::Esc));
                return;
            }
            s.Locate(s.Row(), x);
            // Two blanks: one for the erased character, one for the cell the Backspace was printed
            // in.
            s.Print("  ");
            s.Locate(s.Row(), x);
        }
    }
}

// Backspaces with nothing left to remove are dropped, so A, Backspace, Backspace, B gives B.
std::string ApplyBackspaces(std::string_view value) {
    std::string result;
    for (char c : value) {
        if (c == keys::Backspace) {
            if (!result.empty()) result.pop_back();
        } else {
            result.push_back(c);
        }
    }
    return result;
}

namespace {

// Takes the last typed character off the screen, back over a wrapped row end.
void EraseLast(Screen& s) {
    int row = s.Row(), column = s.Column() - 1;
    // From column 1 the character to erase is in the last column of the row above; row 1 has none
    // above it, so the row stays.
    if (column < 1) {
        column = ScreenColumns;
        if (row > 1) --row;
    }
    s.Locate(row, column);
    s.Print(" ");
    s.Locate(row, column);
}

}  // namespace

// Unlike EditLine, this applies each Backspace at once and has no cancel: Esc empties the line and
// reading goes on until Enter.
std::string ReadPlainLine(Console& ctx) {
    Screen& s = ctx.screen;
    std::string line;
    for (;;) {
        Key key = ReadKey(ctx);
        if (key.extended) continue;
        if (key.code == keys::Enter) break;
        if (key.code == keys::Backspace || key.code == keys::Esc) {
            // With five characters, Backspace keeps four and Esc keeps none. The empty test stops
            // size() - 1 from wrapping round to a huge number.
            size_t keep = key.code == keys::Esc || line.empty() ? 0 : line.size() - 1;
            while (line.size() > keep) {
                line.pop_back();
                EraseLast(s);
            }
            continue;
        }
        // Control characters are dropped because EraseLast takes back one cell for each stored
        // character.
        if (key.code < 32) continue;
        char c = static_cast<char>(key.code);
        line.push_back(c);
        s.Print(std::string_view(&c, 1));
    }
    s.EndLine();
    return line;
}

// Repeats the question until the answer is a single value. Bare text is trimmed and may hold no
// comma; quoted text keeps its commas and inner blanks, but nothing except blanks may follow the
// closing quote. So "A, B" in quotes is accepted, and without them it is asked again.
std::string AskLine(Console& ctx, std::string_view prompt, AnswerColours answerColours) {
    // Kept because the answer may switch to text colours; each repeat must show the prompt in the
    // caller's own.
    const uint8_t promptAttr = ctx.screen.Attr();
    for (;;) {
        ctx.screen.SetAttr(promptAttr);
        ctx.screen.Print(prompt);
        if (answerColours == AnswerColours::Text) SetTextColours(ctx);
        ctx.screen.Print("? ");
        std::string line = ReadPlainLine(ctx);
        std::string value = Trim(line);
        if (!value.empty() && value[0] == '"') {
            // For "AB" in quotes the closing quote is at index 3, so two characters from index 1
            // are returned. Without a closing quote everything after the opening one counts.
            size_t close = value.find('"', 1);
            std::string rest = close == std::string::npos ? "" : Trim(value.substr(close + 1));
            if (rest.empty())
                return value.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        } else if (value.find(',') == std::string::npos) {
            return value;
        }
        ctx.screen.PrintLine("?Redo from start");
    }
}

// Holds the program for two seconds, then returns with the cursor at the start of the row. The
// blinking prompt colours stay set, so the caller chooses its own before printing.
void ShowInvalidEntry(Console& ctx, int row) {
    AlarmTone(ctx);
    ctx.screen.Locate(row, 1);
    SetBlinkingPromptColours(ctx);
    ctx.screen.PrintLine("INVALID ENTRY, try again!");
    Pause(ctx, 2);
    // Keys typed while the notice stood are dropped, or a pasted line would hold the
    // screen two seconds per character.
    FromKeyboard(ctx, [&] {
        while (ctx.terminal.KeyWaiting()) ctx.terminal.ReadKey();
    });
    ctx.screen.Locate(row, 1);
    // Thirty blanks cover the 25 characters of the notice; the row beyond them is untouched.
    ctx.screen.PrintLine(std::string(30, ' '));
    ctx.screen.Locate(row, 1);
}

// Does not wait: the text appears with the next key read, pause or other call that presents the
// screen.
void ReportFaultyEntry(Console& ctx, std::string_view what, bool clearFirst) {
    AlarmTone(ctx);
    if (clearFirst) ctx.screen.Clear();
    SetBlinkingPromptColours(ctx);
    ctx.screen.PrintLine("FAULTY " + std::string(what));
    SetTextColours(ctx);
    ctx.screen.PrintLine("Try Again!!");
}

// Only writes to ctx.screen, so the caller must have it presented before starting the long work.
void ShowPleaseWait(Console& ctx) {
    ctx.screen.Clear();
    ctx.screen.Locate(12, 30);
    ctx.screen.Print("Please Wait...");
}

void ShowWaitNotice(Console& ctx, const WaitNotice& notice) {
    ctx.screen.Locate(notice.row, notice.column);
    SetPromptColours(ctx);
    ctx.screen.Print(notice.lead);
    if (notice.blink == Blink::Text)
        SetBlinkingTextColours(ctx);
    else
        SetBlinkingPromptColours(ctx);
    ctx.screen.Print(notice.word);
    SetTextColours(ctx);
    ctx.screen.Print(notice.tail);
}

// Plays whatever the sound setting is; AlarmTone is the variant that respects it.
void AlarmPattern(Console& ctx) {
    ctx.terminal.Present(ctx.screen);
    ctx.speaker.Play({{500, 1}, {360, 1}, {500, 1}, {360, 1}, {500, 1}, {360, 1}});
}

void AlarmTone(Console& ctx) {
    if (ctx.settings.soundOn != 0) AlarmPattern(ctx);
}

void NoticeTone(Console& ctx) {
    if (ctx.settings.soundOn == 0) return;
    ctx.terminal.Present(ctx.screen);
    ctx.speaker.Play({{900, 1}, {1400, 1}, {30000, 12}});
}

// Does not look at soundOn, so callers test it first, as EditLine does.
void ConsoleBell(Console& ctx) {
    ctx.terminal.Present(ctx.screen);
    ctx.terminal.Bell();
}

// Works on the time of day, so seconds must stay below one day.
void Pause(Console& ctx, double seconds) {
    ctx.terminal.Present(ctx.screen);
    Clock& clock = ctx.clock;
    double start = clock.SecondsSinceMidnight();
    double target = start + seconds;
    // A target of exactly midnight is never reached either: the time of day wraps to 0.
    if (target >= 86400) {
        // From 86399 with 2 seconds, the target 86401 becomes 1. Without the wait for midnight,
        // the loop below would see 86399 >= 1 and end at once.
        target -= 86400;
        // Wait for midnight first: the time of day starts again from 0 there.
        while (clock.SecondsSinceMidnight() >= start) clock.Sleep(0.05);
    }
    for (;;) {
        double now = clock.SecondsSinceMidnight();
        if (now >= target) break;
        // The last sleep is cut to the time remaining, so the steps of 0.05 do not overrun the
        // target.
        clock.Sleep(std::min(0.05, target - now));
    }
}

void CheckPrinterReady(Console& ctx) {
    int status = ctx.printer.Status();
    // Bit 16 must be set and bits 8 and 32 clear: status 16 passes, 24 and 48 do not.
    bool ready = (status & 16) && !(status & 8) && !(status & 32);
    if (ready) return;
    SetBlinkingPromptColours(ctx);
    ctx.screen.PrintLine("PRINTER IS NOT READY");
    SetTextColours(ctx);
    AlarmTone(ctx);
    ctx.screen.PrintLine("Press any key after correcting error status...");
    // One key ends the wait and the status is not read again, so returning does not prove that the
    // printer is ready.
    ReadKey(ctx);
    ctx.screen.Clear();
}

void BeginPrintJob(Console& ctx, std::string_view report) {
    ctx.printer.BeginJob(report);
}

// An empty error string means success. An empty place then ends quietly, while a failure waits for
// a key whatever the after argument says.
void EndPrintJob(Console& ctx, AfterReport after) {
    std::string error = ctx.printer.EndJob();
    if (error.empty()) {
        std::string place = ctx.printer.LastJobPlace();
        if (place.empty()) return;
        Screen& s = ctx.screen;
        if (s.Column() != 1) s.EndLine();
        SetPromptColours(ctx);
        s.Print("PRINTED TO ");
        SetTextColours(ctx);
        s.PrintLine(place);
        // NoWait describes the caller: with no wait to follow there, the key is awaited here so
        // the place can be read.
        if (after == AfterReport::NoWait) WaitAnyKey(ctx);
        return;
    }
    SetBlinkingPromptColours(ctx);
    ctx.screen.PrintLine("PRINTER IS NOT READY");
    SetTextColours(ctx);
    ctx.screen.PrintLine(error);
    AlarmTone(ctx);
    WaitAnyKey(ctx);
}

void ReportDosError(Console& ctx, DosError error) {
    SetPromptColours(ctx);
    // 81 minus the column is the room left on an 80-column row: 80 from column 1, 51 from column
    // 30.
    ctx.screen.PrintLine(DosErrorWords(error, 81 - ctx.screen.Column()));
    SetTextColours(ctx);
}

void ReportWriteError(Console& ctx, DosError error) {
    if (error != DosError::DiskFull) return ReportDosError(ctx, error);
    SetPromptColours(ctx);
    ctx.screen.PrintLine("DISK FULL");
    SetTextColours(ctx);
}

// Only a capital 'U' clears the read-only attribute; any other mode sets it. The two steps report
// separately, so one call can produce two reports.
void SetFileProtection(Console& ctx, const std::string& dosPath, char mode, ErrorReport report) {
    std::string path = HostPath(ctx.workingDirectory, dosPath);
    // As with the two DOS calls, a failed read of the attributes is reported and the
    // write is still tried.
    FileAttributes attributes;
    if (DosError error = ReadFileAttributes(path, attributes); error != DosError::None)
        report(ctx, error);
    if (DosError error = WriteReadOnlyAttribute(path, attributes, mode != 'U');
        error != DosError::None)
        report(ctx, error);
}

void ReportTrafficFileNotFound(Console& ctx) {
    ctx.screen.Clear();
    ctx.screen.Locate(11, 22);
    AlarmTone(ctx);
    SetPromptColours(ctx);
    ctx.screen.Print("TRAFFIC FILE SPECIFIED WAS ");
    SetBlinkingPromptColours(ctx);
    ctx.screen.PrintLine("NOT FOUND");
    SetTextColours(ctx);
    ctx.screen.PrintLine();
}

// Does not return, since EndProgram throws.
void ReportLogNotFound(Console& ctx) {
    ctx.screen.Clear();
    AlarmTone(ctx);
    SetPromptColours(ctx);
    ctx.screen.Print("MSGLOG.DTA ");
    SetTextColours(ctx);
    ctx.screen.Print("NOT FOUND");
    EndProgram(ctx);
}

void ReportRefileFileNotFound(Console& ctx, std::string_view dosPath) {
    ctx.screen.Clear();
    SetBlinkingPromptColours(ctx);
    ctx.screen.Print("ERROR");
    SetPromptColours(ctx);
    ctx.screen.Print("FILE ");
    ctx.screen.Print(dosPath);
    ctx.screen.PrintLine(" NOT FOUND");
    ctx.screen.PrintLine("FILE DOES NOT EXIST OR HAS ALREADY BEEN REFILED");
    SetTextColours(ctx);
    AlarmTone(ctx);
    ctx.screen.PrintLine();
    WaitAnyKey(ctx);
    ctx.screen.Clear();
}

void ReportSentFileNotFound(Console& ctx, std::string_view fileName) {
    ctx.screen.Clear();
    SetBlinkingPromptColours(ctx);
    AlarmTone(ctx);
    ctx.screen.PrintLine("FILE NOT FOUND");
    SetPromptColours(ctx);
    ctx.screen.Print(fileName);
    ctx.screen.PrintLine(" does not exist, or has already been logged.");
    SetTextColours(ctx);
    WaitAnyKey(ctx);
}

void ReportFileNotRead(Console& ctx, std::string_view dosPath, DosError error) {
    ctx.screen.Clear();
    AlarmTone(ctx);
    SetBlinkingPromptColours(ctx);
    ctx.screen.Print("ERROR");
    SetPromptColours(ctx);
    ctx.screen.Print(" READING FILE ");
    ctx.screen.PrintLine(dosPath);
    ReportDosError(ctx, error);
    ctx.screen.PrintLine();
    WaitAnyKey(ctx);
}

void TerminateProgram(Console& ctx, int exitCode) {
    // The window goes first, so that the clear covers the whole screen and not just the window.
    ctx.screen.ResetWindow();
    ctx.screen.SetColour(7, 0);
    ctx.screen.Clear();
    ctx.screen.PrintLine("PROGRAM TERMINATED");
    EndProgram(ctx, exitCode);
}

// Throwing unwinds the stack, so destructors run on the way out. Present comes first because
// EndOfRun draws nothing for a ProgramEnd.
void EndProgram(Console& ctx, int exitCode) {
    ctx.terminal.Present(ctx.screen);
    throw ProgramEnd{exitCode};
}

namespace {

void ReportRunTimeError(Console& ctx, DosError error, const std::string& text) {
    if (ctx.screen.Column() != 1) ctx.screen.EndLine();
    ctx.screen.PrintLine("RUN-TIME ERROR " + std::to_string(DosErrorNumber(error)) + ": " + text);
    ctx.terminal.Present(ctx.screen);
}

}  // namespace

// Call only from inside a catch handler: the bare throw rethrows the current exception, and with
// none it calls std::terminate. The std::exception handler must stay last, as it would also catch
// the two more specific types. Reported errors return 2.
int EndOfRun(Console& ctx) {
    try {
        throw;
    } catch (const ProgramEnd& end) {
        return end.exitCode;
    } catch (const std::system_error& e) {
        ReportRunTimeError(ctx, DosErrorCode(e.code().value()), e.what());
    } catch (const std::bad_alloc&) {
        ReportRunTimeError(ctx, DosError::NotEnoughMemory, "OUT OF MEMORY");
    } catch (const std::exception& e) {
        ReportRunTimeError(ctx, DosError::GeneralFailure, e.what());
    }
    return 2;
}
