// The host's side of a run: its global variables and the request services
// (REQUEST, APPLICATION_QUERY) with the values the host gave in Globals.
#include "Interpreter.hpp"

#include <algorithm>

namespace gdl {

// Answers what a script asks of its host. GlobalVariables turns Globals into named scalars, flags
// as 0 or 1, with GLOB_VIEW_TYPE derived from the context: 3 for context 3, otherwise 2. Request
// and ApplicationQuery pick their values by upper-cased name and let Deliver write them to the
// variables that follow in the call. An unknown name gives 0 and leaves those variables untouched.
std::vector<std::pair<std::string, Scalar>> GlobalVariables(const Globals& g) {
    auto n = [](double value) { return Scalar::Number(value); };
    return {
        {"GLOB_CONTEXT", n(g.context)},
        {"GLOB_SCALE", n(g.scale)},
        {"SYMB_ROTANGLE", n(g.objectRotation)},
        {"SYMB_MIRRORED", n(g.objectMirrored ? 1 : 0)},
        {"GLOB_EYEPOS_X", n(g.eye.x)},
        {"GLOB_EYEPOS_Y", n(g.eye.y)},
        {"GLOB_EYEPOS_Z", n(g.eye.z)},
        {"GLOB_TARGPOS_X", n(g.target.x)},
        {"GLOB_TARGPOS_Y", n(g.target.y)},
        {"GLOB_TARGPOS_Z", n(g.target.z)},
        {"GLOB_MODPAR_NAME", Scalar::Text(g.changedParameter)},
        {"GLOB_UI_BUTTON_ID", n(g.buttonId)},
        {"GLOB_VIEW_TYPE", n(g.context == 3 ? 3 : 2)},
    };
}

namespace {

// Hands the values to the request's variables in order; a variable that
// is an array takes all values left. The count of values is the result.
Datum Deliver(Interpreter& in, const Expr& call, size_t first, const std::vector<Scalar>& values) {
    // With three fonts and the targets a plain variable and then an array, the variable gets the
    // first font and the array the other two.
    size_t next = 0;
    for (size_t i = first; i < call.items.size() && next < values.size(); ++i) {
        const Expr& target = *call.items[i];
        if (target.kind != ExprKind::Variable)
            in.Fail(call.text + ": argument " + std::to_string(i + 1) + " must be a variable");
        const Datum current = in.Eval(target);
        // The array is replaced by a new one sized to the values left, and next jumps to the end,
        // so variables after it keep what they had.
        if (current.IsArray() && target.items.empty()) {
            auto array = std::make_shared<Array>();
            array->dynamic = true;
            array->dim1 = static_cast<int>(values.size() - next);
            array->cells.assign(values.begin() + static_cast<long>(next), values.end());
            next = values.size();
            in.Assign(target, Datum{Scalar{}, array});
        } else {
            in.Assign(target, Datum{values[next++], nullptr});
        }
    }
    // Values that found no variable count too: three fonts with one plain target still give 3.
    return Datum{Scalar::Number(static_cast<double>(values.size())), nullptr};
}

// Looks the style up by its upper-cased name, so the map's keys must be upper case. The host's
// function, when set, takes precedence over the style's own size; -1 tells Request that there is
// no such style.
double StyleHeight(Interpreter& in, const std::string& name) {
    const auto found = in.styles.find(UpperCase(name));
    if (found == in.styles.end()) return -1.0;
    return in.globals.styleHeight ? in.globals.styleHeight(found->second) : found->second.size;
}

} // namespace

Datum Request(Interpreter& in, const Expr& call) {
    if (call.items.size() < 2)
        in.Fail("REQUEST: wrong number of arguments: a request and its name or index needed");
    const std::string what = UpperCase(in.EvalText(*call.items[0]));
    // Evaluated for every request, though only HEIGHT_OF_STYLE uses it.
    const std::string subject = in.EvalText(*call.items[1]);
    std::vector<Scalar> values;
    if (what == "VIEW_ROTANGLE") {
        values.push_back(Scalar::Number(in.globals.viewRotation));
    } else if (what == "HEIGHT_OF_STYLE") {
        const double height = StyleHeight(in, subject);
        if (height < 0) return Datum{Scalar::Number(0), nullptr}; // no such style: nothing delivered
        // Only the height is real: a style of size 2.5 with no host function delivers 2.5, 0, 0
        // and gives 3.
        values = {Scalar::Number(height), Scalar::Number(0.0),
                  Scalar::Number(0.0)}; // height, descent, leading
    } else if (what == "FONTNAMES_LIST") {
        for (const std::string& font : in.globals.fonts)
            values.push_back(Scalar::Text(font));
    } else if (what == "NAME_OF_PROGRAM") {
        values.push_back(Scalar::Text(in.globals.programName));
    } else {
        return Datum{Scalar::Number(0), nullptr}; // a request the stand-in does not answer
    }
    return Deliver(in, call, 2, values);
}

Datum ApplicationQuery(Interpreter& in, const Expr& call) {
    if (call.items.size() < 3) in.Fail("APPLICATION_QUERY: wrong number of arguments: 3 needed");
    const std::string extension = UpperCase(in.EvalText(*call.items[0]));
    const std::string parameter = UpperCase(in.EvalText(*call.items[1]));
    if (extension == "PARAMETER_SCRIPT" && parameter == "FIRSTOCCASION_IN_PROGRESS") {
        // The flag goes to the third argument's variable; the 1 returned below only says that the
        // query was answered, even when the flag is 0.
        Deliver(in, call, 2, {Scalar::Number(in.globals.firstOccasion ? 1 : 0)});
        return Datum{Scalar::Number(1), nullptr};
    }
    return Datum{Scalar::Number(0), nullptr};
}

} // namespace gdl
