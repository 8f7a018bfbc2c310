/*
 * Pins down how a Value behaves when it is read as the wrong type, indexed where nothing exists,
 * or built up in place. Reads never fail: accessors answer the caller's default and lookups answer
 * null, so calls can be chained unchecked. Writes turn a null into a container but leave a number
 * as it was.
 */
#include "engine/files/Value.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using engine::Value;

TEST(Value, AccessorsConvertNumbersAndOtherwiseAnswerTheDefault) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The defaults 99, 0.5 and "d" differ from what the rows' values convert to, so seeing one in
    // a row means the accessor fell back. For example, 5000000000 must come out of asInt32 as
    // INT32_MAX, not wrapped to 705032704.
    struct Case {
        const char* what;
        Value v;
        bool asBool;     // default true
        int64_t asInt;   // default 99
        int32_t asInt32; // default 99
        double asReal;   // default 0.5
        const char* asString;
    } cases[] = {
        {"null", Value(), true, 99, 99, 0.5, "d"},
        {"false", Value(false), false, 99, 99, 0.5, "d"},
        {"zero", Value(0), false, 0, 0, 0.0, "d"},
        {"negative real truncates toward zero", Value(-3.9), true, -3, -3, -3.9, "d"},
        {"NaN is not a number to integers", Value(nan), true, 99, 99, nan, "d"},
        {"huge real clamps", Value(1e300), true, INT64_MAX, INT32_MAX, 1e300, "d"},
        {"tiny real clamps", Value(-1e300), true, INT64_MIN, INT32_MIN, -1e300, "d"},
        {"wide integer clamps to 32 bits", Value(int64_t{5000000000}), true, 5000000000, INT32_MAX,
         5e9, "d"},
        {"numeric string stays a string", Value("12"), true, 99, 99, 0.5, "12"},
        {"array", Value::array(), true, 99, 99, 0.5, "d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.v.asBool(true), c.asBool);
        EXPECT_EQ(c.v.asInt(99), c.asInt);
        EXPECT_EQ(c.v.asInt32(99), c.asInt32);
        // NaN compares unequal even to itself, so EXPECT_EQ could not confirm it.
        if (std::isnan(c.asReal))
            EXPECT_TRUE(std::isnan(c.v.asReal(0.5)));
        else
            EXPECT_EQ(c.v.asReal(0.5), c.asReal);
        EXPECT_EQ(c.v.asString("d"), c.asString);
    }
}

TEST(Value, MissingEntriesReadAsNullAtAnyDepth) {
    Value entry = Value::dictionary();
    entry.set("name", "kuri");
    Value list = Value::array();
    list.push(entry);

    EXPECT_EQ(list[0]["name"].asString(), "kuri");
    EXPECT_TRUE(list[1]["name"].isNull());
    // The missing key gives null, and indexing that null by number and then by key gives null
    // again.
    EXPECT_TRUE(list[0]["nope"][3]["x"].isNull());
    EXPECT_TRUE(list["name"].isNull()) << "a key into an array";
    EXPECT_TRUE(entry[0].isNull()) << "an index into a dictionary";
    EXPECT_EQ(list[7]["name"].asString(), "");
    EXPECT_TRUE(Value(3).asArray().empty());
    EXPECT_FALSE(list.contains("name"));
    EXPECT_TRUE(entry.contains("name"));
}

TEST(Value, BuildingOnlyChangesContainers) {
    Value number(5);
    number.push(1);
    number.set("k", 2);
    EXPECT_TRUE(number == Value(5));

    Value grows;
    // The first push decides the type: a null value becomes an array.
    grows.push(1);
    EXPECT_TRUE(grows.isArray());
    Value keyed;
    keyed.set("k", 1);
    // Setting an existing key replaces its value, so the size stays 1 and the later 2 is read
    // back.
    keyed.set("k", 2);
    EXPECT_EQ(keyed.size(), 1u);
    EXPECT_EQ(keyed["k"].asInt(), 2);
}
