// The parameter script's commands: PARAMETERS writes, VALUES lists,
// HIDEPARAMETER and LOCK. Outside a parameter-script run PARAMETERS only
// sets the script's variable, and the others are not looked at.
#include "Commands.hpp"

#include <algorithm>

namespace gdl {

namespace {

// Compares the exact spelling, so callers pass the name as the part spells it, not the script's
// capitals. The pointer leads into run.params, and writing through it changes the run's result.
host::Parameter* OutputParameter(ParameterRun& run, const std::string& name) {
    for (host::Parameter& p : run.params)
        if (p.name == name) return &p;
    return nullptr;
}

// Works through the pairs in order, so a later value can use a parameter set earlier in the same
// command. The variable is assigned first and the output written from it, which keeps the two in
// step.
void Parameters(Interpreter& in, const Instruction& ins) {
    for (const NamedValue& named : ins.named) {
        const host::Parameter* parameter = in.FindParameter(named.target->text);
        if (!parameter) in.Fail("PARAMETERS: " + named.target->text + " is not a parameter");
        in.Assign(*named.target, in.Eval(*named.value));
        if (!in.out.parameters) continue;
        ParameterRun& run = *in.out.parameters;
        host::Parameter* target = OutputParameter(run, parameter->name);
        // A parameter that the run's list doesn't have changes the script's variable but isn't
        // recorded as written.
        if (!target) continue;
        // The target may be a single element, but StoreValue takes a complete value. So the
        // variable is read back whole: after A[2] = 5 all of A is stored, with the new second
        // entry in it.
        Expr whole;
        whole.kind = ExprKind::Variable;
        whole.text = named.target->text;
        if (auto problem = StoreValue(*target, in.Eval(whole))) in.Fail("PARAMETERS: " + *problem);
        // Each name is listed once, in the order of first writing, however often the script sets
        // it.
        if (std::find(run.written.begin(), run.written.end(), parameter->name) == run.written.end())
            run.written.push_back(parameter->name);
    }
}

Value ToListValue(const Scalar& scalar) {
    Value value;
    value.isText = scalar.isText;
    value.number = scalar.number;
    value.text = scalar.text;
    return value;
}

// The parameter a VALUES, HIDEPARAMETER or LOCK names, as the part spells it.
std::string NamedParameter(Interpreter& in, const Instruction& ins, const std::string& name) {
    // The script may write the name in any case; returning the part's spelling lets lists and name
    // sets from different commands be compared directly.
    const host::Parameter* parameter = in.FindParameter(UpperCase(name));
    if (!parameter) in.Fail(ins.name + ": \"" + name + "\" is not a parameter");
    return parameter->name;
}

void AddValue(Interpreter& in, ValueList& list, const Datum& value) {
    if (!value.IsArray()) {
        list.values.push_back(ToListValue(value.scalar));
        return;
    }
    // The limit holds for each array argument, not for the whole list. An array is flattened row
    // by row, so 2 by 3 cells add six values, the first row's three before the second's.
    if (value.array->cells.size() > 100000) in.Fail("VALUES: too many values");
    for (const Scalar& cell : value.array->cells)
        list.values.push_back(ToListValue(cell));
}

// A list belongs to a parameter plus row and column, and there is at most one for each. A later
// VALUES replaces the earlier list in its old position instead of adding to it, so the last one
// run counts.
void StoreList(ParameterRun& run, ValueList list) {
    for (ValueList& existing : run.valueLists) {
        if (existing.parameter == list.parameter && existing.row == list.row &&
            existing.column == list.column) {
            existing = std::move(list);
            return;
        }
    }
    run.valueLists.push_back(std::move(list));
}

ValueList ListHead(Interpreter& in, const Instruction& ins) {
    // The count is checked first because the next line reads argument 0, the parameter's name.
    CheckArgCount(in, ins, 1, SIZE_MAX);
    ValueList list;
    list.parameter = NamedParameter(in, ins, ArgText(in, ins, 0));
    return list;
}

// Starts behind the name and sorts the arguments by kind: CUSTOM sets a flag, ranges and plain
// values go to separate lists. The list is stored at the end, so an argument that fails leaves an
// earlier list as it was.
void Values(Interpreter& in, const Instruction& ins) {
    if (!in.out.parameters) return;
    ValueList list = ListHead(in, ins);
    for (size_t i = 1; i < ins.args.size(); ++i) {
        const Arg& arg = ins.args[i];
        if (arg.kind == Arg::Keyword) {
            if (arg.keyword != "CUSTOM") in.Fail("VALUES: " + arg.keyword + " is not a value");
            list.custom = true;
        } else if (arg.kind == Arg::Range) {
            // A bound that isn't given keeps the default of ValueRange.
            ValueRange range;
            if (arg.lower) range.lower = in.EvalNumber(*arg.lower);
            if (arg.upper) range.upper = in.EvalNumber(*arg.upper);
            range.lowerIncluded = arg.lowerIncluded;
            range.upperIncluded = arg.upperIncluded;
            if (arg.step) {
                range.lower = in.EvalNumber(*arg.stepStart);
                range.step = in.EvalNumber(*arg.step);
            }
            list.ranges.push_back(range);
        } else {
            AddValue(in, list, in.Eval(*arg.expr));
        }
    }
    StoreList(*in.out.parameters, std::move(list));
}

// VALUES{2} name, value, description, ...
void Values2(Interpreter& in, const Instruction& ins) {
    // The table has one entry for VALUES, so this is where the plain form is passed on.
    if (ins.variant != 2) return Values(in, ins);
    if (!in.out.parameters) return;
    ValueList list = ListHead(in, ins);
    // The name plus whole pairs makes an odd count: two values with their descriptions are 5
    // arguments.
    if (ins.args.size() % 2 != 1) in.Fail("VALUES{2}: every value needs its description");
    for (size_t i = 1; i + 1 < ins.args.size(); i += 2) {
        const Datum value = in.Eval(ArgExpr(in, ins, i));
        const Datum description = in.Eval(ArgExpr(in, ins, i + 1));
        if (value.IsArray() != description.IsArray())
            in.Fail("VALUES{2}: values and descriptions differ in kind");
        // Values and descriptions are joined by position, so each branch must add one to both
        // lists. Two arrays are paired cell by cell and must have the same number of cells, though
        // not the same shape.
        if (value.IsArray()) {
            if (value.array->cells.size() != description.array->cells.size())
                in.Fail("VALUES{2}: as many descriptions as values needed");
            for (size_t k = 0; k < value.array->cells.size(); ++k) {
                list.values.push_back(ToListValue(value.array->cells[k]));
                const Scalar& text = description.array->cells[k];
                // A number is accepted as a description and turned into text.
                list.descriptions.push_back(text.isText ? text.text : NumberText(text.number));
            }
        } else {
            list.values.push_back(ToListValue(value.scalar));
            list.descriptions.push_back(description.scalar.isText ? description.scalar.text
                                                                  : NumberText(description.scalar.number));
        }
    }
    StoreList(*in.out.parameters, std::move(list));
}

// Adds to what earlier commands collected and skips names already there, so repeating a parameter
// or using ALL after single names does no harm. Names can come as texts, arrays or the keyword
// ALL, which takes every input parameter.
void NameSet(Interpreter& in, const Instruction& ins, std::vector<std::string>& names) {
    auto add = [&](const std::string& name) {
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    };
    for (size_t i = 0; i < ins.args.size(); ++i) {
        const Arg& arg = ins.args[i];
        if (arg.kind == Arg::Keyword && arg.keyword == "ALL") {
            for (const host::Parameter& p : in.inputParams)
                add(p.name);
            continue;
        }
        const Datum value = in.Eval(ArgExpr(in, ins, i));
        if (value.IsArray()) {
            for (const Scalar& cell : value.array->cells)
                add(NamedParameter(in, ins, cell.text));
        } else {
            if (!value.scalar.isText) in.Fail(ins.name + ": a parameter's name expected");
            add(NamedParameter(in, ins, value.scalar.text));
        }
    }
}

void HideParameter(Interpreter& in, const Instruction& ins) {
    // Outside a parameter-script run the arguments aren't even evaluated, so a wrong name raises
    // no error there.
    if (in.out.parameters) NameSet(in, ins, in.out.parameters->hidden);
}

void Lock(Interpreter& in, const Instruction& ins) {
    if (in.out.parameters) NameSet(in, ins, in.out.parameters->locked);
}

} // namespace

const std::vector<CommandEntry>& ParameterCommands() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<CommandEntry> table{
        {"PARAMETERS", Parameters},
        {"VALUES", Values2, true},
        {"HIDEPARAMETER", HideParameter},
        {"LOCK", Lock},
    };
    return table;
}

} // namespace gdl
