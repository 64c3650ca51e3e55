// The commands as a name table, one table per group, and the helpers their
// handlers share to take their arguments.
#pragma once

#include "Interpreter.hpp"

#include <string>
#include <vector>

namespace gdl {

using CommandRun = void (*)(Interpreter&, const Instruction&);

struct CommandEntry {
    const char* name; // in capitals; "DEFINE STYLE" for the two-word form
    CommandRun run;
    bool leadingName = false; // its first argument may stand without a comma
};

const std::vector<CommandEntry>& BufferCommands();
const std::vector<CommandEntry>& Commands2D();
const std::vector<CommandEntry>& Commands3D();
const std::vector<CommandEntry>& ParameterCommands();
const std::vector<CommandEntry>& InterfaceCommands();

// Fails unless the command has from `low` to `high` arguments.
void CheckArgCount(Interpreter& in, const Instruction& ins, size_t low, size_t high);
// The expression of argument i; fails for a keyword or a range there.
const Expr& ArgExpr(Interpreter& in, const Instruction& ins, size_t i);
double ArgNumber(Interpreter& in, const Instruction& ins, size_t i);
int ArgInt(Interpreter& in, const Instruction& ins, size_t i, int low, int high);
std::string ArgText(Interpreter& in, const Instruction& ins, size_t i);
// All arguments as numbers, their count checked.
std::vector<double> ArgNumbers(Interpreter& in, const Instruction& ins, size_t low, size_t high);
// Argument i as a picture reference: a name, or an embedded index as text.
std::string ArgPicture(Interpreter& in, const Instruction& ins, size_t i);

// The edited parameter of a hotspot, and its role from the flags.
HotspotRole RoleOf(int flags);

} // namespace gdl
