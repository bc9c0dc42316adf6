// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/paper_size.h"
#include "platform/pdf_canvas.h"
#include "tfclog/report_figures.h"

// The period in charts on two pages of the paper: the station's call sign, the period
// and the register's figures above the messages received per day and the handling
// times; then the messages by precedence and by where they went. Bars of grey outlined
// in black, each with its count, so that the pages read the same printed in black and
// white. stationCall and logName are text of the station, in code page 437.
Canvas ReportCanvas(const ReportFigures& figures, const std::string& stationCall,
                    const std::string& logName, const PaperSize& paper);
