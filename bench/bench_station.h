#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/station.h"

// A terminal that shows nothing; it types its keys, then answers every key wait with
// Enter at once.
class SilentTerminal : public Terminal {
  public:
    void Present(const Screen&) override {}
    Key ReadKey() override {
        if (next_ < keys_.size()) return CharKey(static_cast<unsigned char>(keys_[next_++]));
        return CharKey(keys::Enter);
    }
    bool KeyWaiting() override { return false; }
    void Bell() override {}
    // The keys of the next command, typed from the start.
    void Script(std::string keys) {
        keys_ = std::move(keys);
        next_ = 0;
    }

  private:
    std::string keys_;
    size_t next_ = 0;
};

// A station directory from the test fixture, run with the silent terminal; the
// virtual clock makes the pauses and tones free.
struct BenchStation {
    TestStation st;
    SilentTerminal terminal;
    Context ctx{terminal, st.speaker, st.printer, st.clock};

    BenchStation() {
        ctx.workingDirectory = st.dir;
        ctx.config = st.ctx.config;
        ctx.months = st.ctx.months;
        ctx.currentMonth = st.ctx.currentMonth;
    }
};

// The 67 destination names of a full station, ahead of the fixed tail of three.
inline std::vector<std::string> FullStationNames() {
    std::vector<std::string> names;
    for (int i = 1; i <= 67; ++i) names.push_back("D" + std::to_string(100 + i));
    return names;
}

// The address, text and signature of a message of 29 groups, between its header
// lines and its end.
inline std::vector<std::string> MessageBody() {
    return {"TO JOHN SMITH",
            "123 MAIN STREET",
            "NEWINGTON CT 06111 860 555 1212",
            "GR 29",
            "BT",
            "HAPPY BIRTHDAY TO YOU AND MANY MORE FROM ALL OF US",
            "HERE AT THE CLUB STOP HOPE TO SEE YOU AT THE",
            "NEXT MEETING \"FIELD DAY\" PLANS X 73",
            "BT",
            "BILL AND MARY"};
}

// Reads a file through in blocks, the floor a command that reads it is measured against;
// what it holds is added to kept when asked.
inline size_t PlainRead(const std::string& path, std::string* kept = nullptr) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return 0;
    char buffer[65536];
    size_t total = 0, n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        benchmark::DoNotOptimize(buffer);
        if (kept) kept->append(buffer, n);
        total += n;
    }
    std::fclose(f);
    return total;
}
