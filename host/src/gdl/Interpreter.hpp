// Runs parsed scripts: variables, control flow, expressions, and the state
// that the commands share (pens, styles, transformations, the outputs).
#pragma once

#include "GdlRuntime.hpp"
#include "Program.hpp"
#include "Transform.hpp"
#include "Values.hpp"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace gdl {

// Thrown inside a run; the entry points turn it into a ScriptError.
struct ScriptFailure {
    std::string message;
};

// Where a run's commands write.
struct Outputs {
    Drawing2D* drawing = nullptr;
    Model3D* model = nullptr;
    ParameterRun* parameters = nullptr;
    UiDialog* dialog = nullptr;
};

// An expression that names a parameter (or one entry of it).
struct ParameterRef {
    std::string name; // as the part spells it
    int row = 0, column = 0;
};

class Interpreter {
public:
    Interpreter(const host::LibPartRecord& part, const std::vector<host::Parameter>& params,
                const Globals& globals, Outputs outputs);

    // Runs the master script, then the script of `kind`. Stops at the first error.
    std::optional<ScriptError> Run(ScriptKind kind);

    // ---- for the commands and functions
    Datum Eval(const Expr& expr);
    Scalar EvalScalar(const Expr& expr);
    double EvalNumber(const Expr& expr);
    std::string EvalText(const Expr& expr);
    // The integer an expression gives, checked to lie in [low, high].
    int EvalInt(const Expr& expr, int low, int high, const char* what);
    void Assign(const Expr& target, const Datum& value);
    [[noreturn]] void Fail(const std::string& message) const;
    std::optional<ParameterRef> ReferenceOf(const Expr& expr);
    const host::Parameter* FindParameter(const std::string& upperName) const;
    // The step budget, shared with the runs a command starts (PROJECT2).
    long long StepsLeft() const { return globals.stepLimit - steps; }
    void ChargeSteps(long long used);
    void AddMessage(const std::string& text);

    const Globals& globals;
    const host::LibPartRecord& part;
    const std::vector<host::Parameter>& inputParams;
    Outputs out;
    ScriptKind running = ScriptKind::Master; // the script whose output counts
    ScriptKind current = ScriptKind::Master; // the script being run now

    // Drawing state.
    int pen = 1;
    int fill = 0;
    int drawIndex = 0;
    int material = 0;
    int order = 0;
    TextStyle style;
    std::map<std::string, TextStyle> styles; // by name in capitals
    TransformStack<Affine2> transform2;
    TransformStack<Affine3> transform3;
    // The interface script's state.
    int uiPage = 0;
    int uiStyleSize = 0;
    int uiStyleBits = 0;
    std::vector<ValueList> valueLists; // the parameter script's, for the interface script's fields
    std::deque<Scalar> buffer;         // the parameter buffer of PUT, GET, USE and NSP

private:
    void Execute(const Program& program);
    void Step(const Program& program, size_t& pc, std::vector<size_t>& returns);
    void Jump(const Program& program, const Expr& label, size_t& pc);
    void ForStart(const Instruction& ins, size_t& pc);
    void Next(const Program& program, const Instruction& ins, size_t& pc);
    void Dim(const Instruction& ins);
    void Print(const Instruction& ins);
    Datum ReadVariable(const Expr& expr);
    Scalar* Element(Variable& variable, const Expr& expr, bool forWrite);
    Datum Binary(const Expr& expr);
    Datum Unary(const Expr& expr);
    void LoadParameters();
    void LoadGlobals();

    std::unordered_map<std::string, Variable> variables;
    std::unordered_map<std::string, size_t> parameterIndex; // upper name -> index in inputParams
    struct Loop {
        double limit = 0.0;
        double step = 1.0;
    };
    std::map<size_t, Loop> loops; // by the FOR's instruction index
    long long steps = 0;
    int line = 0;
};

// Runs a command of the name table; false when the name is none.
bool RunCommand(Interpreter& interpreter, const Instruction& instruction);
// Calls a function of the name table.
Datum CallFunction(Interpreter& interpreter, const Expr& call);
// The host's global variables, by name in capitals.
std::vector<std::pair<std::string, Scalar>> GlobalVariables(const Globals& globals);
// The host's request services: REQUEST and APPLICATION_QUERY.
Datum Request(Interpreter& interpreter, const Expr& call);
Datum ApplicationQuery(Interpreter& interpreter, const Expr& call);

// A host parameter as a variable, and back.
Variable ToVariable(const host::Parameter& parameter);
// Writes a value into a parameter of the part's kind; the reason when it can't.
std::optional<std::string> StoreValue(host::Parameter& parameter, const Datum& value);

} // namespace gdl
