#pragma once

#include <string>

#include "station/context.h"

enum class GroupCount { Counted, Discrepancies, NotRead };

// Counts the groups of every message of a traffic file against its group-count line
// and reports the discrepancies on the screen, or on the printer when outputChoice is
// "P". Returns whether a reportable discrepancy was found, or NotRead for a file that
// could not be opened or read, which it has reported. Leaves the text window as it
// last set it.
[[nodiscard]] GroupCount CheckGroupCount(Context& ctx, const std::string& fileName,
                                         const std::string& outputChoice);

// Main-menu command G.
void GroupCountCommand(Context& ctx);
