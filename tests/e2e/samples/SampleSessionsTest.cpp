// The accessory and tile-change sample sessions, run as vardel-host runs
// them: what they leave on the first rooftile object and its top ridge.
#include "Session.hpp"
#include "SessionRunner.hpp"
#include "Standin.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

session::SessionResult RunSample(const std::string& name) {
    session::RunOptions options;
    options.addOnBuild = std::string(VARDEL_BINARY_DIR) + "/addon/Vardel_22_x64_int.so";
    options.samplesFolder = std::string(VARDEL_SOURCE_DIR) + "/samples";
    return session::RunSession(
        session::LoadSessionFile(std::string(VARDEL_SOURCE_DIR) + "/samples/" + name + ".session.json"),
        options);
}

const host::Parameter& Param(const host::Project& project, const std::string& id, const std::string& name) {
    const host::ElementRecord* record = project.FindBySessionId(id);
    if (record == nullptr) throw std::runtime_error("no element " + id);
    for (const host::Parameter& param : record->params)
        if (param.name == name) return param;
    throw std::runtime_error(id + " has no parameter " + name);
}

std::vector<std::u16string> Codes(const host::Project& project) {
    return Param(project, "object-2", "cod_acc").texts;
}

// Accessory row values: kind, startX, startY, endX, endY, tile step.
std::vector<double> Row(const host::Project& project, size_t row) {
    const host::Parameter& acces = Param(project, "object-2", "acces");
    return std::vector<double>(acces.reals.begin() + static_cast<long>(row * 6),
                               acces.reals.begin() + static_cast<long>(row * 6 + 6));
}

TEST(SampleSessionsTest, AnIndividualAccessoryLiesWhereTheUserClicked) {
    const session::SessionResult result = RunSample("accessory-individual");
    EXPECT_TRUE(result.report.empty());
    EXPECT_EQ(Param(result.project, "object-2", "num_acc").real, 1.0);
    EXPECT_EQ(Codes(result.project), std::vector<std::u16string>{u"szell"});
    const std::vector<double> row = Row(result.project, 0);
    EXPECT_EQ(row[0], 1.0);
    EXPECT_EQ(row[3], 0.0);
    EXPECT_EQ(row[4], 0.0);
    EXPECT_EQ(row[5], 0.0);
}

// Three hooks two tiles apart: the row ends 3 x 2 x 0.18 (the tile width in
// single precision) from its start, along the object's x axis.
TEST(SampleSessionsTest, ARowByCountEndsItsPiecesTimesItsStepFurther) {
    const std::vector<double> row = Row(RunSample("accessory-row-by-count").project, 0);
    EXPECT_EQ(row[0], 2.0);
    EXPECT_NEAR(row[3] - row[1], 3 * 2 * 0.18, 1e-6);
    EXPECT_EQ(row[4], row[2]);
    EXPECT_EQ(row[5], 2.0);
}

TEST(SampleSessionsTest, ARowByTwoPointsRunsToTheEndPointsProjection) {
    const session::SessionResult result = RunSample("accessory-row-by-two-points");
    EXPECT_EQ(Codes(result.project), std::vector<std::u16string>{u"hofsor"});
    const std::vector<double> row = Row(result.project, 0);
    EXPECT_EQ(row[0], 2.0);
    EXPECT_GT(row[3], row[1]);
    ASSERT_EQ(result.pointInputs.size(), 2u);
    EXPECT_EQ(result.pointInputs[1].prompt, "Click the Accessory placement endpoint!");
}

TEST(SampleSessionsTest, UntickingOneOfThreeAccessoriesKeepsTheOtherTwoInOrder) {
    const session::SessionResult result = RunSample("accessory-delete-one-of-three");
    EXPECT_EQ(Param(result.project, "object-2", "num_acc").real, 2.0);
    EXPECT_EQ(Codes(result.project), (std::vector<std::u16string>{u"szell", u"szell"}));
    EXPECT_EQ(Row(result.project, 0)[1], 2.0);
    EXPECT_EQ(Row(result.project, 1)[1], 6.0);
}

// The second tile type with its second colour; the ridge takes the tile
// type, and the selected rooftile object loses its accessories with it.
TEST(SampleSessionsTest, ASelectedRooftileAndTopRidgeTakeTheChosenTileType) {
    const session::SessionResult result = RunSample("change-tile-type");
    const host::Project& project = result.project;
    EXPECT_EQ(Param(project, "object-2", "fam").text, u"hduna");
    EXPECT_EQ(Param(project, "object-2", "color").text, u"onsz");
    EXPECT_EQ(Param(project, "object-3", "fam").text, u"hduna");
    EXPECT_EQ(Param(project, "object-2", "num_acc").real, 0.0);
    EXPECT_NEAR(Param(project, "object-2", "tile_x").real, 0.3, 1e-6);
    // The other rooftile objects were not selected.
    EXPECT_EQ(Param(project, "object-4", "fam").text, u"hrex");
}

} // namespace
