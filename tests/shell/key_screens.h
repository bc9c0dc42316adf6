// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "support/station.h"

// A keyboard that also keeps every screen shown and the one seen at each key asked for,
// and a context of the station that uses it.
class KeyScreens : public ScriptedTerminal {
  public:
    explicit KeyScreens(TestStation& st)
        : ScriptedTerminal(st.clock), ctx(*this, st.speaker, st.printer, st.clock) {
        ctx.workingDirectory = st.ctx.workingDirectory;
        ctx.config = st.ctx.config;
        ctx.months = st.ctx.months;
        ctx.currentMonth = st.ctx.currentMonth;
    }
    void Present(const Screen& screen) override {
        presented.push_back(screen);
        ScriptedTerminal::Present(screen);
    }
    Key ReadKey() override {
        screens.push_back(Shown());
        return ScriptedTerminal::ReadKey();
    }

    std::vector<Screen> screens;    // at each key asked for
    std::vector<Screen> presented;  // every screen shown
    Context ctx;
};
