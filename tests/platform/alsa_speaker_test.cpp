// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/alsa_speaker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "support/run.h"
#include "support/station.h"

namespace {

// A number sox's stat prints, by its label; -1 when it is not there.
double Stat(const std::string& wav, const std::vector<std::string>& effects,
            const std::string& label) {
    // The shell is there for 2>&1, because sox writes its statistics to the error output. The
    // second "sox" becomes $0, so "$@" starts at the file name and no path needs quoting.
    std::vector<std::string> argv = {"sh", "-c", "sox \"$@\" 2>&1", "sox", wav, "-n"};
    // Effects run in order, so a trim has to stand before stat to limit what is measured.
    argv.insert(argv.end(), effects.begin(), effects.end());
    argv.push_back("stat");
    std::string out = RunProgram(argv);
    std::smatch m;
    // The label is used as a regular expression, so callers must escape its parentheses.
    if (!std::regex_search(out, m, std::regex(label + ":? +(-?[0-9.]+)"))) return -1;
    return std::stod(m[1]);
}

// The loudest frequency of a stretch, from sox's spectrum.
double PeakFrequency(const std::string& wav, const std::vector<std::string>& effects) {
    std::vector<std::string> argv = {"sh", "-c", "sox \"$@\" 2>&1", "sox", wav, "-n"};
    argv.insert(argv.end(), effects.begin(), effects.end());
    argv.insert(argv.end(), {"stat", "-freq"});
    std::istringstream out(RunProgram(argv));
    // Power starts below zero so that even a silent spectrum gives a frequency; -1 comes back only
    // when no pair was read.
    double frequency = -1, power = -1, f, p;
    std::string line;
    while (std::getline(out, line)) {
        std::istringstream fields(line);
        // Only lines of exactly two numbers count; the eof test drops lines with more after them.
        // On equal power the earlier frequency stays.
        if (fields >> f >> p && fields.eof() && p > power) {
            frequency = f;
            power = p;
        }
    }
    return frequency;
}

}  // namespace

TEST(AlsaSpeaker, TonesHaveTheirFrequencyLengthAndVolume) {
    if (!HaveProgram("sox")) GTEST_SKIP() << "sox is not installed";
    std::ifstream alsaConf("/usr/share/alsa/alsa.conf");
    std::string conf((std::istreambuf_iterator<char>(alsaConf)), {});
    // A missing configuration file reads as an empty string and skips the test too.
    if (conf.find("pcm.file {") == std::string::npos)
        GTEST_SKIP() << "ALSA's file device is not configured (libasound2-data)";
    TestStation st;
    std::string wav = st.Path("tones.wav");
    {
        // ALSA's own file device: the samples take the whole way a heard tone takes.
        AlsaSpeaker speaker(st.keys, st.clock, "file:FILE=" + wav + ",FORMAT=wav", 30);
        // One second of 880 Hz, then the notice tone's silent half second.
        speaker.Play({{880, 18.2}});
        speaker.Play({{30000, 9.1}});
        // The alarm pattern: six tones of a tick.
        speaker.Play({{500, 1}, {360, 1}, {500, 1}, {360, 1}, {500, 1}, {360, 1}});
    }
    // The speaker's scope has closed by now, so its destructor has run before the file is
    // measured.
    ASSERT_TRUE(std::filesystem::exists(wav));
    EXPECT_EQ(st.keys.Bells(), 0);
    // Lengths are in ticks of 1/18.2 second: 18.2 + 9.1 ticks make 1.5 s and six more about 0.33
    // s, together about 1.83 s, within one sample at 48000 a second.
    EXPECT_NEAR(Stat(wav, {}, "Length \\(seconds\\)"), 1.5 + 6 / 18.2, 1.0 / 48000);
    EXPECT_NEAR(PeakFrequency(wav, {"trim", "0", "1"}), 880, 12);
    // Volume 30 means a peak of 0.30 of full scale.
    EXPECT_NEAR(Stat(wav, {"trim", "0", "1"}, "Maximum amplitude"), 0.30, 0.001);
    EXPECT_EQ(Stat(wav, {"trim", "1", "0.5"}, "Maximum amplitude"), 0);
    // A tone of one tick lasts about 0.055 s, too short for a sharp peak. The margin of 60 still
    // tells the tones apart: 440 to 560 against 300 to 420.
    EXPECT_NEAR(PeakFrequency(wav, {"trim", "1.5", std::to_string(1 / 18.2)}), 500, 60);
    EXPECT_NEAR(
        PeakFrequency(wav, {"trim", std::to_string(1.5 + 1 / 18.2), std::to_string(1 / 18.2)}), 360,
        60);
}

TEST(AlsaSpeaker, WithoutASoundDeviceEachSequenceRingsTheBellAndTakesItsTime) {
    TestStation st;
    AlsaSpeaker speaker(st.keys, st.clock, "no_such_sound_device", 25);
    speaker.Play({{500, 1}, {360, 1}, {500, 1}, {360, 1}, {500, 1}, {360, 1}});
    // One bell stands for the whole sequence, not one for each of its six tones.
    EXPECT_EQ(st.keys.Bells(), 1);
    EXPECT_NEAR(st.clock.Elapsed(), 6 / 18.2, 1e-9);
}
