// The station cal offsets of a path as the tester managers read them: only
// the selected configuration counts, without the look-up fall-backs.
#include "repository/pathloss/CalibrationManager.h"

#include "PathLossTestSupport.h"

#include <gtest/gtest.h>

namespace cal_offsets_test {

TEST(CalOffsets, PointsOfTheSelectedConfigurationOnly)
{
    pathloss_test::TempInstall install;
    CalibrationManager manager;
    manager.Open(install.InstallFixture("caldb_station.xml", "Cal/CalDB_NET.xml"));
    LossTable offsets{{1.0, 1.0}};
    // Nothing selected yet.
    manager.GetCalOffsets(4, offsets);
    EXPECT_TRUE(offsets.empty());
    EXPECT_EQ(manager.GetCurrentConfigName(), "");

    manager.SetConfiguration("DEVUD_WCDMA");
    manager.GetCalOffsets(4, offsets);
    EXPECT_EQ(offsets, (LossTable{{800, 1.0}, {900, 2.0}}));
    manager.GetCalOffsets(99, offsets);
    EXPECT_TRUE(offsets.empty());
    EXPECT_EQ(manager.GetCurrentConfigName(), "DEVUD_WCDMA");

    // A configuration the database lacks gives no offsets, although the
    // loss look-up falls back to another one.
    manager.SetConfiguration("Missing");
    LossTable table;
    manager.GetLossTable(4, table);
    EXPECT_FALSE(table.empty());
    manager.GetCalOffsets(4, offsets);
    EXPECT_TRUE(offsets.empty());
    EXPECT_EQ(manager.GetCurrentConfigName(), "Missing");
}

} // namespace cal_offsets_test
