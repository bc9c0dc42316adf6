#pragma once

#include <string>

#include "station/context.h"

// Counts the groups of every message of a traffic file against its group-count line
// and reports the discrepancies on the screen, or on the printer when outputChoice is
// "P". Returns whether a reportable discrepancy was found (false when the file does
// not open). Leaves the text window as it last set it.
bool CheckGroupCount(Context& ctx, const std::string& fileName, const std::string& outputChoice);

// Main-menu command G.
void GroupCountCommand(Context& ctx);
