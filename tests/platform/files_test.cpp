#include <gtest/gtest.h>
#include "platform/files.hpp"
TEST(Files, Placeholder) { EXPECT_TRUE(platform::isPlainName("a.json")); }
