// The 2D script's commands: pens and fills, lines, arcs, polygons, texts and
// styles, hotspots, drawing order, the 2D transformations and PROJECT2.
#include "Commands.hpp"

#include <cmath>
#include <optional>

namespace gdl {

namespace {

// Maps a local point through the 2D transformation in force right now, so geometry already stored
// is not moved by a later ADD2, ROT2 or DEL.
Point2 At(Interpreter& in, double x, double y) {
    return in.transform2.Current().Apply({x, y});
}

// The direction of v in degrees, between -180 and 180, its quadrant found from both signs: (0, 1)
// gives 90 and (-1, 0) gives 180. A caller that needs 0 to 360 has to wrap the result itself, as
// AddArc does.
double AngleOf(Point2 v) {
    return std::atan2(v.y, v.x) * 180.0 / M_PI;
}

void Pen(Interpreter& in, const Instruction& ins) {
    CheckArgCount(in, ins, 1, 1);
    in.pen = ArgInt(in, ins, 0, 0, 255);
}

void Fill(Interpreter& in, const Instruction& ins) {
    CheckArgCount(in, ins, 1, 1);
    const Scalar value = in.EvalScalar(ArgExpr(in, ins, 0));
    // Fills by name are not in the stand-in's attributes: they draw as fill 0.
    in.fill = value.isText ? 0 : ArgInt(in, ins, 0, 0, 32767);
}

// Accepts the command without looking at its arguments, so a script that uses it still runs.
void Ignore(Interpreter&, const Instruction&) {}

void DrawIndex(Interpreter& in, const Instruction& ins) {
    CheckArgCount(in, ins, 1, 1);
    in.drawIndex = ArgInt(in, ins, 0, 0, 100);
}

// Stores one segment with the pen and drawing index of this moment. The order number comes from
// the counter that arcs, polygons, texts and hotspots also use, so the script's sequence can be
// recovered although each kind has its own list. Without a drawing nothing is stored and the
// counter stands still.
void AddLine(Interpreter& in, double x1, double y1, double x2, double y2, bool hot) {
    if (!in.out.drawing) return;
    Line2 line;
    line.from = At(in, x1, y1);
    line.to = At(in, x2, y2);
    line.pen = in.pen;
    line.drawIndex = in.drawIndex;
    line.order = ++in.order;
    line.hot = hot;
    in.out.drawing->lines.push_back(line);
}

void Line2Command(Interpreter& in, const Instruction& ins) {
    const auto v = ArgNumbers(in, ins, 4, 4);
    AddLine(in, v[0], v[1], v[2], v[3], false);
}

// The same segment as LINE2 but marked hot. A fifth argument is allowed and must be a number, but
// has no effect on the line.
void HotLine2(Interpreter& in, const Instruction& ins) {
    const auto v = ArgNumbers(in, ins, 4, 5);
    AddLine(in, v[0], v[1], v[2], v[3], true);
}

// Two opposite corners become four separate segments, so a rotated transformation turns the whole
// rectangle. RECT2 0, 0, 2, 1 runs through (0, 0), (2, 0), (2, 1), (0, 1) and back to (0, 0).
void Rect2(Interpreter& in, const Instruction& ins) {
    const auto v = ArgNumbers(in, ins, 4, 4);
    AddLine(in, v[0], v[1], v[2], v[1], false);
    AddLine(in, v[2], v[1], v[2], v[3], false);
    AddLine(in, v[2], v[3], v[0], v[3], false);
    AddLine(in, v[0], v[3], v[0], v[1], false);
}

void AddArc(Interpreter& in, double x, double y, double r, double from, double to, bool circle) {
    // This stands before the drawing check so that a bad radius fails the script even in a run
    // that draws nothing.
    if (r < 0) in.Fail("the radius must not be negative: " + NumberText(r));
    if (!in.out.drawing) return;
    const Affine2& t = in.transform2.Current();
    Arc2 arc;
    arc.center = t.Apply({x, y});
    // The determinant is the factor by which areas grow, so its root is the factor for lengths:
    // scaling by 2 both ways gives determinant 4 and doubles the radius. The absolute value keeps
    // a mirrored transformation, whose determinant is negative, out of the root.
    arc.radius = r * std::sqrt(std::fabs(t.Determinant()));
    // A circle has no ends to turn, so its angle fields keep the defaults of Arc2.
    if (!circle) {
        const double a = from * M_PI / 180.0, b = to * M_PI / 180.0;
        // The ends are turned as direction vectors, without the translation, so rotation, scaling
        // and mirroring all reach the angles.
        double start = AngleOf(t.ApplyVector({std::cos(a), std::sin(a)}));
        double end = AngleOf(t.ApplyVector({std::cos(b), std::sin(b)}));
        // Under MUL2 -1, 1 an arc from 0 to 90 has its ends at 180 and 90; swapped, it runs from
        // 90 to 180, which is the mirrored quarter.
        if (t.Determinant() < 0) std::swap(start, end); // mirrored: the arc runs the other way
        // AngleOf gives at most 180, so the ends are brought to a rising pair here: from 350 to 10
        // arrives as -10 and 10, and leaves as 350 and 370. The small tolerance keeps rounding
        // from adding a turn when both ends are equal.
        if (start < 0) start += 360.0;
        while (end <= start - 1e-9)
            end += 360.0;
        arc.fromDegrees = start;
        arc.toDegrees = end;
    }
    arc.pen = in.pen;
    arc.drawIndex = in.drawIndex;
    arc.order = ++in.order;
    in.out.drawing->arcs.push_back(arc);
}

void Arc2Command(Interpreter& in, const Instruction& ins) {
    const auto v = ArgNumbers(in, ins, 5, 5);
    AddArc(in, v[0], v[1], v[2], v[3], v[4], false);
}

void Circle2(Interpreter& in, const Instruction& ins) {
    const auto v = ArgNumbers(in, ins, 3, 3);
    AddArc(in, v[0], v[1], v[2], 0.0, 360.0, true);
}

// Status 1000 (a point at radius r and angle a around the centre) and 4000
// (an arc of a degrees around the centre, from the last point, or a circle of
// radius r from the angle 0 when the contour has none yet), arcs as chords.
void AddPolarPart(std::vector<Point2>& contour, std::vector<bool>& visible, Point2 centre, double r, double a,
                  bool arc, bool shown) {
    // A single point in polar form: r = 2 and a = 90 around (1, 1) gives (1, 3).
    if (!arc) {
        contour.push_back(
            {centre.x + r * std::cos(a * M_PI / 180.0), centre.y + r * std::sin(a * M_PI / 180.0)});
        visible.push_back(shown);
        return;
    }
    // The given radius counts only for an empty contour. Otherwise both radius and starting angle
    // are measured from the last vertex, so the arc joins it without a gap.
    double start = 0.0, radius = std::fabs(r);
    if (!contour.empty()) {
        const Point2 last = contour.back();
        radius = std::hypot(last.x - centre.x, last.y - centre.y);
        start = std::atan2(last.y - centre.y, last.x - centre.x) * 180.0 / M_PI;
    } else {
        // With no vertex to start from, the point at angle 0 is added first; the loop below adds
        // only the points after the start.
        contour.push_back({centre.x + radius, centre.y});
        visible.push_back(shown);
    }
    // A full turn ends where it began. Its last point is left out below, since the contour closes
    // by itself and would otherwise hold the same vertex twice.
    const bool full = std::fabs(std::fabs(a) - 360.0) < 1e-9;
    // One chord for every 5 degrees begun, and at least two: 90 degrees gives 18 chords, 92 gives
    // 19. A full circle gives 72, of which the loop adds 71 points after the start.
    const int chords = std::max(2, static_cast<int>(std::ceil(std::fabs(a) / 5.0)));
    for (int k = 1; k <= chords - (full ? 1 : 0); ++k) {
        const double angle = (start + a * k / chords) * M_PI / 180.0;
        contour.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
        visible.push_back(shown);
    }
}

// POLY2 (x, y), POLY2_ (x, y, s), POLY2_A (fill pen), POLY2_B (fill and background pen).
void Polygon(Interpreter& in, const Instruction& ins, size_t header, bool withStatus) {
    // Argument 0 holds the vertex count and must be read before the full length can be checked.
    // Since `header` is at least 2, this call fails for a shorter list and the two reads below
    // find their arguments.
    if (ins.args.size() < 2) CheckArgCount(in, ins, header, SIZE_MAX);
    const int n = ArgInt(in, ins, 0, 1, 100000);
    const size_t stride = withStatus ? 3 : 2;
    // The count must match exactly: POLY2_ with 4 vertices takes 2 + 4 * 3 = 14 arguments, POLY2_B
    // with the same vertices 4 + 12 = 16.
    CheckArgCount(in, ins, header + n * stride, header + n * stride);
    const int frameFill = ArgInt(in, ins, 1, 0, 1 << 20);
    Polygon2 polygon;
    polygon.pen = in.pen;
    polygon.fillType = in.fill;
    // Bit 1 asks for the outline and bit 2 for the fill, so 3 draws both. Higher bits are accepted
    // but not looked at.
    polygon.contour = (frameFill & 1) != 0;
    polygon.filled = (frameFill & 2) != 0;
    if (header >= 3) polygon.fillPen = ArgInt(in, ins, 2, -1, 255);
    if (header >= 4) polygon.backgroundPen = ArgInt(in, ins, 3, -1, 255);
    // The header values from the fifth on are evaluated only so that a wrong one fails; they do
    // not reach the polygon.
    for (size_t i = 4; i < header; ++i)
        ArgNumber(in, ins, i);
    // Centres, radii and angles of the polar statuses are local values, so the transformation has
    // to wait until the contour is complete. Transforming each vertex at once would make
    // AddPolarPart measure against points from another coordinate system.
    std::vector<Point2> contour; // in local coordinates until the polygon is done
    std::vector<bool> visible;
    std::optional<Point2> centre; // set by status 900
    // Transforms the finished contour and moves it into the polygon, together with its edge flags,
    // one for each vertex. An empty contour is skipped, so a status -1 on the last vertex does not
    // leave an empty one behind at the final call.
    auto close = [&] {
        if (!contour.empty()) {
            for (Point2& p : contour)
                p = in.transform2.Current().Apply(p);
            polygon.contours.push_back(std::move(contour));
            polygon.edgeVisible.push_back(std::move(visible));
        }
        // A vector that has been moved from has no specified content, so both are cleared before
        // the next contour fills them. The centre is not reset and stays valid for the contours
        // that follow.
        contour.clear();
        visible.clear();
    };
    for (int i = 0; i < n; ++i) {
        const size_t at = header + static_cast<size_t>(i) * stride;
        const Point2 p{ArgNumber(in, ins, at), ArgNumber(in, ins, at + 1)};
        const int status = withStatus ? ArgInt(in, ins, at + 2, -1, 1 << 20) : 1;
        if (status == -1) {
            // A contour ends at a repeat of its first vertex.
            const bool repeat = !contour.empty() && std::fabs(contour.front().x - p.x) < 1e-9 &&
                                std::fabs(contour.front().y - p.y) < 1e-9;
            // The repeat only marks the end and is dropped. A closing vertex that differs from the
            // first is kept, with a visible edge.
            if (!repeat) {
                contour.push_back(p);
                visible.push_back(true);
            }
            close();
            continue;
        }
        // From 800 up the hundreds name the kind and the rest carries the flags: 4001 is kind 4000
        // with bit 1 set, an arc with visible edges. Smaller statuses, such as 15, are plain
        // vertices.
        const int kind = status >= 800 ? status - status % 100 : 0;
        const bool edgeShown = (status & 1) != 0 || !withStatus;
        if (kind == 0) {
            contour.push_back(p);
            visible.push_back(edgeShown);
        } else if (kind == 900) {
            // The centre itself is not a vertex and adds nothing to the contour.
            centre = p;
        } else if (kind == 1000 || kind == 4000) {
            if (!centre)
                in.Fail(ins.name + ": status " + std::to_string(status) + " needs a centre (900) before it");
            // For these statuses the coordinates carry other values: p.x is the radius and p.y the
            // angle in degrees.
            AddPolarPart(contour, visible, *centre, p.x, p.y, kind == 4000, edgeShown);
        } else {
            in.Fail(ins.name + ": status " + std::to_string(status) + " is not drawn here");
        }
    }
    close();
    // This comes only after all arguments have been evaluated, so a faulty list fails in a run
    // without a drawing too.
    if (!in.out.drawing) return;
    polygon.drawIndex = in.drawIndex;
    polygon.order = ++in.order;
    in.out.drawing->polygons.push_back(std::move(polygon));
}

void Poly2(Interpreter& in, const Instruction& ins) {
    Polygon(in, ins, 2, false);
}
void Poly2Status(Interpreter& in, const Instruction& ins) {
    Polygon(in, ins, 2, true);
}
void Poly2A(Interpreter& in, const Instruction& ins) {
    Polygon(in, ins, 3, true);
}
void Poly2B(Interpreter& in, const Instruction& ins) {
    // POLY2_B{2} adds the fill's origin and angle, which the stand-in does not draw.
    if (ins.variant > 2) in.Fail("POLY2_B{" + std::to_string(ins.variant) + "} is not drawn here");
    // The second variant has three more header values before its vertices, hence 7 instead of 4.
    Polygon(in, ins, ins.variant == 2 ? 7 : 4, true);
}

void DefineStyle(Interpreter& in, const Instruction& ins) {
    // DEFINE STYLE name font, size, anchor, face; DEFINE STYLE{2} name font, size, face
    const bool second = ins.variant == 2;
    // The name counts as the first argument although it may stand without a comma, so the first
    // form has five and the second four.
    CheckArgCount(in, ins, second ? 4 : 5, second ? 4 : 5);
    TextStyle style;
    style.name = ArgText(in, ins, 0);
    style.font = ArgText(in, ins, 1);
    style.size = ArgNumber(in, ins, 2);
    if (!std::isfinite(style.size) || style.size < 0)
        in.Fail("DEFINE STYLE: wrong size " + NumberText(style.size));
    // The second form has no anchor and gets 1, which also moves the face from argument 4 to
    // argument 3.
    style.anchor = second ? 1 : ArgInt(in, ins, 3, 1, 9);
    style.styleBits = ArgInt(in, ins, second ? 3 : 4, 0, 65535);
    // Stored under the name in capitals, as STYLE looks it up, so case does not matter. A second
    // definition of the same name replaces the first.
    in.styles[UpperCase(style.name)] = style;
}

void Style(Interpreter& in, const Instruction& ins) {
    CheckArgCount(in, ins, 1, 1);
    const auto found = in.styles.find(UpperCase(ArgText(in, ins, 0)));
    if (found == in.styles.end()) in.Fail("style \"" + ArgText(in, ins, 0) + "\" is not defined");
    // The style is copied: redefining the name later does not change the current style until STYLE
    // is called again.
    in.style = found->second;
}

void Text2Command(Interpreter& in, const Instruction& ins) {
    CheckArgCount(in, ins, 3, 3);
    const double x = ArgNumber(in, ins, 0), y = ArgNumber(in, ins, 1);
    const std::string text = ArgText(in, ins, 2);
    if (!in.out.drawing) return;
    Text2 out;
    out.at = At(in, x, y);
    out.text = text;
    out.style = in.style;
    // The text follows the transformed x axis: after ROT2 30 alone its angle is 30. The style is
    // taken over unscaled.
    out.angleDegrees = AngleOf(in.transform2.Current().ApplyVector({1.0, 0.0}));
    out.pen = in.pen;
    out.drawIndex = in.drawIndex;
    out.order = ++in.order;
    in.out.drawing->texts.push_back(std::move(out));
}

void Hotspot2Command(Interpreter& in, const Instruction& ins) {
    CheckArgCount(in, ins, 2, 6);
    Hotspot2 hotspot;
    hotspot.at = At(in, ArgNumber(in, ins, 0), ArgNumber(in, ins, 1));
    if (ins.args.size() >= 3) hotspot.id = ArgInt(in, ins, 2, -2'000'000'000, 2'000'000'000);
    // Three arguments end with the id and five add a parameter with its flags; four would leave
    // the role of the parameter open.
    if (ins.args.size() == 4) in.Fail("HOTSPOT2: the edited parameter needs its flags");
    if (ins.args.size() >= 5) {
        // The argument has to name a place that can be edited, not just give a value, so it is
        // resolved to a parameter with row and column instead of being evaluated.
        const auto ref = in.ReferenceOf(ArgExpr(in, ins, 3));
        if (!ref) in.Fail("HOTSPOT2: argument 4 must be a parameter");
        const int flags = ArgInt(in, ins, 4, 0, 1 << 20);
        hotspot.parameter = ref->name;
        hotspot.row = ref->row;
        hotspot.column = ref->column;
        hotspot.role = RoleOf(flags);
        hotspot.hidden = (flags & 128) != 0;
    }
    if (ins.args.size() == 6) ArgExpr(in, ins, 5); // displayParam: only shown by the host
    if (!in.out.drawing) return;
    hotspot.order = ++in.order;
    in.out.drawing->hotspots.push_back(std::move(hotspot));
}

void Add2(Interpreter& in, const Instruction& ins) {
    const auto v = ArgNumbers(in, ins, 2, 2);
    in.transform2.Push(Affine2::Move(v[0], v[1]));
}

void Rot2(Interpreter& in, const Instruction& ins) {
    const auto v = ArgNumbers(in, ins, 1, 1);
    in.transform2.Push(Affine2::Rotate(v[0]));
}

void Mul2(Interpreter& in, const Instruction& ins) {
    const auto v = ArgNumbers(in, ins, 2, 2);
    in.transform2.Push(Affine2::Scale(v[0], v[1]));
}

// Serves both stacks: the running script decides which one is counted and popped. Without an
// argument one transformation goes, with TOP all of them.
void Del(Interpreter& in, const Instruction& ins) {
    CheckArgCount(in, ins, 0, 1);
    const bool threeD = in.running == ScriptKind::ThreeD;
    const size_t size = threeD ? in.transform3.Size() : in.transform2.Size();
    size_t n = 1;
    if (ins.args.size() == 1) {
        if (ins.args[0].kind == Arg::Keyword && ins.args[0].keyword == "TOP") {
            n = size;
        } else {
            n = static_cast<size_t>(ArgInt(in, ins, 0, 0, 1'000'000));
        }
    }
    // Checked before popping, so the stack is never asked for more than it holds. DEL 0 and DEL
    // TOP on an empty stack pass, but a plain DEL there fails.
    if (n > size)
        in.Fail("DEL " + std::to_string(n) + ": only " + std::to_string(size) + " transformations to delete");
    if (threeD) {
        in.transform3.Pop(n);
    } else {
        in.transform2.Pop(n);
    }
}

// The projected model, drawn like the script's own primitives: with the
// current transformation, order and, with method bit 32, the current pens.
void Project2(Interpreter& in, const Instruction& ins) {
    CheckArgCount(in, ins, 3, 12);
    const int code = ArgInt(in, ins, 0, -1000, 1000);
    // The angle must be a number but is not used, as only the top view is drawn.
    ArgNumber(in, ins, 1);
    const int method = ArgInt(in, ins, 2, 0, 1 << 20);
    // PROJECT2{2} code, angle, method, background, ...; PROJECT2{3} code, angle, method, parts, background,
    // ...
    const size_t backgroundAt = ins.variant >= 3 ? 4 : 3;
    const int background =
        ins.variant >= 2 && ins.args.size() > backgroundAt ? ArgInt(in, ins, backgroundAt, -1, 255) : 0;
    if (code != 3) in.Fail("PROJECT2: only the top view (3) is drawn here, not " + std::to_string(code));
    // The inner run below is given no drawing, so a PROJECT2 reached there would end here instead
    // of starting yet another run.
    if (!in.out.drawing) return;
    // A copy, so values named in the command hold for this projection only and the caller's
    // parameters stay as they are.
    std::vector<host::Parameter> params = in.inputParams;
    for (const NamedValue& named : ins.named) {
        host::Parameter* target = nullptr;
        for (host::Parameter& p : params) {
            if (UpperCase(p.name) == named.target->text) target = &p;
        }
        if (!target) in.Fail("PROJECT2: " + named.target->text + " is not a parameter");
        if (!named.target->items.empty()) in.Fail("PROJECT2: give " + target->name + " whole");
        if (auto problem = StoreValue(*target, in.Eval(*named.value))) in.Fail("PROJECT2: " + *problem);
    }
    Globals globals = in.globals;
    // The inner run may use only the steps the outer one has left, so nesting cannot stretch the
    // limit.
    globals.stepLimit = in.StepsLeft();
    Model3D model;
    Interpreter run(in.part, params, globals, Outputs{nullptr, &model, nullptr, nullptr});
    const auto error = run.Run(ScriptKind::ThreeD);
    // Charged before the error is looked at, so a failed run costs its steps too. With 1000 steps
    // left and 400 remaining after the run, 600 are charged.
    in.ChargeSteps(globals.stepLimit - run.StepsLeft());
    if (error) in.Fail("PROJECT2: " + error->Text());
    const Drawing2D view = TopView(model);
    // Method 16 leaves out lines and outlines and always fills. Without it outlines are drawn, and
    // polygons are filled only if bits 1 and 2 are both set: method 3 fills, method 2 does not.
    const bool fillsOnly = (method & 16) != 0;
    const bool ownPens = (method & 32) != 0;
    Drawing2D& drawing = *in.out.drawing;
    const Affine2& t = in.transform2.Current();
    if (!fillsOnly) {
        // The loops here take each element by value, so it can be transformed and renumbered
        // before it is added to the script's drawing.
        for (Line2 line : view.lines) {
            line.from = t.Apply(line.from);
            line.to = t.Apply(line.to);
            if (ownPens) line.pen = in.pen;
            line.drawIndex = in.drawIndex;
            line.order = ++in.order;
            drawing.lines.push_back(line);
        }
    }
    for (Polygon2 polygon : view.polygons) {
        for (auto& contour : polygon.contours)
            for (Point2& p : contour)
                p = t.Apply(p);
        polygon.contour = !fillsOnly;
        polygon.filled = fillsOnly || (method & 3) == 3;
        if (ownPens) {
            polygon.pen = in.pen;
            polygon.fillType = in.fill;
            polygon.fillPen = in.pen;
            polygon.backgroundPen = background;
        }
        polygon.drawIndex = in.drawIndex;
        polygon.order = ++in.order;
        drawing.polygons.push_back(std::move(polygon));
    }
    for (Text2 text : view.texts) {
        text.at = t.Apply(text.at);
        const double a = text.angleDegrees * M_PI / 180.0;
        // The text already has an angle in the view, so that direction is turned, not the plain x
        // axis as in TEXT2.
        text.angleDegrees = AngleOf(t.ApplyVector({std::cos(a), std::sin(a)}));
        if (ownPens || fillsOnly) text.pen = in.pen;
        text.drawIndex = in.drawIndex;
        text.order = ++in.order;
        drawing.texts.push_back(std::move(text));
    }
}

} // namespace

// Built at the first call and shared from then on. DEL is listed here although its handler also
// serves the 3D script.
const std::vector<CommandEntry>& Commands2D() {
    static const std::vector<CommandEntry> table{
        {"PEN", Pen},
        {"FILL", Fill},
        {"LINE_TYPE", Ignore},
        {"DRAWINDEX", DrawIndex},
        {"LINE2", Line2Command},
        {"HOTLINE2", HotLine2},
        {"RECT2", Rect2},
        {"ARC2", Arc2Command},
        {"CIRCLE2", Circle2},
        {"POLY2", Poly2},
        {"POLY2_", Poly2Status},
        {"POLY2_A", Poly2A},
        {"POLY2_B", Poly2B},
        {"DEFINE STYLE", DefineStyle, true},
        {"STYLE", Style},
        {"TEXT2", Text2Command},
        {"HOTSPOT2", Hotspot2Command},
        {"ADD2", Add2},
        {"ROT2", Rot2},
        {"MUL2", Mul2},
        {"DEL", Del},
        {"PROJECT2", Project2},
    };
    return table;
}

} // namespace gdl
