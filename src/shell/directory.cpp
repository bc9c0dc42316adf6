// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/directory.h"

#include <algorithm>

#include "console/forms.h"
#include "console/kit.h"
#include "platform/files.h"
#include "platform/host_path.h"

void ShowDirectory(Context& ctx) {
    Screen& s = ctx.screen;
    s.Clear();
    ShowForm(ctx, Form::DirectoryMenu);
    char choice = ReadChoice(ctx, Form::DirectoryMenu, "AT");
    if (choice == 0) return;

    s.ResetWindow();
    s.Clear();
    SetBlinkingPromptColours(ctx);
    s.PrintLine("SORTING...");
    // T: trafficDirectory\&*.*, the destination files; A: trafficDirectory\*.*, every file.
    std::vector<std::string> names;
    DosError error =
        ListFileNames(HostPath(ctx.workingDirectory, ctx.config.trafficDirectory), names);
    // A traffic directory that is not there lists no file; part of a listing is no listing.
    if (error != DosError::None && error != DosError::PathNotFound)
        return ReportFileNotRead(ctx, ctx.config.trafficDirectory, error);
    if (choice == 'T')
        std::erase_if(names, [](const std::string& n) { return !n.starts_with('&'); });
    // Byte order: "&" sorts before letters and digits.
    std::sort(names.begin(), names.end());

    s.ResetWindow();
    SetPromptColours(ctx);
    s.PrintLine(choice == 'A' ? "FILES ON DISK:" : "TRAFFIC FILES ON DISK:");
    s.SetWindow(2, 24);
    SetTextColours(ctx);
    s.PrintLine();
    for (const std::string& name : names) {
        s.PrintLine(name);
        if (s.Row() > 21) {
            WaitAnyKey(ctx);
            s.Clear();
        }
    }
    WaitAnyKey(ctx);
    s.Clear();
    s.ResetWindow();
}
