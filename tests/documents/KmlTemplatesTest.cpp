// Each fragment's fixed bytes, counted as the document's description counts them: a check on
// the templates' letters that a golden document written by the same hand could not give.

#include <gtest/gtest.h>

#include <string_view>

#include "convert/documents/KmlTemplates.h"

namespace {

std::size_t FixedBytes(std::string_view tmpl) {
    std::size_t placeholders = 0;
    for (std::size_t i = 0; (i = tmpl.find('%', i)) != std::string_view::npos; ++i) {
        placeholders += tmpl.substr(i).starts_with("%.11f") ? 5 : 2;
    }
    return tmpl.size() - placeholders;
}

TEST(KmlTemplatesTest, FixedBytesOfEveryFragment) {
    EXPECT_EQ(FixedBytes(convert::kHeader), 213u);
    EXPECT_EQ(FixedBytes(convert::kStyles), 381u);
    EXPECT_EQ(FixedBytes(convert::kFolderOpen), 61u);
    EXPECT_EQ(FixedBytes(convert::kPointPlacemark), 273u);
    EXPECT_EQ(FixedBytes(convert::kPathPlacemarkOpen), 108u);
    EXPECT_EQ(FixedBytes(convert::kLookAt), 150u);
    EXPECT_EQ(FixedBytes(convert::kLineStringOpen), 144u);
    EXPECT_EQ(FixedBytes(convert::kCoordinate), 9u);
    EXPECT_EQ(FixedBytes(convert::kLineStringClose), 42u);
    EXPECT_EQ(FixedBytes(convert::kPlacemarkClose), 18u);
    EXPECT_EQ(FixedBytes(convert::kDocumentClose), 35u);
}

}  // namespace
