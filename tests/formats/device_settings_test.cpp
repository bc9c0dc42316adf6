// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/device_settings.h"

#include <gtest/gtest.h>

// Parses short settings texts with ParseDeviceSettings and checks the struct it fills or the error
// it returns. A good text gives nullopt and leaves its values in the struct passed in; a wrong one
// gives an error with a line number counted from 1 and a message. Each text gets a struct of its
// own, so that values from one parse cannot hide a fault in the next.
TEST(DeviceSettings, NamesValuesCommentsAndBlankLines) {
    DeviceSettings s;
    EXPECT_EQ(ParseDeviceSettings("# where the paper goes\r\n"
                                  "\r\n"
                                  "  Printer\t=  PDF   # for now\r\n"
                                  "sound = bell\n"
                                  "sound_device = plughw:1,0\n"
                                  "volume = 40",
                                  s),
              std::nullopt);
    // The line was written with capitals, a tab, extra blanks and a comment behind the value, and
    // none of these may change the result.
    EXPECT_EQ(s.printer, PrinterChoice::Pdf);
    EXPECT_EQ(s.sound, SoundChoice::Bell);
    EXPECT_EQ(s.soundDevice, "plughw:1,0");
    // The volume stands on the last line, which has no line end and must still be read.
    EXPECT_EQ(s.volume, 40);

    // A file saved by an editor that writes a byte-order mark reads the same.
    DeviceSettings marked;
    // A hex escape takes in as many hex digits as follow it. This one ends at the p of printer; a
    // name beginning with a to f would need the string split in two.
    EXPECT_EQ(ParseDeviceSettings("\xEF\xBB\xBFprinter = file\r\n", marked), std::nullopt);
    EXPECT_EQ(marked.printer, PrinterChoice::TextFile);
}

TEST(DeviceSettings, DrivesOfTheOldMachineNameDirectoriesHere) {
    DeviceSettings s;
    EXPECT_EQ(ParseDeviceSettings(
                  "drive_d = /srv/old d\r\nDrive_C = ..\r\ndrive_e =\t/srv/e\tf\r\t\r\n", s),
              std::nullopt);
    // The index comes from the letter, with a as 0, and not from the order of the lines: drive_c
    // stands second in the text and lands in 2, drive_d stands first and lands in 3.
    EXPECT_EQ(s.drives[2], "..");
    EXPECT_EQ(s.drives[3], "/srv/old d");
    // A tab within the name is a part of it, not a blank.
    EXPECT_EQ(s.drives[4], "/srv/e\tf");
    EXPECT_EQ(s.drives[0], "");
}

TEST(DeviceSettings, WhatIsNotSetKeepsItsDefault) {
    DeviceSettings s;
    EXPECT_EQ(ParseDeviceSettings("", s), std::nullopt);
    // The printer has no default choice, so code using the settings must handle the case where
    // none was named.
    EXPECT_EQ(s.printer, std::nullopt);
    EXPECT_EQ(s.sound, SoundChoice::Alsa);
    EXPECT_EQ(s.soundDevice, "default");
    EXPECT_EQ(s.volume, 25);

    struct Case {
        const char* text;
        PrinterChoice printer;
    };
    for (const Case& c : {Case{"printer = spooler", PrinterChoice::Spooler},
                          Case{"printer = pdf", PrinterChoice::Pdf},
                          Case{"printer = file", PrinterChoice::TextFile}}) {
        SCOPED_TRACE(c.text);
        DeviceSettings one;
        EXPECT_EQ(ParseDeviceSettings(c.text, one), std::nullopt);
        EXPECT_EQ(one.printer, c.printer);
    }
}

TEST(DeviceSettings, AWrongLineIsNamedWithWhatIsWrong) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"printer = pdf\nprinter pdf\n", 2, "\"printer pdf\" is not of the form name = value"},
        {"\n\nprinter = pfd\n", 3, "\"pfd\": the printer is spooler, pdf or file"},
        {"sound = loud", 1, "\"loud\": the sound is alsa or bell"},
        {"volume = 101", 1, "\"101\": the volume is a whole number from 0 to 100"},
        {"volume = -5", 1, "\"-5\": the volume is a whole number from 0 to 100"},
        {"volume = 99999999999", 1, "\"99999999999\": the volume is a whole number from 0 to 100"},
        {"volume = 3 4", 1, "\"3 4\": the volume is a whole number from 0 to 100"},
        {"volume = # none", 1, "volume has no value"},
        {"printr = pdf", 1,
         "\"printr\" is no setting (the settings are printer, sound, sound_device, volume, drive_a "
         "to drive_z)"},
        {"= pdf", 1,
         "\"\" is no setting (the settings are printer, sound, sound_device, volume, drive_a to "
         "drive_z)"},
        {"sound = bell\n# again\nSOUND = alsa", 3, "sound is set already on line 1"},
        {"drive_d = /srv/d\nDRIVE_D = /srv/e", 2, "drive_d is set already on line 1"},
        {"drive_c =", 1, "drive_c has no value"},
        {"drive_1 = /srv", 1,
         "\"drive_1\" is no setting (the settings are printer, sound, sound_device, volume, "
         "drive_a to drive_z)"},
        // What the file holds is shown, never sent to the terminal as it is.
        {"printer = \x1b]0;PWNED\x07\x1b[2J", 1,
         "\"\\033]0;PWNED\\007\\033[2J\": the printer is spooler, pdf or file"},
        {"\x1b[2J = pdf", 1,
         "\"\\033[2J\" is no setting (the settings are printer, sound, sound_device, volume, "
         "drive_a to drive_z)"},
        {"\x1b[2J", 1, "\"\\033[2J\" is not of the form name = value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DeviceSettings s;
        std::optional<DeviceSettingsError> error = ParseDeviceSettings(c.text, s);
        // This stops the test when there is no error, because the next lines dereference the
        // optional.
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->line, c.line);
        EXPECT_EQ(error->message, c.message);
    }
}

TEST(DeviceSettings, ALongWrongValueIsCutInTheMessage) {
    DeviceSettings s;
    std::optional<DeviceSettingsError> error =
        ParseDeviceSettings("printer = " + std::string(1 << 20, 'x'), s);
    ASSERT_TRUE(error.has_value());
    // The value has 1,048,576 characters. The message keeps 97 of them and adds three dots, 100 in
    // all between the quotes.
    EXPECT_EQ(error->message,
              "\"" + std::string(97, 'x') + "...\": the printer is spooler, pdf or file");
}
