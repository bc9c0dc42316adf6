// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct Context;

// F1: the messages sent to each destination this period, on the screen.
void ShowTrafficDisposition(Context& ctx);

// A: the same counts on the printer with their total, a draft for the formal report.
void PrintTrafficAnalysis(Context& ctx);
