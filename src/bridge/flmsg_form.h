// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

// flmsg's standard message form, the station's own layout: a data file of a <flmsg>
// version line, the form's block <mars_army> and its fields ":name:LENGTH value", where
// LENGTH counts the bytes of a value that may run over several lines.
struct FlmsgForm {
    std::string de, nbr, pre, dtg, fm, to, info, subj, text;
};

inline constexpr const char* FlmsgFormBlock = "mars_army";

bool LooksLikeFlmsgForm(std::string_view bytes);

// The form, or why the bytes are not one (empty when they are); another form of flmsg
// is refused by its name.
std::string ReadFlmsgForm(std::string_view bytes, FlmsgForm& form);

std::string FormatFlmsgForm(const FlmsgForm& form);

// The message in the station's layout, number line first, end line last, lines as the
// form's values have them.
std::vector<std::string> FormMessageLines(const FlmsgForm& form);

// The form of a message of the station's layout (number line first).
FlmsgForm FormOfMessage(const std::vector<std::string>& lines);
