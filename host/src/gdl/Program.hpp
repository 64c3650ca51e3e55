// A parsed script: expressions as trees, statements as a flat list of
// instructions with their jumps resolved, as GDL runs them (GOTO may leave
// any block, NEXT closes the loop of its variable).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gdl {

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

enum class ExprKind { Number, String, Variable, Unary, Binary, Call };

struct Expr {
    ExprKind kind = ExprKind::Number;
    int line = 0;
    double number = 0.0;
    std::string text;           // a string's content; a variable's or function's name in capitals
    std::string op;             // Unary: "-", "+", "NOT"; Binary: "+", "AND", "<=", ...
    std::vector<ExprPtr> items; // Variable: its indices (0 to 2); Unary/Binary: operands; Call: arguments
};

// One argument of a command: an expression, a keyword (ALL, TOP, CUSTOM,
// UI_FUNCTION, ...) or a RANGE interval.
struct Arg {
    enum Kind { Expression, Keyword, Range } kind = Expression;
    ExprPtr expr;
    std::string keyword; // in capitals
    ExprPtr lower, upper;
    bool lowerIncluded = true, upperIncluded = true;
    ExprPtr stepStart, step; // RANGE ... STEP start, step
};

// name [index] = value, as PARAMETERS lists it.
struct NamedValue {
    ExprPtr target; // a Variable
    ExprPtr value;
};

enum class Op {
    Assign,    // target = value
    Command,   // a command of the name table
    Jump,      // to `target`
    JumpIfNot, // to `target` unless `value` holds
    JumpIf,    // to `target` when `value` holds
    ForStart,  // target = from; past `target` (the NEXT) when the loop runs no more
    Next,      // steps the loop that starts at `target`
    Goto,      // to the label `value`
    Gosub,     // to the label `value`, back at RETURN
    Return,
    End, // END and EXIT: the script ends
    Dim, // declares `dims`
    Print,
    Nop,
};

struct DimDecl {
    std::string name;           // in capitals
    std::vector<ExprPtr> sizes; // empty entries for a dynamic dimension ([])
    int dimensions = 1;
};

struct Instruction {
    Op op = Op::Nop;
    int line = 0;
    ExprPtr targetExpr; // Assign: the variable; ForStart/Next: the loop variable
    ExprPtr value;      // Assign: value; Jump*: condition; ForStart: first value; Goto/Gosub: label
    ExprPtr limit;      // ForStart
    ExprPtr step;       // ForStart: none means 1
    int target = -1;    // a jump's instruction index
    // Command
    std::string name; // in capitals, with "DEFINE STYLE", "SET STYLE" as one name
    int variant = 0;  // the n of NAME{n}
    std::vector<Arg> args;
    std::vector<NamedValue> named; // PARAMETERS, and the PARAMETERS part of PROJECT2{3}
    ExprPtr tooltip;               // UI_TOOLTIP
    std::vector<DimDecl> dims;
};

struct Program {
    std::string script; // its ScriptName
    std::vector<Instruction> code;
    std::map<std::string, int> labels; // LabelKey -> instruction index
};

// The label table's key of a numeric or text label.
std::string LabelKey(double number);
std::string LabelKey(const std::string& text);

struct ParseError {
    int line = 0;
    std::string message;
};

struct ParseResult {
    std::shared_ptr<Program> program;
    std::optional<ParseError> error;
};

ParseResult Parse(const std::string& source, const std::string& scriptName);

// Parse, remembering the last few scripts parsed on this thread: a host runs
// one part's scripts for every copy it places. The program is shared and
// never changed by a run.
ParseResult ParseRemembered(const std::string& source, const std::string& scriptName);

} // namespace gdl
