/*
 * Finds script commands by name and runs them, and gives their implementations shared checks for
 * arguments. Five groups of entries are merged into one lookup table, through which RunCommand
 * passes the interpreter and the instruction to the entry's function. That function reads its
 * arguments with the Arg helpers, which report errors through Fail and rely on it not to return.
 */
#include "Commands.hpp"

#include "Names.hpp"

#include <cmath>
#include <cstdint>
#include <map>

namespace gdl {

namespace {

// Built once, at the first lookup. It stores pointers into the groups' tables, so those must live
// as long as the program. emplace keeps the first entry of a name, so an earlier group wins over a
// later one.
const std::map<std::string, const CommandEntry*>& Table() {
    static const std::map<std::string, const CommandEntry*> table = [] {
        std::map<std::string, const CommandEntry*> all;
        for (const auto* group :
             {&BufferCommands(), &Commands2D(), &Commands3D(), &ParameterCommands(), &InterfaceCommands()})
            for (const CommandEntry& entry : *group)
                all.emplace(entry.name, &entry);
        return all;
    }();
    return table;
}

std::string Plural(size_t n) {
    return std::to_string(n) + (n == 1 ? " argument" : " arguments");
}

// PUT values, ...: onto the end of the parameter buffer.
void Put(Interpreter& in, const Instruction& ins) {
    CheckArgCount(in, ins, 1, SIZE_MAX);
    for (size_t i = 0; i < ins.args.size(); ++i) {
        const Datum value = in.Eval(ArgExpr(in, ins, i));
        // An array goes in cell by cell, so the buffer itself holds only single values.
        if (value.IsArray()) {
            for (const Scalar& cell : value.array->cells)
                in.buffer.push_back(cell);
        } else {
            in.buffer.push_back(value.scalar);
        }
        // Checked after each argument, so an array is appended in full first. Exactly 1,000,000
        // values still pass.
        if (in.buffer.size() > 1'000'000) in.Fail("PUT: the buffer is full");
    }
}

} // namespace

const std::vector<CommandEntry>& BufferCommands() {
    static const std::vector<CommandEntry> table{{"PUT", Put}};
    return table;
}

// The lookup is exact, so the caller must pass the name in upper case.
bool IsCommandName(const std::string& upper) {
    return Table().count(upper) > 0;
}

bool TakesLeadingName(const std::string& upper) {
    const auto found = Table().find(upper);
    return found != Table().end() && found->second->leadingName;
}

// False means only that the name is unknown; errors inside a command go through Fail.
bool RunCommand(Interpreter& interpreter, const Instruction& instruction) {
    const auto found = Table().find(instruction.name);
    if (found == Table().end()) return false;
    found->second->run(interpreter, instruction);
    return true;
}

// Both limits are inclusive, and SIZE_MAX as high means no upper limit. Limits 2 and 4 read "2 to
// 4 arguments", 1 and 1 "1 argument", 1 and SIZE_MAX "at least 1 argument".
void CheckArgCount(Interpreter& in, const Instruction& ins, size_t low, size_t high) {
    const size_t n = ins.args.size();
    if (n >= low && n <= high) return;
    std::string wanted = low == high        ? Plural(low)
                         : high == SIZE_MAX ? "at least " + Plural(low)
                                            : std::to_string(low) + " to " + Plural(high);
    in.Fail(ins.name + ": wrong number of arguments: " + std::to_string(n) + " given, " + wanted + " needed");
}

// Here i counts from 0, while the messages count from 1.
const Expr& ArgExpr(Interpreter& in, const Instruction& ins, size_t i) {
    if (i >= ins.args.size()) in.Fail(ins.name + ": argument " + std::to_string(i + 1) + " missing");
    const Arg& arg = ins.args[i];
    if (arg.kind != Arg::Expression || !arg.expr)
        in.Fail(ins.name + ": argument " + std::to_string(i + 1) + " must be a value" +
                (arg.kind == Arg::Keyword ? ", not " + arg.keyword : std::string()));
    return *arg.expr;
}

double ArgNumber(Interpreter& in, const Instruction& ins, size_t i) {
    const Scalar value = in.EvalScalar(ArgExpr(in, ins, i));
    if (value.isText)
        in.Fail(ins.name + ": wrong argument type: argument " + std::to_string(i + 1) + " must be a number");
    return value.number;
}

// Rounds before comparing: with limits 0 to 3, 2.6 gives 3 and -0.4 gives 0, but 3.5 becomes 4 and
// fails.
int ArgInt(Interpreter& in, const Instruction& ins, size_t i, int low, int high) {
    const double value = ArgNumber(in, ins, i);
    const double rounded = std::round(value);
    // The finite test is needed because NaN passes both comparisons and can't be cast to int.
    if (!std::isfinite(value) || rounded < low || rounded > high)
        in.Fail(ins.name + ": argument " + std::to_string(i + 1) + " out of range: " + NumberText(value));
    return static_cast<int>(rounded);
}

std::string ArgText(Interpreter& in, const Instruction& ins, size_t i) {
    return in.EvalText(ArgExpr(in, ins, i));
}

// The count is checked before any argument is evaluated.
std::vector<double> ArgNumbers(Interpreter& in, const Instruction& ins, size_t low, size_t high) {
    CheckArgCount(in, ins, low, high);
    std::vector<double> values;
    values.reserve(ins.args.size());
    for (size_t i = 0; i < ins.args.size(); ++i)
        values.push_back(ArgNumber(in, ins, i));
    return values;
}

// A picture may be given by text or by number; a number is turned into its text form.
std::string ArgPicture(Interpreter& in, const Instruction& ins, size_t i) {
    const Scalar value = in.EvalScalar(ArgExpr(in, ins, i));
    return value.isText ? value.text : NumberText(value.number);
}

HotspotRole RoleOf(int flags) {
    // Only the low seven bits choose the role, so 130 is read as 2 and gives Moving.
    switch (flags & 127) {
    case 1:
        return HotspotRole::Base;
    case 2:
        return HotspotRole::Moving;
    case 3:
        return HotspotRole::Reference;
    default:
        return HotspotRole::Plain;
    }
}

} // namespace gdl
