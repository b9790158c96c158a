// Tests of the display scale: the screen's density and the KAVRO_SCALE override.
#include "platform/drawing/display_scale.h"

#include <gtest/gtest.h>

#include <algorithm>

using platform::choose_display_scale;
using platform::Size;

namespace {

// Every case shares this room, so only the override, the density and the screen size change from
// call to call.
const Size ROOM = platform::SCALED_WINDOW_ROOM;

TEST(DisplayScale, FollowsTheDensityAndNeverOutgrowsTheScreen) {
    // Density 96 gives 1 and 288 gives 3. A 3840 x 2160 screen that reports density 0 still gets
    // 2, and density 480 is held at 3.
    EXPECT_EQ(choose_display_scale(nullptr, 96, Size{1920, 1080}, ROOM), 1);
    EXPECT_EQ(choose_display_scale(nullptr, 0, Size{3840, 2160}, ROOM), 2) << "a 4K screen that says no density";
    EXPECT_EQ(choose_display_scale(nullptr, 288, Size{3840, 2160}, ROOM), 3);
    EXPECT_EQ(choose_display_scale(nullptr, 480, Size{3840, 2160}, ROOM), 3) << "at most 3";
    EXPECT_EQ(choose_display_scale(nullptr, 192, Size{1280, 800}, ROOM), 1) << "a doubled window would not fit";
    // An empty KAVRO_SCALE acts as unset, so density 192 decides the scale.
    EXPECT_EQ(choose_display_scale("", 192, Size{2560, 1600}, ROOM), 2);
}

TEST(DisplayScale, KavroScaleOverridesAndNonsenseFallsBackWithOneLine) {
    EXPECT_EQ(choose_display_scale("2", 96, Size{1280, 1120}, ROOM), 2) << "asked for, on a screen of low density";
    EXPECT_EQ(choose_display_scale("1", 288, Size{3840, 2160}, ROOM), 1);
    // Out-of-range digits, letters, two digits, a sign and a trailing suffix are all refused. Each
    // falls back to the density's scale of 1 and prints a line that names the bad value.
    for (const char* bad : {"0", "4", "7", "abc", "22", "-1", "2x"}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(choose_display_scale(bad, 96, Size{1920, 1080}, ROOM), 1) << bad;
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(std::string("KAVRO_SCALE=") + bad + " is not 1, 2 or 3"), std::string::npos) << said;
    }
}

TEST(DisplayScale, AForcedScaleIsCappedToWhatTheScreenHoldsWithOneLine) {
    testing::internal::CaptureStderr();
    // A forced 3 on a 1280 x 1024 screen drops past 2 all the way to 1. On 1920 x 1200 it drops
    // only to 2, and the forced 2 on 1280 x 1120 fits and stays.
    EXPECT_EQ(choose_display_scale("3", 96, Size{1280, 1024}, ROOM), 1);
    EXPECT_EQ(choose_display_scale("3", 96, Size{1920, 1200}, ROOM), 2);
    EXPECT_EQ(choose_display_scale("2", 96, Size{1280, 1120}, ROOM), 2);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("kavro: KAVRO_SCALE=3 would not fit the 1280 x 1024 screen; the scale is 1\n"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("the 1920 x 1200 screen; the scale is 2"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << "nothing said where the scale fits";
}

}  // namespace
