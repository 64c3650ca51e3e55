/*
 * Runs a part's scripts by moving an instruction index over flat code and evaluating expression
 * trees as they are met. Run parses the master script and the requested one, fills the variable
 * table from the globals and then the parameters, and executes the programs in turn, so what the
 * master sets is there for the second script. Step carries out control flow, assignments and
 * printing here and hands commands to RunCommand. Script errors leave through the exception thrown
 * in Fail, which Run turns into a ScriptError with the current script and line. ToVariable and
 * StoreValue carry values between host parameters and script variables.
 */
#include "Interpreter.hpp"

#include <cmath>
#include <new>

namespace gdl {

namespace {

// Bounds the cells of one array, both when DIM creates it and when a write makes a dynamic array
// grow.
constexpr size_t maxCells = 1'000'000;
constexpr size_t maxGosubDepth = 10'000;

// A text does not hold, whatever it contains; Step rejects text conditions before it asks.
bool Holds(const Scalar& value) {
    return !value.isText && value.number != 0.0;
}

const std::string& ScriptSource(const host::LibPartScripts& scripts, ScriptKind kind) {
    switch (kind) {
    case ScriptKind::Master:
        return scripts.master;
    case ScriptKind::TwoD:
        return scripts.twoD;
    case ScriptKind::ThreeD:
        return scripts.threeD;
    case ScriptKind::Parameter:
        return scripts.parameter;
    case ScriptKind::Interface:
        return scripts.interface;
    }
    return scripts.master;
}

const char* TypeName(const Scalar& value) {
    return value.isText ? "a text" : "a number";
}

} // namespace

const char* ScriptName(ScriptKind kind) {
    switch (kind) {
    case ScriptKind::Master:
        return "master";
    case ScriptKind::TwoD:
        return "2d";
    case ScriptKind::ThreeD:
        return "3d";
    case ScriptKind::Parameter:
        return "parameter";
    case ScriptKind::Interface:
        return "interface";
    }
    return "master";
}

std::string ScriptError::Text() const {
    return script + " " + std::to_string(line) + ": " + message;
}

// The globals, part and parameters are kept as references, so the caller must keep them alive as
// long as the interpreter. The outputs struct is copied, but its pointers still lead to the
// caller's objects.
Interpreter::Interpreter(const host::LibPartRecord& part, const std::vector<host::Parameter>& params,
                         const Globals& globals, Outputs outputs)
    : globals(globals), part(part), inputParams(params), out(outputs) {}

// Both scripts are parsed before either runs, so a syntax error in the second one is reported
// before the master script has had any effect. An empty script is skipped. The shared pointers in
// the list keep the programs alive while their instructions execute.
std::optional<ScriptError> Interpreter::Run(ScriptKind kind) {
    running = kind;
    std::vector<std::pair<ScriptKind, std::shared_ptr<Program>>> programs;
    for (ScriptKind step : {ScriptKind::Master, kind}) {
        const std::string& source = ScriptSource(part.scripts, step);
        if (source.empty()) continue;
        ParseResult parsed = ParseRemembered(source, ScriptName(step));
        if (parsed.error) return ScriptError{ScriptName(step), parsed.error->line, parsed.error->message};
        programs.emplace_back(step, parsed.program);
    }
    // Globals go in first: a parameter with the same name as a global then replaces it in the
    // variable table.
    LoadGlobals();
    LoadParameters();
    try {
        for (const auto& [step, program] : programs) {
            // Set before each program so that a failure is reported against the script it happened
            // in, not against the requested one. The line is reset with it, or an early failure
            // would carry a line of the previous script.
            current = step;
            line = 0;
            Execute(*program);
        }
    } catch (const ScriptFailure& failure) {
        return ScriptError{ScriptName(current), line, failure.message};
    } catch (const std::bad_alloc&) {
        // Running out of memory ends the script with an ordinary error instead of letting the
        // exception reach the host.
        return ScriptError{ScriptName(current), line, "out of memory"};
    }
    return std::nullopt;
}

// Throws only the message; the script name and line are added where Run catches it. Since it does
// not return, callers go on without a check of their own, as Jump does after a failed label
// lookup.
void Interpreter::Fail(const std::string& message) const {
    throw ScriptFailure{message};
}

void Interpreter::LoadGlobals() {
    for (auto& [name, value] : GlobalVariables(globals)) {
        Variable variable;
        variable.scalar = value;
        variables[name] = std::move(variable);
    }
}

// Names are stored in capitals, both for the variable and for the index that leads back to the
// host parameter. If two names differ only in case, the later one wins in both tables.
void Interpreter::LoadParameters() {
    for (size_t i = 0; i < inputParams.size(); ++i) {
        const std::string upper = UpperCase(inputParams[i].name);
        variables[upper] = ToVariable(inputParams[i]);
        parameterIndex[upper] = i;
    }
}

// The result points into the caller's list, so it shows the value the run started with, not what
// the script has assigned since.
const host::Parameter* Interpreter::FindParameter(const std::string& upperName) const {
    const auto found = parameterIndex.find(upperName);
    return found == parameterIndex.end() ? nullptr : &inputParams[found->second];
}

// ---- statements

void Interpreter::Execute(const Program& program) {
    size_t pc = 0;
    // The return addresses live for one program, so a RETURN in the second script can't lead back
    // into a GOSUB of the master.
    std::vector<size_t> returns;
    while (pc < program.code.size()) {
        if (program.code[pc].op == Op::End) return;
        Step(program, pc, returns);
    }
}

// Carries out one instruction and leaves pc at the next one. Cases that choose pc themselves
// return at once; those that break fall through to the increment at the end, so a new jumping case
// must return or its target is missed by one.
void Interpreter::Step(const Program& program, size_t& pc, std::vector<size_t>& returns) {
    const Instruction& ins = program.code[pc];
    line = ins.line;
    // Counted before the work is done, so even a jump to itself uses up the budget and ends. The
    // count is not reset between the master and the second script: they share one limit.
    if (++steps > globals.stepLimit) Fail("step limit exceeded: an endless loop or recursion?");
    switch (ins.op) {
    case Op::Assign:
        Assign(*ins.targetExpr, Eval(*ins.value));
        break;
    case Op::Command:
        if (!RunCommand(*this, ins)) Fail("unknown command " + ins.name);
        break;
    case Op::Jump:
        pc = static_cast<size_t>(ins.target);
        return;
    case Op::JumpIfNot:
    case Op::JumpIf: {
        const Scalar condition = EvalScalar(*ins.value);
        if (condition.isText) Fail("a condition must be a number, not a text");
        // One test serves both jumps: JumpIf is taken when the condition holds, JumpIfNot when it
        // doesn't. With a condition of 0, Holds is false, which equals the comparison for
        // JumpIfNot, so that one jumps.
        if (Holds(condition) == (ins.op == Op::JumpIf)) {
            pc = static_cast<size_t>(ins.target);
            return;
        }
        break;
    }
    case Op::ForStart:
        ForStart(ins, pc);
        return;
    case Op::Next:
        Next(program, ins, pc);
        return;
    case Op::Goto:
        Jump(program, *ins.value, pc);
        return;
    case Op::Gosub:
        if (returns.size() >= maxGosubDepth) Fail("GOSUB nested too deeply: an endless recursion?");
        // The address behind the GOSUB is saved before Jump overwrites pc; saving pc itself would
        // make RETURN repeat the call.
        returns.push_back(pc + 1);
        Jump(program, *ins.value, pc);
        return;
    case Op::Return:
        if (returns.empty()) Fail("RETURN without GOSUB");
        pc = returns.back();
        returns.pop_back();
        return;
    case Op::End:
        pc = program.code.size();
        return;
    case Op::Dim:
        Dim(ins);
        break;
    case Op::Print:
        Print(ins);
        break;
    case Op::Nop:
        break;
    }
    ++pc;
}

// The label is an expression, so its target is looked up at run time. Its type picks the LabelKey
// overload, which must build keys the way the program's label table does.
void Interpreter::Jump(const Program& program, const Expr& label, size_t& pc) {
    const Scalar value = EvalScalar(label);
    const std::string key = value.isText ? LabelKey(value.text) : LabelKey(value.number);
    const auto found = program.labels.find(key);
    if (found == program.labels.end())
        Fail("label " + (value.isText ? "\"" + value.text + "\"" : NumberText(value.number)) + " not found");
    pc = static_cast<size_t>(found->second);
}

// Start, limit and step are evaluated once, before the loop variable is set, so a limit that
// mentions the variable sees its old value and changes in the body don't move the limit. The entry
// is keyed by the FOR's own index, so entering the loop again overwrites it.
void Interpreter::ForStart(const Instruction& ins, size_t& pc) {
    const double first = EvalNumber(*ins.value);
    Loop loop;
    loop.limit = EvalNumber(*ins.limit);
    loop.step = ins.step ? EvalNumber(*ins.step) : 1.0;
    Assign(*ins.targetExpr, Datum{Scalar::Number(first), nullptr});
    loops[pc] = loop;
    // The direction of the step decides which side of the limit ends the loop, and a step of 0
    // counts as upward. The tolerance absorbs rounding: from 0 to 0.3 by 0.1 the sum reaches
    // 0.30000000000000004, and the last pass still runs. A loop whose start is already beyond its
    // limit skips its body entirely.
    const bool runs = loop.step >= 0 ? first <= loop.limit + 1e-10 : first >= loop.limit - 1e-10;
    pc = runs ? pc + 1 : static_cast<size_t>(ins.target) + 1;
}

// The instruction's target is the index of the FOR, which gives both the key of the loop's state
// and the expression of its variable.
void Interpreter::Next(const Program& program, const Instruction& ins, size_t& pc) {
    const size_t start = static_cast<size_t>(ins.target);
    const auto loop = loops.find(start);
    if (loop == loops.end()) Fail("NEXT of a loop that did not start");
    const Expr& variable = *program.code[start].targetExpr;
    // The variable is read back rather than counted separately, so a body that changes it changes
    // the number of passes. After the loop it keeps the value that went past the limit: 1 to 3 by
    // 1 leaves 4.
    const double value = EvalNumber(variable) + loop->second.step;
    Assign(variable, Datum{Scalar::Number(value), nullptr});
    const bool runs =
        loop->second.step >= 0 ? value <= loop->second.limit + 1e-10 : value >= loop->second.limit - 1e-10;
    pc = runs ? start + 1 : pc + 1;
}

// Replaces whatever the name held before, so a second DIM of an array clears it.
void Interpreter::Dim(const Instruction& ins) {
    for (const DimDecl& decl : ins.dims) {
        Variable variable;
        variable.isArray = true;
        int sizes[2] = {0, 0};
        for (size_t i = 0; i < decl.sizes.size(); ++i) {
            // A size left out makes the array dynamic and stays 0, so the array starts without
            // that extent and Element enlarges it on writing.
            if (!decl.sizes[i]) {
                variable.array.dynamic = true;
                continue;
            }
            sizes[i] = EvalInt(*decl.sizes[i], 1, static_cast<int>(maxCells), "array size");
        }
        // Each size may be up to a million by itself, so the product is checked too: 1000 by 1001
        // is refused. It is computed in size_t because an int could overflow; a missing second
        // size counts as 1.
        if (static_cast<size_t>(sizes[0]) * static_cast<size_t>(sizes[1] > 0 ? sizes[1] : 1) > maxCells)
            Fail("array " + decl.name + " too large");
        variable.array.dim1 = sizes[0];
        variable.array.dim2 = decl.dimensions == 2 ? sizes[1] : 0;
        variable.array.cells.assign(static_cast<size_t>(sizes[0]) * variable.array.Columns(), Scalar{});
        variables[decl.name] = std::move(variable);
    }
}

// Adds the steps used elsewhere to this run's own count, so work started by a command can't get
// round the limit.
void Interpreter::ChargeSteps(long long used) {
    steps += used;
    if (steps > globals.stepLimit) Fail("step limit exceeded: an endless loop or recursion?");
}

void Interpreter::Print(const Instruction& ins) {
    std::string text;
    for (const Arg& arg : ins.args) {
        // An argument without an expression adds nothing, not even a space.
        if (!arg.expr) continue;
        const Scalar value = EvalScalar(*arg.expr);
        if (!text.empty()) text += " ";
        text += value.isText ? value.text : NumberText(value.number);
    }
    AddMessage(text);
}

void Interpreter::AddMessage(const std::string& text) {
    // Takes the first output that is set, in this order. Without any, or once that output holds
    // 1000 messages, the text is dropped silently, which keeps a PRINT in a long loop from filling
    // memory.
    std::vector<std::string>* messages = out.drawing      ? &out.drawing->messages
                                         : out.model      ? &out.model->messages
                                         : out.parameters ? &out.parameters->messages
                                         : out.dialog     ? &out.dialog->messages
                                                          : nullptr;
    if (messages && messages->size() < 1000) messages->push_back(text);
}

// ---- variables

void Interpreter::Assign(const Expr& target, const Datum& value) {
    // Looking up the name creates it as a scalar when it is new, so an assignment to an element of
    // an undeclared name fails in Element as not being an array. A whole array may replace a
    // scalar, but a scalar can't replace an array.
    Variable& variable = variables[target.text];
    if (target.items.empty()) {
        if (value.IsArray()) {
            variable.isArray = true;
            variable.array = *value.array;
        } else {
            if (variable.isArray) Fail(target.text + " is an array: give an index");
            variable.scalar = value.scalar;
        }
        return;
    }
    if (value.IsArray()) Fail("an array can't be stored in one element of " + target.text);
    *Element(variable, target, true) = value.scalar;
}

// Finds one cell, with indices counted from 1. Out of range is an error, except when writing to a
// dynamic array, which grows to fit. The pointer is good until the array's cells are next resized
// or replaced.
Scalar* Interpreter::Element(Variable& variable, const Expr& expr, bool forWrite) {
    if (!variable.isArray) Fail(expr.text + " is not an array");
    Array& array = variable.array;
    const int row = EvalInt(*expr.items[0], -2'000'000'000, 2'000'000'000, "index");
    int column = 1;
    if (expr.items.size() == 2) {
        column = EvalInt(*expr.items[1], -2'000'000'000, 2'000'000'000, "index");
    } else if (array.dim2 > 1) {
        Fail(expr.text + " has two dimensions: give two indices");
    }
    auto where = [&] {
        return expr.text + "[" + std::to_string(row) +
               (expr.items.size() == 2 ? "][" + std::to_string(column) : std::string()) + "]";
    };
    if (row < 1 || column < 1) Fail("index out of range: " + where());
    if (row > array.dim1 || column > array.Columns()) {
        if (!forWrite || !array.dynamic)
            Fail("index out of range: " + where() + ", the array has " + std::to_string(array.dim1) +
                 (array.dim2 > 0 ? " x " + std::to_string(array.dim2) : std::string()) + " values");
        // The size after growing is worked out first, so one huge index is refused before any
        // memory is taken for it.
        const size_t columns = static_cast<size_t>(column > array.Columns() ? column : array.Columns());
        const size_t rows = static_cast<size_t>(row > array.dim1 ? row : array.dim1);
        if (rows * columns > maxCells) Fail("array " + expr.text + " too large");
        array.GrowTo(row, expr.items.size() == 2 ? column : 1);
    }
    // Cells lie row by row: with 3 columns, row 2 and column 3 give (2 - 1) * 3 + (3 - 1) = 5.
    return &array.cells[static_cast<size_t>(row - 1) * array.Columns() + (column - 1)];
}

Datum Interpreter::ReadVariable(const Expr& expr) {
    const auto found = variables.find(expr.text);
    if (found == variables.end()) {
        // NSP gives the buffer's length only while no variable has that name; an assignment to it
        // hides the length.
        if (expr.text == "NSP" && expr.items.empty())
            return Datum{Scalar::Number(static_cast<double>(buffer.size())), nullptr};
        if (!expr.items.empty()) Fail(expr.text + " is not an array");
        return Datum{Scalar::Number(0.0), nullptr}; // an unset variable is 0
    }
    Variable& variable = found->second;
    if (expr.items.empty()) {
        // The array is copied, so a value already read doesn't change when the script writes to
        // the variable later. Reading a whole array therefore costs time in proportion to its
        // size.
        if (variable.isArray) return Datum{Scalar{}, std::make_shared<const Array>(variable.array)};
        return Datum{variable.scalar, nullptr};
    }
    return Datum{*Element(variable, expr, false), nullptr};
}

// Gives nothing, rather than an error, for an expression that names no parameter, so the caller
// can treat it as a plain value. Row and column stay 0 when the whole parameter is meant.
std::optional<ParameterRef> Interpreter::ReferenceOf(const Expr& expr) {
    if (expr.kind != ExprKind::Variable) return std::nullopt;
    const host::Parameter* parameter = FindParameter(expr.text);
    if (!parameter) return std::nullopt;
    ParameterRef ref;
    ref.name = parameter->name;
    if (!expr.items.empty()) {
        ReadVariable(expr); // checks the indices
        ref.row = EvalInt(*expr.items[0], 1, 2'000'000'000, "index");
        if (expr.items.size() == 2) ref.column = EvalInt(*expr.items[1], 1, 2'000'000'000, "index");
    }
    return ref;
}

// ---- expressions

Datum Interpreter::Eval(const Expr& expr) {
    switch (expr.kind) {
    case ExprKind::Number:
        return Datum{Scalar::Number(expr.number), nullptr};
    case ExprKind::String:
        return Datum{Scalar::Text(expr.text), nullptr};
    case ExprKind::Variable:
        return ReadVariable(expr);
    case ExprKind::Unary:
        return Unary(expr);
    case ExprKind::Binary:
        return Binary(expr);
    case ExprKind::Call:
        return CallFunction(*this, expr);
    }
    return Datum{};
}

// Refuses arrays here, so the number, text and integer helpers built on it don't have to.
Scalar Interpreter::EvalScalar(const Expr& expr) {
    Datum value = Eval(expr);
    if (value.IsArray()) Fail("the array " + expr.text + " can't be used as one value");
    return value.scalar;
}

double Interpreter::EvalNumber(const Expr& expr) {
    const Scalar value = EvalScalar(expr);
    if (value.isText) Fail("a number expected, not the text \"" + value.text.substr(0, 40) + "\"");
    return value.number;
}

std::string Interpreter::EvalText(const Expr& expr) {
    const Scalar value = EvalScalar(expr);
    return value.isText ? value.text : NumberText(value.number);
}

// Rounds to the nearest integer, halves away from zero: 2.5 gives 3, and an index of 0.6 counts as
// 1. The range is checked before the cast, which is undefined for a double that doesn't fit; the
// finite test is needed because NaN passes both comparisons.
int Interpreter::EvalInt(const Expr& expr, int low, int high, const char* what) {
    const double value = EvalNumber(expr);
    const double rounded = std::round(value);
    if (!std::isfinite(value) || rounded < low || rounded > high)
        Fail(std::string(what) + " out of range: " + NumberText(value));
    return static_cast<int>(rounded);
}

Datum Interpreter::Unary(const Expr& expr) {
    const double value = EvalNumber(*expr.items[0]);
    if (expr.op == "-") return Datum{Scalar::Number(-value), nullptr};
    if (expr.op == "NOT") return Datum{Scalar::Number(value == 0.0 ? 1.0 : 0.0), nullptr};
    return Datum{Scalar::Number(value), nullptr};
}

// Both sides are evaluated before the operator is looked at, so AND and OR don't stop early: an
// index out of range on the right fails even when the left side is 0. Comparisons give 1 or 0, and
// numbers are compared exactly, without tolerance.
Datum Interpreter::Binary(const Expr& expr) {
    const Scalar left = EvalScalar(*expr.items[0]);
    const Scalar right = EvalScalar(*expr.items[1]);
    const std::string& op = expr.op;
    auto number = [](double value) { return Datum{Scalar::Number(value), nullptr}; };
    if (left.isText || right.isText) {
        if (left.isText != right.isText)
            Fail(std::string("wrong argument type: ") + TypeName(left) + " " + op + " " + TypeName(right));
        if (op == "+") {
            // Stops a loop that keeps doubling a text long before the step limit would.
            if (left.text.size() + right.text.size() > 1'000'000) Fail("text too long");
            return Datum{Scalar::Text(left.text + right.text), nullptr};
        }
        if (op == "=") return number(left.text == right.text);
        if (op == "<>") return number(left.text != right.text);
        if (op == "<") return number(left.text < right.text);
        if (op == ">") return number(left.text > right.text);
        if (op == "<=") return number(left.text <= right.text);
        if (op == ">=") return number(left.text >= right.text);
        Fail("wrong argument type: " + op + " of texts");
    }
    const double a = left.number, b = right.number;
    if (op == "+") return number(a + b);
    if (op == "-") return number(a - b);
    if (op == "*") return number(a * b);
    if (op == "/") {
        if (b == 0.0) Fail("division by zero");
        return number(a / b);
    }
    if (op == "MOD") {
        if (b == 0.0) Fail("division by zero");
        // The result takes the sign of the left side: -7 MOD 3 is -1.
        return number(std::fmod(a, b));
    }
    if (op == "^") {
        const double result = std::pow(a, b);
        // Catches powers without a real result, such as -8 ^ 0.5.
        if (std::isnan(result)) Fail("wrong argument: " + NumberText(a) + " ^ " + NumberText(b));
        return number(result);
    }
    if (op == "=") return number(a == b);
    if (op == "<>") return number(a != b);
    if (op == "<") return number(a < b);
    if (op == ">") return number(a > b);
    if (op == "<=") return number(a <= b);
    if (op == ">=") return number(a >= b);
    if (op == "AND") return number(a != 0.0 && b != 0.0);
    if (op == "OR") return number(a != 0.0 || b != 0.0);
    if (op == "EXOR") return number((a != 0.0) != (b != 0.0));
    Fail("unknown operator " + op);
}

// ---- parameters

Variable ToVariable(const host::Parameter& parameter) {
    Variable variable;
    const bool text = parameter.type == APIParT_CString;
    if (!parameter.isArray) {
        variable.scalar = text ? Scalar::Text(ToUtf8(parameter.text)) : Scalar::Number(parameter.real);
        return variable;
    }
    variable.isArray = true;
    Array& array = variable.array;
    // A negative size counts as 0, or the cast to size_t below would turn it into a huge count.
    array.dim1 = parameter.dim1 > 0 ? parameter.dim1 : 0;
    array.dim2 = parameter.dim2 > 0 ? parameter.dim2 : 0;
    const size_t count = static_cast<size_t>(array.dim1) * array.Columns();
    array.cells.resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (text) {
            array.cells[i] =
                Scalar::Text(i < parameter.texts.size() ? ToUtf8(parameter.texts[i]) : std::string());
        } else {
            // A host list shorter than its dimensions is filled up with 0, or with empty texts
            // above, so the array has all the cells its sizes promise.
            array.cells[i] = Scalar::Number(i < parameter.reals.size() ? parameter.reals[i] : 0.0);
        }
    }
    return variable;
}

namespace {

// Fits a script's number to the host type: 2.6 becomes 3 for an integer, pen or fill, and any
// value but 0 becomes 1 for a boolean. Other types keep it as it is.
double StoredNumber(API_AddParID type, double value) {
    switch (type) {
    case APIParT_Integer:
    case APIParT_PenCol:
    case APIParT_FillPat:
        return std::round(value);
    case APIParT_Boolean:
        return value != 0.0 ? 1.0 : 0.0;
    default:
        return value;
    }
}

} // namespace

// Returns a reason instead of throwing, so the caller can put its own command name in front. No
// conversion between text and number is tried, and the parameter is left untouched when the value
// is refused.
std::optional<std::string> StoreValue(host::Parameter& parameter, const Datum& value) {
    const bool text = parameter.type == APIParT_CString;
    if (parameter.type == APIParT_Title) return "the title " + parameter.name + " holds no value";
    if (value.IsArray() != parameter.isArray)
        return parameter.name + (parameter.isArray ? " is an array parameter" : " is not an array parameter");
    if (!value.IsArray()) {
        if (value.scalar.isText != text) return "wrong argument type for " + parameter.name;
        if (text) {
            parameter.text = ToUtf16(value.scalar.text);
        } else {
            parameter.real = StoredNumber(parameter.type, value.scalar.number);
        }
        return std::nullopt;
    }
    const Array& array = *value.array;
    // All cells are checked before the old values are cleared; a wrong cell found halfway would
    // otherwise leave the parameter partly written.
    for (const Scalar& cell : array.cells)
        if (cell.isText != text) return "wrong argument type for " + parameter.name;
    parameter.dim1 = array.dim1;
    parameter.dim2 = array.Columns();
    parameter.reals.clear();
    parameter.texts.clear();
    for (const Scalar& cell : array.cells) {
        if (text) {
            parameter.texts.push_back(ToUtf16(cell.text));
        } else {
            parameter.reals.push_back(StoredNumber(parameter.type, cell.number));
        }
    }
    return std::nullopt;
}

} // namespace gdl
