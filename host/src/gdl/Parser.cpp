/*
 * Turns the text of a script into a flat list of instructions in one pass over its tokens, by
 * recursive descent. The statement methods share one cursor, build expression trees from the
 * tokens and append instructions to the program. A forward jump is emitted before its destination
 * is known and gets its target once the code it skips has been emitted, while a stack of open
 * blocks leads each closing word to the instruction it must complete. Labels are only recorded,
 * since GOTO and GOSUB keep theirs as an expression. An error anywhere is thrown and becomes the
 * error of the result. A small cache for each thread can stand before the whole parse.
 */
#include "Program.hpp"

#include "Names.hpp"
#include "Scanner.hpp"
#include "Values.hpp"

#include <set>
#include <vector>

namespace gdl {

// The prefixes keep numeric and text labels apart in one table: the number 10 gets a key starting
// with "#", the text "10" gets "$10", so a script may define both.
std::string LabelKey(double number) {
    return "#" + NumberText(number);
}
std::string LabelKey(const std::string& text) {
    return "$" + text;
}

namespace {

// Thrown by Fail from any depth of the descent and caught in Run, so the parsing methods need no
// error returns.
struct Failure {
    int line;
    std::string message;
};

enum class BlockKind { If, Else, For, While, Do, Repeat };

// What a closing word needs to know about its opener. For IF, ELSE, FOR and WHILE, `index` is an
// instruction whose target is still to be set; for DO and REPEAT it is the place to jump back to.
struct Block {
    BlockKind kind;
    int index; // the instruction that opened it (or the start of a DO/REPEAT body)
    int line;
    std::string variable; // FOR
};

// These words are not reserved: OneArg takes them as keywords only where they stand alone as an
// argument.
const std::set<std::string>& ArgKeywords() {
    static const std::set<std::string> words{"ALL",         "TOP",     "CUSTOM", "UI_PREV", "UI_NEXT",
                                             "UI_FUNCTION", "UI_LINK", "WIRE",   "SURFACE", "SOLID"};
    return words;
}

// Good for one Run. The token list must not be empty, because Peek falls back on its last token
// and Take computes size() - 1; a successful scan ends the list with an End token.
class Parser {
public:
    Parser(std::vector<Token> tokens, const std::string& script) : toks(std::move(tokens)) {
        program = std::make_shared<Program>();
        program->script = script;
    }

    // The program is put into the result only after the last check, so a failed parse returns an
    // error and a null program, not a half-built one.
    ParseResult Run() {
        ParseResult result;
        try {
            while (Peek().kind != TokenKind::End) {
                if (Peek().kind == TokenKind::Newline) {
                    ++pos;
                    continue;
                }
                Statement();
                EndOfStatement();
            }
            if (!blocks.empty()) Fail(blocks.back().line, MissingEnd(blocks.back().kind));
            result.program = program;
        } catch (const Failure& failure) {
            result.error = ParseError{failure.line, failure.message};
        }
        return result;
    }

private:
    // ---- tokens
    const Token& Peek(int ahead = 0) const {
        const size_t at = pos + static_cast<size_t>(ahead);
        return at < toks.size() ? toks[at] : toks.back();
    }
    // The cursor stays on the last token, so taking End again and again is harmless. The reference
    // points into `toks`, which doesn't change during the parse, so it stays valid after further
    // calls.
    const Token& Take() {
        const Token& token = Peek();
        if (pos < toks.size() - 1) ++pos;
        return token;
    }
    bool IsSymbol(const char* symbol, int ahead = 0) const {
        const Token& t = Peek(ahead);
        return t.kind == TokenKind::Symbol && t.text == symbol;
    }
    // Compares the capitals form, so a keyword matches in any case, but `word` itself must be
    // given in capitals.
    bool IsWord(const char* word, int ahead = 0) const {
        const Token& t = Peek(ahead);
        return t.kind == TokenKind::Identifier && t.upper == word;
    }
    bool AcceptSymbol(const char* symbol) {
        if (!IsSymbol(symbol)) return false;
        Take();
        return true;
    }
    bool AcceptWord(const char* word) {
        if (!IsWord(word)) return false;
        Take();
        return true;
    }
    void ExpectSymbol(const char* symbol) {
        if (!AcceptSymbol(symbol)) Fail(Peek().line, std::string("'") + symbol + "' expected" + Near());
    }
    void ExpectWord(const char* word) {
        if (!AcceptWord(word)) Fail(Peek().line, std::string(word) + " expected" + Near());
    }
    // Being noreturn, it lets methods such as Primary end on a Fail without a return value.
    [[noreturn]] void Fail(int line, const std::string& message) const { throw Failure{line, message}; }
    // Describes the token at the cursor, so it must be called before that token is taken. Long
    // texts are cut to 40 characters.
    std::string Near() const {
        const Token& t = Peek();
        switch (t.kind) {
        case TokenKind::End:
            return " at the end of the script";
        case TokenKind::Newline:
            return " at the end of the line";
        case TokenKind::String:
            return " before \"" + t.text.substr(0, 40) + "\"";
        default:
            return " before '" + t.text.substr(0, 40) + "'";
        }
    }
    // ELSE counts as an end so that the statement in the first branch of a one-line IF stops
    // before it. EndOfStatement does not accept it, so an ELSE that no IF has taken becomes a
    // syntax error.
    bool AtStatementEnd() const {
        const TokenKind kind = Peek().kind;
        return kind == TokenKind::Newline || kind == TokenKind::End || IsWord("ELSE");
    }
    void EndOfStatement() {
        if (Peek().kind == TokenKind::Newline) {
            Take();
        } else if (Peek().kind != TokenKind::End) {
            Fail(Peek().line, "syntax error" + Near());
        }
    }
    void SkipNewlines() {
        while (Peek().kind == TokenKind::Newline)
            Take();
    }

    // ---- instructions
    int Emit(Instruction instruction) {
        program->code.push_back(std::move(instruction));
        return static_cast<int>(program->code.size()) - 1;
    }
    // The index the next instruction will get. Used as a target it may equal the size of the list,
    // when nothing follows the jump.
    int Here() const { return static_cast<int>(program->code.size()); }
    Instruction Make(Op op, int line) {
        Instruction instruction;
        instruction.op = op;
        instruction.line = line;
        return instruction;
    }
    static const char* MissingEnd(BlockKind kind) {
        switch (kind) {
        case BlockKind::If:
        case BlockKind::Else:
            return "IF without ENDIF";
        case BlockKind::For:
            return "FOR without NEXT";
        case BlockKind::While:
            return "WHILE without ENDWHILE";
        case BlockKind::Do:
            return "DO without WHILE";
        case BlockKind::Repeat:
            return "REPEAT without UNTIL";
        }
        return "unclosed block";
    }

    // ---- statements
    void Statement() {
        const Token& first = Peek();
        // A number or string starts a statement only as a label, which the ':' after it decides. A
        // statement may follow on the same line, even another label: in "10: 20: PRINT 1" both
        // labels get the index of the PRINT.
        if ((first.kind == TokenKind::Number || first.kind == TokenKind::String) && IsSymbol(":", 1)) {
            Label();
            if (!AtStatementEnd()) Statement();
            return;
        }
        if (first.kind != TokenKind::Identifier) Fail(first.line, "syntax error" + Near());
        const std::string word = first.upper;
        const int line = first.line;
        if (word == "IF") return If();
        if (word == "ELSE") return Else();
        if (word == "ENDIF") return EndIf();
        if (word == "FOR") return For();
        if (word == "NEXT") return Next();
        if (word == "WHILE") return While();
        if (word == "ENDWHILE") return EndWhile();
        // DO emits nothing. Here() is the first instruction of the body, where the closing WHILE
        // will jump back to.
        if (word == "DO") {
            Take();
            blocks.push_back({BlockKind::Do, Here(), line, {}});
            return;
        }
        if (word == "REPEAT") {
            Take();
            blocks.push_back({BlockKind::Repeat, Here(), line, {}});
            return;
        }
        if (word == "UNTIL") return Until();
        SimpleStatement();
    }

    // A statement that opens no block: what a one-line IF may hold.
    void SimpleStatement() {
        const Token& first = Peek();
        if (first.kind != TokenKind::Identifier) Fail(first.line, "syntax error" + Near());
        const std::string word = first.upper;
        const int line = first.line;
        // The label is read as a full expression and stored unevaluated, so a computed one such as
        // GOTO 100 + i parses too.
        if (word == "GOTO" || word == "GOSUB") {
            Take();
            Instruction jump = Make(word == "GOTO" ? Op::Goto : Op::Gosub, line);
            jump.value = Expression();
            Emit(std::move(jump));
            return;
        }
        if (word == "RETURN") {
            Take();
            Emit(Make(Op::Return, line));
            return;
        }
        if (word == "END" || word == "EXIT") {
            Take();
            Instruction end = Make(Op::End, line);
            while (!AtStatementEnd()) { // return values of a macro: read, not used
                end.args.push_back(ExpressionArg());
                if (!AcceptSymbol(",")) break;
            }
            Emit(std::move(end));
            return;
        }
        // The condition is parsed only to check its syntax and move past it, then dropped; the Nop
        // keeps the statement's place and line.
        if (word == "BREAKPOINT") {
            Take();
            if (!AtStatementEnd()) Expression();
            Emit(Make(Op::Nop, line));
            return;
        }
        if (word == "DIM") return Dim();
        if (word == "PRINT") {
            Take();
            Instruction print = Make(Op::Print, line);
            ArgList(print, false);
            Emit(std::move(print));
            return;
        }
        if (word == "PARAMETERS") {
            Take();
            Instruction command = Make(Op::Command, line);
            command.name = "PARAMETERS";
            NamedList(command.named);
            Emit(std::move(command));
            return;
        }
        // Tested after the words above but before the command names, so a variable that shares its
        // name with a command can still be assigned. A variable called PRINT or DIM can't, since
        // those words have been acted on by now.
        if (IsSymbol("=", 1) || IsSymbol("[", 1)) return Assignment();
        if (word == "DEFINE" || word == "SET") return Command(TwoWordName(word));
        if (IsCommandName(word)) {
            Take();
            return Command(word);
        }
        Fail(line, "unknown command " + first.text);
    }

    // Takes both words and returns the command's name. The SET forms lose their SET, so SET FILL
    // gives "FILL", while DEFINE STYLE keeps both words. The second word must be the last token
    // taken, as Command reads its line from there.
    std::string TwoWordName(const std::string& word) {
        const int line = Take().line;
        const Token& second = Peek();
        if (second.kind != TokenKind::Identifier) Fail(line, word + " needs STYLE");
        const std::string name = word + " " + second.upper;
        if (name == "SET STYLE" || name == "SET FILL" || name == "SET MATERIAL" || name == "SET LINE_TYPE") {
            Take();
            return second.upper;
        }
        if (name == "DEFINE STYLE") {
            Take();
            return name;
        }
        Fail(line, "unknown command " + word + " " + second.text);
    }

    // The label stands for the index of the next instruction, so a jump to it lands on the
    // statement that follows. If the key exists already, emplace changes nothing and the second
    // definition is the one reported.
    void Label() {
        const Token& token = Take();
        const std::string key =
            token.kind == TokenKind::Number ? LabelKey(token.number) : LabelKey(token.text);
        if (!program->labels.emplace(key, Here()).second)
            Fail(token.line, "label " +
                                 (token.kind == TokenKind::Number ? token.text : "\"" + token.text + "\"") +
                                 " defined twice");
        Take(); // ':'
    }

    // The target is read with VariableRef, not Expression: inside an expression "=" is a
    // comparison and would swallow the whole statement.
    void Assignment() {
        const int line = Peek().line;
        Instruction assign = Make(Op::Assign, line);
        assign.targetExpr = VariableRef();
        ExpectSymbol("=");
        assign.value = Expression();
        Emit(std::move(assign));
    }

    void Dim() {
        const int line = Take().line;
        Instruction dim = Make(Op::Dim, line);
        do {
            // Lets the list go on in the next line after DIM itself or after a comma.
            SkipNewlines();
            const Token& name = Take();
            if (name.kind != TokenKind::Identifier) Fail(name.line, "array name expected in DIM");
            DimDecl decl;
            decl.name = name.upper;
            decl.dimensions = 0;
            // Each pair of brackets is one dimension, and a comma inside them is not accepted
            // here, unlike in VariableRef. DIM a[3][] gives two dimensions with the sizes 3 and
            // null; the null keeps the position of the dynamic one.
            while (AcceptSymbol("[")) {
                if (++decl.dimensions > 2) Fail(name.line, "an array has at most two dimensions");
                if (AcceptSymbol("]")) {
                    decl.sizes.push_back(nullptr);
                    continue;
                }
                decl.sizes.push_back(Expression());
                ExpectSymbol("]");
            }
            if (decl.dimensions == 0) Fail(name.line, "'[' expected after " + name.text + " in DIM");
            dim.dims.push_back(std::move(decl));
        } while (AcceptSymbol(","));
        Emit(std::move(dim));
    }

    // Reads three forms: a GOTO or GOSUB straight after the condition, THEN at the end of the
    // line, which opens a block, and THEN with a branch on the same line. Each starts with a
    // JumpIfNot that passes over the true branch.
    void If() {
        const int line = Take().line;
        ExprPtr condition = Expression();
        if (AcceptWord("GOTO") || AcceptWord("GOSUB")) {
            // Accepting the word has moved the cursor on, so the word just taken is at pos - 1.
            const bool gosub = toks[pos - 1].upper == "GOSUB";
            Instruction skip = Make(Op::JumpIfNot, line);
            skip.value = std::move(condition);
            const int skipAt = Emit(std::move(skip));
            Instruction jump = Make(gosub ? Op::Gosub : Op::Goto, line);
            jump.value = Expression();
            Emit(std::move(jump));
            // With the condition's jump at 4 and the GOTO at 5, a false condition continues at 6.
            program->code[skipAt].target = Here();
            return;
        }
        ExpectWord("THEN");
        Instruction skip = Make(Op::JumpIfNot, line);
        skip.value = std::move(condition);
        const int skipAt = Emit(std::move(skip));
        // The target stays open until ELSE or ENDIF sets it. The end of the script is let through
        // as well, so that Run reports the missing ENDIF.
        if (Peek().kind == TokenKind::Newline || Peek().kind == TokenKind::End) {
            blocks.push_back({BlockKind::If, skipAt, line, {}});
            return;
        }
        OneLineBranch(line);
        if (AcceptWord("ELSE")) {
            // This jump must come before the target below is set, or a false condition would land
            // on it and pass over the ELSE branch. For IF a THEN x = 1 ELSE x = 2 starting at 0: 0
            // jumps to 3 if a is false, 1 assigns, 2 jumps to 4, 3 assigns.
            const int jumpAt = Emit(Make(Op::Jump, line));
            program->code[skipAt].target = Here();
            OneLineBranch(line);
            program->code[jumpAt].target = Here();
        } else {
            program->code[skipAt].target = Here();
        }
    }

    // THEN label, THEN statement.
    void OneLineBranch(int line) {
        // A bare number or string is a label to go to. Primary reads just that literal, so in THEN
        // 100 ELSE 200 the ELSE is left for If.
        const TokenKind kind = Peek().kind;
        if (kind == TokenKind::Number || kind == TokenKind::String) {
            Instruction jump = Make(Op::Goto, line);
            jump.value = Primary();
            Emit(std::move(jump));
            return;
        }
        if (IsWord("IF")) return If();
        SimpleStatement();
    }

    // The jump ends the true branch, and the IF's own jump now lands just behind it. The block is
    // replaced, not pushed, so one ENDIF closes both halves and a second ELSE fails.
    void Else() {
        const int line = Take().line;
        if (blocks.empty() || blocks.back().kind != BlockKind::If) Fail(line, "ELSE without IF");
        const int jumpAt = Emit(Make(Op::Jump, line));
        program->code[blocks.back().index].target = Here();
        blocks.back() = {BlockKind::Else, jumpAt, line, {}};
        // A statement may share the line with ELSE. ELSE IF b THEN at the end of a line opens a
        // further block, which needs an ENDIF of its own.
        if (!AtStatementEnd()) Statement();
    }

    void EndIf() {
        const int line = Take().line;
        if (blocks.empty() || (blocks.back().kind != BlockKind::If && blocks.back().kind != BlockKind::Else))
            Fail(line, "ENDIF without IF");
        // `index` is the IF's conditional jump or, after an ELSE, the jump that ends the true
        // branch; both must land here.
        program->code[blocks.back().index].target = Here();
        blocks.pop_back();
    }

    void For() {
        const int line = Take().line;
        Instruction start = Make(Op::ForStart, line);
        const Token& name = Peek();
        if (name.kind != TokenKind::Identifier) Fail(line, "loop variable expected after FOR");
        start.targetExpr = VariableRef();
        if (!start.targetExpr->items.empty()) Fail(line, "a loop variable can't be an array element");
        ExpectSymbol("=");
        start.value = Expression();
        ExpectWord("TO");
        start.limit = Expression();
        if (AcceptWord("STEP")) start.step = Expression();
        // The name must be copied before Emit, because moving the instruction takes targetExpr
        // with it.
        const std::string variable = start.targetExpr->text;
        blocks.push_back({BlockKind::For, Emit(std::move(start)), line, variable});
    }

    // Closes the innermost loop; naming the variable is optional, but a name given must be that
    // loop's. The two instructions end up pointing at each other: with FOR at 2 and NEXT at 5,
    // NEXT gets the target 2 and FOR the target 5.
    void Next() {
        const int line = Take().line;
        if (blocks.empty() || blocks.back().kind != BlockKind::For) Fail(line, "NEXT without FOR");
        const Block block = blocks.back();
        if (Peek().kind == TokenKind::Identifier && !IsWord("ELSE")) {
            const Token& name = Take();
            if (name.upper != block.variable)
                Fail(line, "NEXT " + name.text + " closes the loop of another variable");
        }
        Instruction next = Make(Op::Next, line);
        next.target = block.index;
        const int nextAt = Emit(std::move(next));
        program->code[block.index].target = nextAt;
        blocks.pop_back();
    }

    // WHILE either opens a loop or closes a DO. It closes when the innermost block is a DO and no
    // DO follows the condition, so a WHILE loop directly inside a DO body must be written WHILE
    // condition DO.
    void While() {
        const int line = Take().line;
        ExprPtr condition = Expression();
        const bool hasDo = AcceptWord("DO");
        if (!hasDo && !blocks.empty() && blocks.back().kind == BlockKind::Do) {
            // The test comes after the body, so the body runs at least once. With the body at 3
            // and 4, this becomes 5 and jumps back to 3 while the condition holds.
            Instruction again = Make(Op::JumpIf, line);
            again.value = std::move(condition);
            again.target = blocks.back().index;
            Emit(std::move(again));
            blocks.pop_back();
            return;
        }
        Instruction skip = Make(Op::JumpIfNot, line);
        skip.value = std::move(condition);
        blocks.push_back({BlockKind::While, Emit(std::move(skip)), line, {}});
    }

    // Jumps back to the conditional jump, not to the body, so the condition is evaluated before
    // each round. The exit target is set after this jump is emitted; otherwise leaving the loop
    // would land on it and start over.
    void EndWhile() {
        const int line = Take().line;
        if (blocks.empty() || blocks.back().kind != BlockKind::While) Fail(line, "ENDWHILE without WHILE");
        Instruction back = Make(Op::Jump, line);
        back.target = blocks.back().index;
        Emit(std::move(back));
        program->code[blocks.back().index].target = Here();
        blocks.pop_back();
    }

    // Jumps back while the condition is false, the opposite of DO ... WHILE.
    void Until() {
        const int line = Take().line;
        if (blocks.empty() || blocks.back().kind != BlockKind::Repeat) Fail(line, "UNTIL without REPEAT");
        Instruction again = Make(Op::JumpIfNot, line);
        again.value = Expression();
        again.target = blocks.back().index;
        Emit(std::move(again));
        blocks.pop_back();
    }

    // The command's name must have been taken just before the call, since the line comes from the
    // token behind the cursor.
    void Command(const std::string& name) {
        const int line = toks[pos - 1].line;
        Instruction command = Make(Op::Command, line);
        command.name = name;
        // The brace must touch the name, as in PROJECT2{3}. Without it the variant stays 0.
        if (IsSymbol("{") && !Peek().spaceBefore) {
            Take();
            const Token& n = Take();
            if (n.kind != TokenKind::Number) Fail(line, "version number expected in " + name + "{}");
            command.variant = static_cast<int>(n.number);
            ExpectSymbol("}");
        }
        ArgList(command, TakesLeadingName(name));
        Emit(std::move(command));
    }

    // Arguments up to the end of the statement, with the suffixes
    // UI_TOOLTIP text and PARAMETERS name = value, ...
    void ArgList(Instruction& command, bool leadingName) {
        if (leadingName && !AtArgsEnd()) {
            Arg arg;
            // Postfix reads a single operand, so the comma after the leading name can be left out:
            // n -1, 2 gives the three arguments n, -1 and 2, where Expression would read n - 1 as
            // one.
            arg.expr = Postfix();
            command.args.push_back(std::move(arg));
            if (!AcceptSymbol(",")) {
                if (AtArgsEnd()) return Suffixes(command);
            } else {
                SkipNewlines();
            }
        }
        // A comma at the end of a line continues the list on the next. Without a comma the list
        // ends, and whatever is left over is reported by EndOfStatement.
        while (!AtArgsEnd()) {
            command.args.push_back(OneArg());
            if (!AcceptSymbol(",")) break;
            SkipNewlines();
        }
        Suffixes(command);
    }

    bool AtArgsEnd() const { return AtStatementEnd() || IsWord("UI_TOOLTIP") || IsWord("PARAMETERS"); }

    // The suffixes may come in either order and repeat: a later UI_TOOLTIP replaces the earlier
    // one, while PARAMETERS adds to the list.
    void Suffixes(Instruction& command) {
        while (true) {
            if (AcceptWord("UI_TOOLTIP")) {
                command.tooltip = Expression();
            } else if (AcceptWord("PARAMETERS")) {
                NamedList(command.named);
            } else {
                return;
            }
        }
    }

    // The token after the word decides: TOP followed by a comma is a keyword, but in TOP + 1 it is
    // a variable.
    Arg OneArg() {
        const Token& t = Peek();
        if (t.kind == TokenKind::Identifier && ArgKeywords().count(t.upper) &&
            (IsSymbol(",", 1) || Peek(1).kind == TokenKind::Newline || Peek(1).kind == TokenKind::End ||
             (Peek(1).kind == TokenKind::Identifier && Peek(1).upper == "UI_TOOLTIP"))) {
            Arg arg;
            arg.kind = Arg::Keyword;
            arg.keyword = Take().upper;
            return arg;
        }
        if (t.kind == TokenKind::Identifier && t.upper == "RANGE" && (IsSymbol("[", 1) || IsSymbol("(", 1)))
            return RangeArg();
        return ExpressionArg();
    }

    Arg ExpressionArg() {
        Arg arg;
        arg.expr = Expression();
        return arg;
    }

    // A square bracket includes its bound, a round one excludes it, and the two may be mixed:
    // RANGE [0, 5) includes 0 but not 5. A bound left out stays null, as the lower one in RANGE (,
    // 5]. STEP needs both its start and its step.
    Arg RangeArg() {
        Take();
        Arg arg;
        arg.kind = Arg::Range;
        arg.lowerIncluded = Take().text == "[";
        if (!IsSymbol(",")) arg.lower = Expression();
        ExpectSymbol(",");
        if (!IsSymbol("]") && !IsSymbol(")")) arg.upper = Expression();
        const Token& close = Take();
        if (close.text != "]" && close.text != ")") Fail(close.line, "']' or ')' expected to close RANGE");
        arg.upperIncluded = close.text == "]";
        if (AcceptWord("STEP")) {
            arg.stepStart = Expression();
            ExpectSymbol(",");
            arg.step = Expression();
        }
        return arg;
    }

    // Needs at least one entry and appends to what `named` already holds. A line may break before
    // each name.
    void NamedList(std::vector<NamedValue>& named) {
        do {
            SkipNewlines();
            if (Peek().kind != TokenKind::Identifier) Fail(Peek().line, "parameter name expected" + Near());
            NamedValue item;
            item.target = VariableRef();
            ExpectSymbol("=");
            item.value = Expression();
            named.push_back(std::move(item));
        } while (AcceptSymbol(","));
    }

    // ---- expressions, lowest precedence first
    ExprPtr Node(ExprKind kind, int line) {
        auto node = std::make_unique<Expr>();
        node->kind = kind;
        node->line = line;
        return node;
    }
    ExprPtr BinaryNode(const std::string& op, ExprPtr left, ExprPtr right, int line) {
        ExprPtr node = Node(ExprKind::Binary, line);
        node->op = op;
        node->items.push_back(std::move(left));
        node->items.push_back(std::move(right));
        return node;
    }

    // Expression, Unary and Power share this counter, which bounds the recursion at 200 levels so
    // that deep nesting gives an error instead of exhausting the stack. A failure leaves it
    // raised, which doesn't matter as the parse ends there.
    ExprPtr Expression() {
        if (++depth > 200) Fail(Peek().line, "expression nested too deeply");
        ExprPtr result = Exor();
        --depth;
        return result;
    }

    template <typename Next>
    ExprPtr BinaryLevel(Next next, std::initializer_list<std::pair<const char*, const char*>> ops) {
        ExprPtr left = (this->*next)();
        while (true) {
            const Token& t = Peek();
            const char* matched = nullptr;
            for (const auto& [spelling, op] : ops) {
                if ((t.kind == TokenKind::Symbol && t.text == spelling) ||
                    (t.kind == TokenKind::Identifier && t.upper == spelling)) {
                    matched = op;
                    break;
                }
            }
            if (!matched) return left;
            const int line = Take().line;
            // A line that ends in an operator continues on the next one. A line that starts with
            // an operator does not continue the one before, unless brackets are open.
            SkipNewlines();
            left = BinaryNode(matched, std::move(left), (this->*next)(), line);
        }
    }

    // The loosest level; each one below binds tighter, so a | b & c is a OR (b AND c).
    ExprPtr Exor() { return BinaryLevel(&Parser::Or, {{"@", "EXOR"}, {"EXOR", "EXOR"}}); }
    ExprPtr Or() { return BinaryLevel(&Parser::And, {{"|", "OR"}, {"OR", "OR"}}); }
    ExprPtr And() { return BinaryLevel(&Parser::Comparison, {{"&", "AND"}, {"AND", "AND"}}); }
    ExprPtr Comparison() {
        return BinaryLevel(
            &Parser::Additive,
            {{"=", "="}, {"<>", "<>"}, {"#", "<>"}, {"<=", "<="}, {">=", ">="}, {"<", "<"}, {">", ">"}});
    }
    ExprPtr Additive() { return BinaryLevel(&Parser::Multiplicative, {{"+", "+"}, {"-", "-"}}); }
    ExprPtr Multiplicative() {
        return BinaryLevel(&Parser::Unary, {{"*", "*"}, {"/", "/"}, {"%", "MOD"}, {"MOD", "MOD"}});
    }

    // Signs and NOT bind looser than "^" but tighter than the other operators: -2^2 is -(2^2), and
    // NOT a = b is (NOT a) = b. NOT directly before "(" is not handled here but read as a call by
    // NamedPrimary.
    ExprPtr Unary() {
        const Token& t = Peek();
        if ((t.kind == TokenKind::Symbol && (t.text == "-" || t.text == "+")) ||
            (t.kind == TokenKind::Identifier && t.upper == "NOT" && !IsSymbol("(", 1))) {
            const int line = t.line;
            const std::string op = t.kind == TokenKind::Symbol ? t.text : "NOT";
            Take();
            if (++depth > 200) Fail(line, "expression nested too deeply");
            ExprPtr node = Node(ExprKind::Unary, line);
            node->op = op;
            node->items.push_back(Unary());
            --depth;
            return node;
        }
        return Power();
    }

    ExprPtr Power() {
        ExprPtr base = Postfix();
        if (IsSymbol("^") || IsSymbol("**")) {
            const int line = Take().line;
            SkipNewlines();
            // Counted here as well, because a chain such as 2^2^2 recurses through Unary without
            // passing Expression.
            if (++depth > 200) Fail(line, "expression nested too deeply");
            // Going through Unary also allows a signed exponent, as in 2^-1.
            ExprPtr exponent = Unary(); // right-associative: 2^3^2 = 2^9
            --depth;
            return BinaryNode("^", std::move(base), std::move(exponent), line);
        }
        return base;
    }

    ExprPtr Postfix() { return Primary(); }

    ExprPtr Primary() {
        const Token& t = Peek();
        switch (t.kind) {
        case TokenKind::Number: {
            ExprPtr node = Node(ExprKind::Number, t.line);
            node->number = Take().number;
            return node;
        }
        case TokenKind::String: {
            ExprPtr node = Node(ExprKind::String, t.line);
            node->text = Take().text;
            return node;
        }
        case TokenKind::Identifier:
            return NamedPrimary();
        case TokenKind::Symbol:
            if (t.text == "(") {
                Take();
                // Brackets leave no node of their own; the shape of the tree keeps the grouping.
                ExprPtr inner = Expression();
                ExpectSymbol(")");
                return inner;
            }
            // Reached when ArgList reads a signed leading argument, as that path enters below
            // Unary.
            if (t.text == "-" || t.text == "+") return Unary();
            break;
        default:
            break;
        }
        Fail(t.line, "expression expected" + Near());
    }

    ExprPtr NamedPrimary() {
        const Token& t = Peek();
        // PI is a call even without brackets and then has no arguments. Any other name is a
        // function only before "(", and an unknown one fails here, not when the script runs.
        if (IsSymbol("(", 1) || t.upper == "PI") {
            if (!IsFunctionName(t.upper)) Fail(t.line, "unknown function " + t.text);
            ExprPtr call = Node(ExprKind::Call, t.line);
            call->text = Take().upper;
            if (AcceptSymbol("(")) {
                if (!AcceptSymbol(")")) {
                    do {
                        call->items.push_back(Expression());
                    } while (AcceptSymbol(","));
                    ExpectSymbol(")");
                }
            }
            return call;
        }
        return VariableRef();
    }

    // Serves both reads and assignment targets. a[1,2] and a[1][2] give the same node with two
    // indices; a third index fails either way.
    ExprPtr VariableRef() {
        const Token& name = Take();
        if (name.kind != TokenKind::Identifier) Fail(name.line, "name expected");
        ExprPtr node = Node(ExprKind::Variable, name.line);
        node->text = name.upper;
        while (AcceptSymbol("[")) {
            do {
                if (node->items.size() >= 2) Fail(name.line, "an array has at most two dimensions");
                node->items.push_back(Expression());
            } while (AcceptSymbol(","));
            ExpectSymbol("]");
        }
        return node;
    }

    std::vector<Token> toks;
    size_t pos = 0;
    int depth = 0;
    // Innermost block last. Closing words look only at the last entry, so blocks must be properly
    // nested.
    std::vector<Block> blocks;
    std::shared_ptr<Program> program;
};

} // namespace

// The whole text is scanned first, so a bad character near the end is reported ahead of a syntax
// error further up.
ParseResult Parse(const std::string& source, const std::string& scriptName) {
    ScanResult scanned = Scan(source);
    if (scanned.error) return ParseResult{nullptr, ParseError{scanned.error->line, scanned.error->message}};
    return Parser(std::move(scanned.tokens), scriptName).Run();
}

// The cache belongs to the thread, so it needs no lock. Name and full text must both match, and
// failed parses are remembered too, with their error.
ParseResult ParseRemembered(const std::string& source, const std::string& scriptName) {
    struct Remembered {
        std::string scriptName;
        std::string source;
        ParseResult result;
    };
    constexpr size_t kRemembered = 16;
    thread_local std::vector<Remembered> remembered;
    thread_local size_t nextSlot = 0;
    for (const Remembered& entry : remembered)
        if (entry.source == source && entry.scriptName == scriptName) return entry.result;
    Remembered entry{scriptName, source, Parse(source, scriptName)};
    // Copied before the entry is moved into the cache. The copy shares the program with the entry,
    // so it stays valid when the entry is replaced.
    ParseResult result = entry.result;
    if (remembered.size() < kRemembered) {
        remembered.push_back(std::move(entry));
    } else {
        // Once 16 entries are held, the oldest is replaced in turn: the 17th script takes slot 0,
        // the 18th slot 1. A hit does not renew an entry.
        remembered[nextSlot] = std::move(entry);
        nextSlot = (nextSlot + 1) % kRemembered;
    }
    return result;
}

} // namespace gdl
