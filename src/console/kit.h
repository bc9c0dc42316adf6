#pragma once

#include <string>
#include <string_view>

#include "console/context.h"

// Thrown by every end of the program; main catches it, tests look at the last screen.
struct ProgramEnd {
    int exitCode = 0;
};

void SetPromptColours(Context& ctx);
void SetTextColours(Context& ctx);
void SetBlinkingPromptColours(Context& ctx);
void SetBlinkingTextColours(Context& ctx);

// Presents the screen and waits for one key, without echo.
Key ReadKey(Context& ctx);
// Presents the screen and tells whether a key is waiting.
bool KeyWaiting(Context& ctx);
// The key as an upper-case character; extended keys give 0.
char UpperChar(Key key);

void ShowChoicePrompt(Context& ctx, int row, int column);
char WaitAnyKey(Context& ctx);

// The line editor. value keeps backspace characters, or is the single Esc character.
void EditLine(Context& ctx, std::string& value);
std::string ApplyBackspaces(std::string_view value);
inline bool IsEscape(std::string_view value) {
    return !value.empty() && value[0] == 27;
}

// The console's plain line input: prompt, "? ", one line; blanks around it dropped.
std::string AskLine(Context& ctx, std::string_view prompt);

void ShowInvalidEntry(Context& ctx, int row);

void AlarmTone(Context& ctx);
void NoticeTone(Context& ctx);
// The alarm pattern of AlarmTone, whatever the sound switch says.
void AlarmPattern(Context& ctx);
// The console bell, whatever the sound switch says.
void ConsoleBell(Context& ctx);

void Pause(Context& ctx, double seconds);

void CheckPrinterReady(Context& ctx);

// mode 'U' clears the read-only attribute, any other mode sets it.
void SetFileProtection(Context& ctx, const std::string& dosPath, char mode);
void ReportDosError(Context& ctx, int code);

// The file-open failure reports.
void ReportTrafficFileNotFound(Context& ctx);
[[noreturn]] void ReportLogNotFound(Context& ctx);
void ReportRefileFileNotFound(Context& ctx, std::string_view dosPath);
void ReportSentFileNotFound(Context& ctx, std::string_view fileName);

// Writes the number in the system's number form: sign position, digits, one blank.
std::string NumberText(long value);

// Ends the program with "PROGRAM TERMINATED" on a cleared screen.
[[noreturn]] void TerminateProgram(Context& ctx);
// Ends the program at once, leaving the screen as it is.
[[noreturn]] void EndProgram(Context& ctx, int exitCode = 1);
