// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/device_settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/station.h"

// Checks LoadDeviceSettings by the string it returns, empty on success and otherwise the message
// to show; each load fills a new DeviceSettings, so no value carries over.
TEST(DeviceSettings, TheFileBesideTfcCfnIsReadWhenThereIsOne) {
    TestStation st;
    DeviceSettings none;
    EXPECT_EQ(LoadDeviceSettings(st.dir, none), "");
    EXPECT_EQ(none.printer, std::nullopt);

    st.WriteFile("devices.cfg", "printer = file\r\n");
    DeviceSettings named;
    EXPECT_EQ(LoadDeviceSettings(st.dir, named), "");
    EXPECT_EQ(named.printer, PrinterChoice::TextFile);

    st.WriteFile("devices.cfg", "printer = file\r\nvolume = loud\r\n");
    DeviceSettings wrong;
    EXPECT_EQ(LoadDeviceSettings(st.dir, wrong),
              "DEVICES.CFG line 2: \"loud\": the volume is a whole number from 0 to 100");

    std::filesystem::remove(st.Path("devices.cfg"));
    // Unlike a missing file, which gives an empty string, a directory in the file's place must
    // give a message.
    std::filesystem::create_directory(st.Path("DEVICES.CFG"));
    DeviceSettings unreadable;
    EXPECT_NE(LoadDeviceSettings(st.dir, unreadable), "");
}
