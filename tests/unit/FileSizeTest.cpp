/*
 * Checks the decimal size texts with a table of byte counts, run as one named test per row.
 */
#include "Utilities/FileSize.h"

#include <gtest/gtest.h>

namespace {

struct SizeCase {
    const char* name;
    qint64 bytes;
    const char* text;
};

class FileSizeText : public testing::TestWithParam<SizeCase> {};

TEST_P(FileSizeText, ReadsAsExpected)
{
    EXPECT_EQ(formatFileSize(GetParam().bytes), QString::fromUtf8(GetParam().text));
}

// Rounding can carry into the next unit: 999'950'000 bytes is 999.95 MB, which would round to
// 1000.0 and so reads 1 GB.
const SizeCase kCases[] = {
    {"Nothing", 0, "Zero KB"},
    {"OneByteIsOneKB", 1, "1 KB"},
    {"BelowHalfKBStaysOne", 1'499, "1 KB"},
    {"HalfRoundsUp", 1'500, "2 KB"},
    {"LargestKB", 999'499, "999 KB"},
    {"RoundsUpToNextUnit", 999'500, "1 MB"},
    {"WholeMBHasNoDecimal", 1'000'000, "1 MB"},
    {"OneDecimalMB", 1'234'567, "1.2 MB"},
    {"DecimalHalfAwayFromZero", 1'150'000, "1.2 MB"},
    {"MBRoundsUpToGB", 999'950'000, "1 GB"},
    {"LargestMB", 999'949'999, "999.9 MB"},
    {"TwoDecimalGB", 3'456'789'012, "3.46 GB"},
    {"TrailingZeroDropped", 2'500'000'000, "2.5 GB"},
    {"NeverTB", 5'000'000'000'000, "5000 GB"},
};

// Row names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Table, FileSizeText, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

} // namespace
