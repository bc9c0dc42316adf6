// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "base/dos_error.h"
#include "base/number_text.h"
#include "console/console.h"

// Thrown by every end of the program; main catches it, tests look at the last screen.
struct ProgramEnd {
    int exitCode = 0;
};

void SetPromptColours(Console& ctx);
void SetTextColours(Console& ctx);
void SetBlinkingPromptColours(Console& ctx);
void SetBlinkingTextColours(Console& ctx);

// Presents the screen and waits for one key, without echo.
Key ReadKey(Console& ctx);
// Presents the screen and tells whether a key is waiting.
bool KeyWaiting(Console& ctx);
// The key as an upper-case character; extended keys give 0.
char UpperChar(Key key);

void ShowChoicePrompt(Console& ctx, int row, int column);
char WaitAnyKey(Console& ctx);
// Before a report line that takes rows rows of the window: when the line, or the prompt
// that follows the report, would scroll a line of it off unread, pauses with "  Press any
// key for more..." and goes on at the top of the cleared window. False when the operator
// pressed Esc, which ends the report.
bool MakeRoomForReportLine(Console& ctx, int rows = 1);
// The rows of the window a line of text takes.
int RowsOf(std::string_view line);

// The line editor. value keeps backspace characters, or is the single Esc character.
// The text stays on the row it starts on: once the row is full, a bell refuses more.
void EditLine(Console& ctx, std::string& value);
std::string ApplyBackspaces(std::string_view value);
inline bool IsEscape(std::string_view value) {
    return !value.empty() && value[0] == 27;
}

// One line typed with ordinary editing until Enter, as typed: characters echo,
// Backspace takes back the last one, Esc the whole line.
std::string ReadPlainLine(Console& ctx);
// The console's plain line input: prompt, "? ", one line; blanks around it dropped.
// The prompt is written in the colours in effect, again after "Redo from start"; the
// "? " and the line in the same colours or in text colours.
enum class AnswerColours { AsPrompt, Text };
std::string AskLine(Console& ctx, std::string_view prompt,
                    AnswerColours answerColours = AnswerColours::AsPrompt);

void ShowInvalidEntry(Console& ctx, int row);

// An entry that fails its rule: the alarm, "FAULTY <what>" in blinking prompt colours
// and "Try Again!!" in text colours; on a cleared screen when clearFirst.
void ReportFaultyEntry(Console& ctx, std::string_view what, bool clearFirst);

// What an operation leaves on the screen as it returns to the main menu: the screen
// cleared and "Please Wait..." at row 12, column 30, in the colours of the moment.
void ShowPleaseWait(Console& ctx);

// A notice that work is under way: lead in prompt colours, then word blinking (in prompt
// or text colours), then tail in text colours, which it leaves set.
enum class Blink { Prompt, Text };
struct WaitNotice {
    int row = 12, column = 1;
    std::string_view lead = {};
    std::string_view word = "WAIT";
    std::string_view tail = {};
    Blink blink = Blink::Prompt;
};
void ShowWaitNotice(Console& ctx, const WaitNotice& notice);

void AlarmTone(Console& ctx);
void NoticeTone(Console& ctx);
// The alarm pattern of AlarmTone, whatever the sound switch says.
void AlarmPattern(Console& ctx);
// The console bell, whatever the sound switch says.
void ConsoleBell(Console& ctx);

void Pause(Console& ctx, double seconds);

void CheckPrinterReady(Console& ctx);
// A report is one print job: BeginPrintJob before its first line, EndPrintJob after its
// last. A job that did not reach the paper is shown, and waits for a key. A job that
// went to a file or a spooler's queue is named on a line of its own, "PRINTED TO ...";
// after a report that the command's screen does not wait on, that line waits for a key.
enum class AfterReport { CommandWaits, NoWait };
void BeginPrintJob(Console& ctx, std::string_view report);
void EndPrintJob(Console& ctx, AfterReport after);

// The error's words, in the prompt colours; the text colours after.
void ReportDosError(Console& ctx, DosError error);
// A write the system refused: "DISK FULL" for a full disk, else as ReportDosError.
void ReportWriteError(Console& ctx, DosError error);
// How a refusal of the system is shown: ReportDosError for tfcdesk and tfcsetup,
// monthend::ReportProtectionError for monthend.
using ErrorReport = void (*)(Console& ctx, DosError error);
// mode 'U' clears the read-only attribute, any other mode sets it. Each refusal of the
// system is reported, and the program goes on.
void SetFileProtection(Console& ctx, const std::string& dosPath, char mode, ErrorReport report);

// The file-open failure reports.
void ReportTrafficFileNotFound(Console& ctx);
[[noreturn]] void ReportLogNotFound(Console& ctx);
void ReportRefileFileNotFound(Console& ctx, std::string_view dosPath);
void ReportSentFileNotFound(Console& ctx, std::string_view fileName);
// A file that opened but could not be read to its end: its path and the DOS error
// text on a cleared screen; waits for a key.
void ReportFileNotRead(Console& ctx, std::string_view dosPath, DosError error);

// Ends the program with "PROGRAM TERMINATED" on a cleared screen; a program refused
// its start, or stopped by a fault, ends with exit code 1.
[[noreturn]] void TerminateProgram(Console& ctx, int exitCode);
// Ends the program at once, leaving the screen as it is.
[[noreturn]] void EndProgram(Console& ctx, int exitCode = 1);
// Called in a catch (...) around the run of a program: the exit code of the end it came
// to. An exception that no screen covers gets the run-time error report first: one line
// with the error's number and text, left on the screen; system errors keep their DOS number.
int EndOfRun(Console& ctx);
