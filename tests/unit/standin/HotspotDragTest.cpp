// Where a dragged hotspot's parameter lands: the moving point's distance
// from its base along the direction from its reference point, measured in
// plan after the object's mirroring, rotation and position.
#include "HotspotDrag.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kQuarterTurn = 1.5707963267948966;

gdl::Hotspot2 Hotspot(double x, double y, int id, gdl::HotspotRole role, const char* parameter, int row) {
    gdl::Hotspot2 hotspot;
    hotspot.at = gdl::Point2{x, y};
    hotspot.id = id;
    hotspot.role = role;
    hotspot.parameter = parameter;
    hotspot.row = row;
    return hotspot;
}

// One length along x in the object's frame: base (1, 1), reference (0, 1), moving (1.5, 1).
gdl::Drawing2D Slider() {
    gdl::Drawing2D drawing;
    drawing.hotspots = {Hotspot(0, 0, 1, gdl::HotspotRole::Plain, "", 0),
                        Hotspot(1, 1, 10, gdl::HotspotRole::Base, "len", 2),
                        Hotspot(0, 1, 11, gdl::HotspotRole::Reference, "len", 2),
                        Hotspot(1.5, 1, 12, gdl::HotspotRole::Moving, "len", 2)};
    return drawing;
}

TEST(HotspotDragTest, TheDistanceIsTakenAlongTheReferenceDirectionInPlan) {
    const struct {
        const char* name;
        double angle;
        bool mirrored;
        gdl::Point2 target; // in plan; the object stands at (10, 20)
        double value;
    } cases[] = {
        {"placed", 0.0, false, {13.0, 25.0}, 2.0}, // across the slider counts nothing
        {"turned", kQuarterTurn, false, {9.0, 23.0}, 2.0},
        {"mirrored", 0.0, true, {7.0, 21.0}, 2.0},
        {"behind the base", 0.0, false, {10.5, 21.0}, -0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        API_ObjectType object{};
        object.pos = API_Coord{10.0, 20.0};
        object.angle = c.angle;
        object.reflected = c.mirrored;
        const std::vector<host::EditableHotspot> editable = host::EditableHotspots(Slider(), object);
        ASSERT_EQ(editable.size(), 1u);
        const host::EditableHotspot* slider = host::FindEditable(editable, "len", 2);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(host::FindEditableById(editable, 12), slider);
        EXPECT_NEAR(host::DraggedValue(*slider, host::DragTarget{std::nullopt, c.target}), c.value, 1e-12);
        EXPECT_EQ(host::DraggedValue(*slider, host::DragTarget{0.25, std::nullopt}), 0.25);
    }
}

// A moving hotspot without its base or reference edits nothing, and one
// pairs only with the points of its own parameter entry.
TEST(HotspotDragTest, AMovingHotspotNeedsTheBaseAndReferenceOfItsOwnEntry) {
    gdl::Drawing2D drawing;
    drawing.hotspots = {Hotspot(0, 0, 1, gdl::HotspotRole::Base, "len", 1),
                        Hotspot(-1, 0, 2, gdl::HotspotRole::Reference, "len", 2),
                        Hotspot(1, 0, 3, gdl::HotspotRole::Moving, "len", 1),
                        Hotspot(1, 0, 4, gdl::HotspotRole::Moving, "other", 0)};
    EXPECT_TRUE(host::EditableHotspots(drawing, API_ObjectType{}).empty());
}

} // namespace
