// The sample projects show each status; their description names what they show.
#include "RoofModelFixture.hpp"

#include "ProjectFile.hpp"

#include <map>

namespace {

using roofmodel_test::RoofModelTest;

// Runs the sample projects through selection, reading and classification, and compares how often
// each edge status occurs.
class SamplesTest : public RoofModelTest {
protected:
    // Counts one entry per vertex, so the gable's numbers add up to 10. A status that doesn't
    // occur has no key, and comparing whole maps therefore also catches statuses that weren't
    // expected.
    std::map<UInt16, int> StatusCounts() const {
        std::map<UInt16, int> counts;
        for (UInt32 p = 0; p < roofPlaneCount; ++p)
            for (UInt16 status : Statuses(p))
                ++counts[status];
        return counts;
    }
};

TEST_F(SamplesTest, EverySampleShowsItsStatuses) {
    struct Case {
        const char* file;
        std::map<UInt16, int> statuses;
    };
    const Case cases[] = {
        {"gable", {{11, 2}, {21, 4}, {31, 2}, {65535, 2}}},
        {"hipped", {{11, 4}, {31, 2}, {41, 8}, {65535, 4}}},
        {"l-shaped", {{11, 4}, {21, 4}, {31, 4}, {41, 2}, {42, 2}, {65535, 4}}},
        {"shed-against-wall", {{11, 1}, {21, 2}, {132, 1}, {65535, 1}}},
        {"skylight", {{11, 1}, {12, 1}, {21, 2}, {51, 1}, {52, 1}, {53, 2}, {65535, 2}}},
        {"chimney", {{11, 1}, {12, 1}, {21, 2}, {231, 1}, {232, 1}, {241, 2}, {65535, 2}}},
        {"long-edge-wall", {{11, 2}, {12, 1}, {21, 2}, {131, 1}, {141, 1}, {65535, 1}}},
        {"two-roofs", {{11, 2}, {12, 2}, {21, 4}, {31, 2}, {65535, 2}}},
        {"pitch-break", {{11, 2}, {21, 8}, {31, 2}, {32, 4}, {65535, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = std::string(VARDEL_SOURCE_DIR) + "/samples/" + c.file + ".project.json";
        Host().SetProject(host::LoadProjectFile(path));
        Host().reportWindow().clear();
        StartAddOn();
        // With no ids given, the sample's roofs, walls and fills are all selected.
        Select();
        // EXPECT rather than ASSERT lets a failing sample still reach StopAddOn, so the next one
        // starts with the add-on stopped.
        EXPECT_TRUE(ReadAndClassify());
        EXPECT_EQ(StatusCounts(), c.statuses);
        EXPECT_EQ(roofGroupCount, 1u);
        EXPECT_EQ(ReportTexts(), std::vector<std::string>{});
        StopAddOn();
        ExpectNothingLeaked();
    }
}

} // namespace
