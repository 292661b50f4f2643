#include <cmath>
#include <ctime>

#include "BuiltinTest.h"

namespace {

class DateTest : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        Call("date_set_timezone", {Held(1)});
    }
    void TearDown() override {
        Call("date_set_timezone", {Held(0)});
        BuiltinTest::TearDown();
    }
};

struct DateRow {
    int y, mo, d, h, mi, s;
    double value;  // from Python's datetime in UTC
    int weekday;   // Sunday 0
    int dayOfYear;
};

const DateRow ROWS[] = {
    {1970, 1, 1, 0, 0, 0, 25569.000005787038, 4, 1},   {1999, 12, 31, 23, 59, 59, 36525.999994212965, 5, 365},
    {2000, 2, 29, 12, 30, 15, 36585.521012731479, 2, 60}, {2024, 3, 10, 8, 5, 0, 45361.336811342597, 0, 70},
    {2038, 1, 19, 3, 14, 8, 50424.134820601852, 2, 19},  {2100, 12, 31, 0, 0, 1, 73415.000017361104, 5, 365},
    {1985, 7, 4, 17, 45, 30, 31232.739936342594, 4, 185},
};

TEST_F(DateTest, TableAgainstPythonAndTheCLibrary) {
    for (const DateRow& r : ROWS) {
        const double v = Real("date_create_datetime",
                              {Held(r.y), Held(r.mo), Held(r.d), Held(r.h), Held(r.mi), Held(r.s)});
        EXPECT_DOUBLE_EQ(v, r.value) << r.y;
        std::tm tm{};
        tm.tm_year = r.y - 1900;
        tm.tm_mon = r.mo - 1;
        tm.tm_mday = r.d;
        tm.tm_hour = r.h;
        tm.tm_min = r.mi;
        tm.tm_sec = r.s;
        EXPECT_DOUBLE_EQ(v, (static_cast<double>(timegm(&tm)) + 0.5) / 86400 + 25569);
        Held hv(v);
        EXPECT_EQ(Real("date_get_year", {hv}), r.y);
        EXPECT_EQ(Real("date_get_month", {hv}), r.mo);
        EXPECT_EQ(Real("date_get_day", {hv}), r.d);
        EXPECT_EQ(Real("date_get_hour", {hv}), r.h);
        EXPECT_EQ(Real("date_get_minute", {hv}), r.mi);
        EXPECT_EQ(Real("date_get_second", {hv}), r.s);
        EXPECT_EQ(Real("date_get_weekday", {hv}), r.weekday);
        EXPECT_EQ(Real("date_get_day_of_year", {hv}), r.dayOfYear);
        EXPECT_EQ(Real("date_get_week", {hv}), r.dayOfYear / 7);
        EXPECT_EQ(Real("date_get_second_of_year", {hv}), (r.dayOfYear - 1) * 86400.0 + r.h * 3600 + r.mi * 60 + r.s);
    }
}

TEST_F(DateTest, EdgeCases) {
    EXPECT_EQ(Real("date_get_second", {Held(25569.00004)}), 0);
    EXPECT_EQ(Real("date_get_year", {Held(25569.00009)}), 1970);
    EXPECT_EQ(Real("date_get_hour_of_year",
                   {Call("date_create_datetime", {Held(2023), Held(1), Held(1), Held(5), Held(0), Held(0)})}),
              5);
    Held jan31 = Call("date_create_date", {Held(2023), Held(1), Held(31)});
    Held next = Call("date_inc_month", {jan31, Held(1)});
    EXPECT_EQ(Real("date_get_month", {next}), 3);
    EXPECT_EQ(Real("date_get_day", {next}), 3);
    Held leap = Call("date_inc_month", {Call("date_create_date", {Held(2024), Held(1), Held(31)}), Held(1)});
    EXPECT_EQ(Real("date_get_day", {leap}), 2);
    EXPECT_EQ(Real("date_valid_date", {Held(2000), Held(2), Held(29)}), 1);
    EXPECT_EQ(Real("date_valid_date", {Held(1900), Held(2), Held(29)}), 0);
    EXPECT_EQ(Real("date_valid_date", {Held(-5), Held(1), Held(1)}), 0);
    EXPECT_EQ(Real("date_valid_time", {Held(24), Held(0), Held(0)}), 0);
    EXPECT_EQ(Real("date_valid_time", {Held(-1), Held(0), Held(0)}), 0);
    EXPECT_EQ(Real("date_day_span", {Held(10.25), Held(3)}), Real("date_day_span", {Held(3), Held(10.25)}));
    EXPECT_DOUBLE_EQ(Real("date_hour_span", {Held(1), Held(2.5)}), 36);
    EXPECT_EQ(Real("date_compare_date", {Held(3.9), Held(3.1)}), 0);
    EXPECT_EQ(Real("date_compare_time", {Held(3.9), Held(1.1)}), 1);
    EXPECT_EQ(Real("date_days_in_month", {Call("date_create_date", {Held(2024), Held(2), Held(3)})}), 29);
    EXPECT_EQ(Real("date_days_in_year", {Call("date_create_date", {Held(2100), Held(2), Held(3)})}), 365);
    EXPECT_EQ(Real("date_leap_year", {Call("date_create_date", {Held(2000), Held(6), Held(3)})}), 1);
    EXPECT_EQ(Real("date_is_today", {Call("date_current_datetime")}), 1);
    EXPECT_EQ(Real("date_get_timezone"), 1);
    EXPECT_DOUBLE_EQ(Real("date_create_time", {Held(6), Held(0), Held(0)}), 0.25);
    // Values without a moment: -1 or the failure texts, never a crash.
    EXPECT_EQ(Real("date_get_year", {Held(1e300)}), -1);
    EXPECT_EQ(Real("date_inc_day", {Held(1e300), Held(1)}), -1);
    EXPECT_EQ(Call("date_date_string", {Held(-1e300)}).Text(), "invalid time");
    EXPECT_FALSE(Call("date_datetime_string", {Held(30000)}).Text().empty());
    EXPECT_TRUE(errors.Messages().empty());
}

// A time-only value reads back its own time of day.
TEST_F(DateTest, TimeOnlyValuesReadBackTheirTime) {
    const int times[][3] = {{0, 0, 0}, {0, 0, 1}, {5, 0, 0}, {12, 34, 56}, {23, 59, 59}};
    for (const auto& t : times) {
        Held v = Call("date_create_time", {Held(t[0]), Held(t[1]), Held(t[2])});
        EXPECT_EQ(Real("date_date_of", {v}), 0);
        EXPECT_EQ(Real("date_get_hour", {v}), t[0]);
        EXPECT_EQ(Real("date_get_minute", {v}), t[1]);
        EXPECT_EQ(Real("date_get_second", {v}), t[2]);
    }
}

// Fields at the ends of the integer range reach the conversion without
// overflowing on the way.
TEST_F(DateTest, ExtremeFieldsDoNotOverflow) {
    const Held lowest(-2147483648.0), highest(2147483647);
    EXPECT_EQ(Real("date_get_year", {Call("date_create_datetime",
                                          {lowest, Held(1), Held(1), Held(0), Held(0), Held(0)})}),
              1900);
    Call("date_create_date", {lowest, lowest, Held(1)});
    const Held v = Call("date_create_date", {Held(2000), Held(1), Held(1)});
    for (const char* inc : {"date_inc_year", "date_inc_month", "date_inc_week", "date_inc_day", "date_inc_second"}) {
        Call(inc, {v, highest});
        Call(inc, {v, lowest});
    }
    EXPECT_EQ(Real("date_get_year", {Call("date_inc_week", {v, Held(52)})}), 2000);
}

}  // namespace
