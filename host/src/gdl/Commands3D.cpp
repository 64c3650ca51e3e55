// The 3D script's commands: material, lines, planes and polygons, circles
// and arcs as chords, texts, hotspots and the 3D transformations.
#include "Commands.hpp"

#include <cmath>

namespace gdl {

namespace {

// Maps a local point through the current 3D transformation. AddLine does this itself and must be
// given local points, or they would be transformed twice.
Point3 At(Interpreter& in, double x, double y, double z) {
    return in.transform3.Current().Apply({x, y, z});
}

void Material(Interpreter& in, const Instruction& ins) {
    CheckArgCount(in, ins, 1, 1);
    const Scalar value = in.EvalScalar(ArgExpr(in, ins, 0));
    // Materials by name are not in the stand-in's attributes: they count as 0.
    in.material = value.isText ? 0 : ArgInt(in, ins, 0, -1, 32767);
}

void Ignore(Interpreter&, const Instruction&) {}

// Takes local end points and stores them transformed, with the current pen. LIN_ and the chords of
// circles and arcs both end here; without a model it does nothing.
void AddLine(Interpreter& in, Point3 from, Point3 to) {
    if (!in.out.model) return;
    in.out.model->lines.push_back(
        Line3{in.transform3.Current().Apply(from), in.transform3.Current().Apply(to), in.pen});
}

void Lin(Interpreter& in, const Instruction& ins) {
    const auto v = ArgNumbers(in, ins, 6, 6);
    AddLine(in, {v[0], v[1], v[2]}, {v[3], v[4], v[5]});
}

// PLANE (x, y, z), PLANE_ (x, y, z, s), POLY (x, y), POLY_ (x, y, s).
void Polygon(Interpreter& in, const Instruction& ins, bool withZ, bool withStatus) {
    // Without arguments there is no vertex count to read, so this call reports the missing list
    // first.
    if (ins.args.empty()) CheckArgCount(in, ins, 1, SIZE_MAX);
    const int n = ArgInt(in, ins, 0, 1, 100000);
    // The vertex count fixes the whole length: PLANE with 4 vertices takes 1 + 4 * 3 = 13
    // arguments, POLY_ with 4 also 1 + 4 * 3 = 13, and PLANE_ 1 + 4 * 4 = 17.
    const size_t stride = (withZ ? 3 : 2) + (withStatus ? 1 : 0);
    CheckArgCount(in, ins, 1 + n * stride, 1 + n * stride);
    Polygon3 polygon;
    polygon.pen = in.pen;
    polygon.material = in.material;
    // Stores a copy and clears only the points and edge flags, so pen and material carry over to
    // the next contour. Each contour becomes a polygon of its own in the model.
    auto close = [&] {
        if (!polygon.points.empty() && in.out.model) in.out.model->polygons.push_back(polygon);
        polygon.points.clear();
        polygon.edgeVisible.clear();
    };
    for (int i = 0; i < n; ++i) {
        const size_t at = 1 + static_cast<size_t>(i) * stride;
        const double x = ArgNumber(in, ins, at), y = ArgNumber(in, ins, at + 1);
        // The forms without z lie in the local plane z = 0, which the transformation may then tilt
        // or lift.
        const double z = withZ ? ArgNumber(in, ins, at + 2) : 0.0;
        // The status is the last value of each vertex, at offset 3 for PLANE_ and 2 for POLY_.
        // Without one the vertex counts as plain, with a visible edge.
        const int status = withStatus ? ArgInt(in, ins, at + stride - 1, -1, 1 << 20) : 1;
        const Point3 p = At(in, x, y, z);
        if (status == -1) { // the end of a contour, at a repeat of its first vertex
            close();
            continue;
        }
        polygon.points.push_back(p);
        polygon.edgeVisible.push_back(!withStatus || (status & 1) != 0);
    }
    // Ends the last contour when no status -1 has done so. If one has, the points are empty and
    // nothing is added.
    close();
}

void Plane(Interpreter& in, const Instruction& ins) {
    Polygon(in, ins, true, false);
}
void PlaneStatus(Interpreter& in, const Instruction& ins) {
    Polygon(in, ins, true, true);
}
void Poly(Interpreter& in, const Instruction& ins) {
    Polygon(in, ins, false, false);
}
void PolyStatus(Interpreter& in, const Instruction& ins) {
    Polygon(in, ins, false, true);
}

// CIRCLE r and ARC r, from, to in the local x-y plane, as 36 chords a full turn.
void Chords(Interpreter& in, double r, double from, double to) {
    if (r < 0) in.Fail("the radius must not be negative: " + NumberText(r));
    const double sweep = to - from;
    // One chord for every 10 degrees begun, and at least two: 90 degrees gives 9 chords, 95 gives
    // 10.
    const int n = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / 10.0)));
    for (int i = 0; i < n; ++i) {
        // Both angles are worked out from the start of the arc, not added up step by step, so
        // rounding does not build up and each chord begins exactly where the previous one ended.
        const double a = (from + sweep * i / n) * M_PI / 180.0,
                     b = (from + sweep * (i + 1) / n) * M_PI / 180.0;
        AddLine(in, {r * std::cos(a), r * std::sin(a), 0}, {r * std::cos(b), r * std::sin(b), 0});
    }
}

void Circle(Interpreter& in, const Instruction& ins) {
    const auto v = ArgNumbers(in, ins, 1, 1);
    Chords(in, v[0], 0.0, 360.0);
}

void Arc(Interpreter& in, const Instruction& ins) {
    const auto v = ArgNumbers(in, ins, 3, 3);
    double to = v[2];
    // Raises the end until it is not below the start, so the arc runs in the positive direction:
    // from 350 to 10 becomes 350 to 370, a sweep of 20 degrees in 2 chords.
    while (to < v[1])
        to += 360.0;
    Chords(in, v[0], v[1], to);
}

// Scales v to length 1, so (3, 4, 0) becomes (0.6, 0.8, 0). A zero vector, as left by scaling an
// axis by 0, is returned unchanged to avoid dividing by zero.
Point3 Unit(Point3 v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0 ? Point3{v.x / length, v.y / length, v.z / length} : v;
}

void Text(Interpreter& in, const Instruction& ins) {
    CheckArgCount(in, ins, 3, 3);
    // The first two arguments must be numbers but do not influence the stored text.
    ArgNumber(in, ins, 0);
    ArgNumber(in, ins, 1);
    const std::string text = ArgText(in, ins, 2);
    if (!in.out.model) return;
    const Affine3& t = in.transform3.Current();
    Text3 out;
    out.at = t.Apply({0, 0, 0});
    // The axes are transformed as vectors, without the translation, and brought to length 1: they
    // carry the direction of the text, while the scale of the transformation is dropped.
    out.xAxis = Unit(t.ApplyVector({1, 0, 0}));
    out.yAxis = Unit(t.ApplyVector({0, 1, 0}));
    out.text = text;
    out.style = in.style;
    out.pen = in.pen;
    out.material = in.material;
    in.out.model->texts.push_back(std::move(out));
}

void Hotspot(Interpreter& in, const Instruction& ins) {
    CheckArgCount(in, ins, 3, 7);
    Hotspot3 hotspot;
    hotspot.at = At(in, ArgNumber(in, ins, 0), ArgNumber(in, ins, 1), ArgNumber(in, ins, 2));
    if (ins.args.size() >= 4) hotspot.id = ArgInt(in, ins, 3, -2'000'000'000, 2'000'000'000);
    // As with HOTSPOT2, a parameter may not come without its flags: four arguments end with the
    // id, six add parameter and flags.
    if (ins.args.size() == 5) in.Fail("HOTSPOT: the edited parameter needs its flags");
    if (ins.args.size() >= 6) {
        const auto ref = in.ReferenceOf(ArgExpr(in, ins, 4));
        if (!ref) in.Fail("HOTSPOT: argument 5 must be a parameter");
        const int flags = ArgInt(in, ins, 5, 0, 1 << 20);
        hotspot.parameter = ref->name;
        hotspot.row = ref->row;
        hotspot.column = ref->column;
        hotspot.role = RoleOf(flags);
        hotspot.hidden = (flags & 128) != 0;
    }
    // Only checked to be an expression; it is not evaluated.
    if (ins.args.size() == 7) ArgExpr(in, ins, 6);
    // The arguments have been checked by now, so mistakes in them are reported even when no model
    // is built.
    if (in.out.model) in.out.model->hotspots.push_back(std::move(hotspot));
}

void Add(Interpreter& in, const Instruction& ins) {
    const auto v = ArgNumbers(in, ins, 3, 3);
    in.transform3.Push(Affine3::Move(v[0], v[1], v[2]));
}

// Axis is 0, 1 or 2 for x, y or z. Being a template argument, it gives every axis a plain function
// that fits the command table.
template <int Axis> void AddAxis(Interpreter& in, const Instruction& ins) {
    const auto v = ArgNumbers(in, ins, 1, 1);
    in.transform3.Push(Affine3::Move(Axis == 0 ? v[0] : 0, Axis == 1 ? v[0] : 0, Axis == 2 ? v[0] : 0));
}

template <int Axis> void RotAxis(Interpreter& in, const Instruction& ins) {
    const auto v = ArgNumbers(in, ins, 1, 1);
    in.transform3.Push(Affine3::Rotate(Axis, v[0]));
}

void Mul(Interpreter& in, const Instruction& ins) {
    const auto v = ArgNumbers(in, ins, 3, 3);
    in.transform3.Push(Affine3::Scale(v[0], v[1], v[2]));
}

// The other two axes keep the factor 1, since 0 would flatten the model: MULY 2 scales by (1, 2,
// 1).
template <int Axis> void MulAxis(Interpreter& in, const Instruction& ins) {
    const auto v = ArgNumbers(in, ins, 1, 1);
    in.transform3.Push(Affine3::Scale(Axis == 0 ? v[0] : 1, Axis == 1 ? v[0] : 1, Axis == 2 ? v[0] : 1));
}

} // namespace

// Commands bound to Ignore are known names without effect, so scripts that set them still run and
// their arguments are not examined.
const std::vector<CommandEntry>& Commands3D() {
    static const std::vector<CommandEntry> table{
        {"MATERIAL", Material},  {"MODEL", Ignore},    {"RESOL", Ignore},
        {"TOLER", Ignore},       {"RADIUS", Ignore},   {"LINE_PROPERTY", Ignore},
        {"SHADOW", Ignore},      {"LIN_", Lin},        {"PLANE", Plane},
        {"PLANE_", PlaneStatus}, {"POLY", Poly},       {"POLY_", PolyStatus},
        {"CIRCLE", Circle},      {"ARC", Arc},         {"TEXT", Text},
        {"HOTSPOT", Hotspot},    {"ADD", Add},         {"ADDX", AddAxis<0>},
        {"ADDY", AddAxis<1>},    {"ADDZ", AddAxis<2>}, {"ROTX", RotAxis<0>},
        {"ROTY", RotAxis<1>},    {"ROTZ", RotAxis<2>}, {"MUL", Mul},
        {"MULX", MulAxis<0>},    {"MULY", MulAxis<1>}, {"MULZ", MulAxis<2>},
    };
    return table;
}

} // namespace gdl
