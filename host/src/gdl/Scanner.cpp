/*
 * Cuts the text of a script into tokens in one pass, choosing the kind of each by its first
 * character after skipping blanks and comments. Position, line and bracket depth are shared by the
 * scanning methods, and the depth decides whether a line break becomes a token. The first error
 * stops the scan; otherwise the list is closed with an End token, which the parser relies on.
 */
#include "Scanner.hpp"

#include "Values.hpp"

#include <cctype>
#include <cstdlib>

namespace gdl {

namespace {

bool IsNameStart(char c) {
    // The cast is needed because isalpha is undefined for negative values, which a plain char can
    // have outside ASCII.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '~';
}
bool IsNamePart(char c) {
    return IsNameStart(c) || std::isdigit(static_cast<unsigned char>(c));
}
bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

class Scanner {
public:
    explicit Scanner(const std::string& source) : src(source) {}

    ScanResult Run() {
        ScanResult result;
        while (true) {
            const bool space = SkipBlanks();
            if (at >= src.size()) break;
            const char c = src[at];
            Token token;
            token.line = line;
            token.spaceBefore = space;
            if (c == '\n') {
                ++at;
                ++line;
                // Inside round or square brackets a line break gives no token, so an expression
                // there may span lines. The line is counted all the same. Braces don't have this
                // effect.
                if (depth > 0) continue;
                token.kind = TokenKind::Newline;
            } else if (IsDigit(c) || (c == '.' && at + 1 < src.size() && IsDigit(src[at + 1]))) {
                ScanNumber(token);
            } else if (c == '"' || c == '\'' || c == '`') {
                if (!ScanString(token, result)) return result;
            } else if (IsNameStart(c)) {
                const size_t start = at;
                while (at < src.size() && IsNamePart(src[at]))
                    ++at;
                token.kind = TokenKind::Identifier;
                token.text = src.substr(start, at - start);
                token.upper = UpperCase(token.text);
            } else if (!ScanSymbol(token)) {
                result.error = ScanError{line, std::string("unexpected character '") + Printable(c) + "'"};
                return result;
            }
            result.tokens.push_back(std::move(token));
        }
        Token end;
        end.kind = TokenKind::End;
        end.line = line;
        result.tokens.push_back(end);
        return result;
    }

private:
    // Bytes outside printable ASCII are shown in hexadecimal, so the byte 233 becomes \xE9.
    static std::string Printable(char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 32 && u < 127) return std::string(1, c);
        static const char hex[] = "0123456789ABCDEF";
        return std::string("\\x") + hex[u >> 4] + hex[u & 15];
    }

    // Blanks, carriage returns and comments (from '!' to the end of the line).
    bool SkipBlanks() {
        bool skipped = false;
        while (at < src.size()) {
            const char c = src[at];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++at;
            } else if (c == '!') {
                // Stops before the line break, so that a comment doesn't join its statement to the
                // next one.
                while (at < src.size() && src[at] != '\n')
                    ++at;
            } else {
                break;
            }
            skipped = true;
        }
        return skipped;
    }

    void ScanNumber(Token& token) {
        const size_t start = at;
        while (at < src.size() && IsDigit(src[at]))
            ++at;
        if (at < src.size() && src[at] == '.') {
            ++at;
            while (at < src.size() && IsDigit(src[at]))
                ++at;
        }
        if (at < src.size() && (src[at] == 'e' || src[at] == 'E')) {
            size_t next = at + 1;
            if (next < src.size() && (src[next] == '+' || src[next] == '-')) ++next;
            // The exponent is taken only if a digit follows. In "2else" the number ends at 2 and
            // "else" becomes a name.
            if (next < src.size() && IsDigit(src[next])) {
                at = next;
                while (at < src.size() && IsDigit(src[at]))
                    ++at;
            }
        }
        token.kind = TokenKind::Number;
        token.text = src.substr(start, at - start);
        token.number = std::strtod(token.text.c_str(), nullptr);
    }

    // The string ends at the same kind of quote it began with, so the other kinds may stand inside
    // it. There are no escapes, and a line break before the closing quote is an error.
    bool ScanString(Token& token, ScanResult& result) {
        const char quote = src[at++];
        const size_t start = at;
        while (at < src.size() && src[at] != quote && src[at] != '\n')
            ++at;
        if (at >= src.size() || src[at] != quote) {
            result.error = ScanError{line, "unterminated string"};
            return false;
        }
        token.kind = TokenKind::String;
        token.text = src.substr(start, at - start);
        ++at;
        return true;
    }

    bool ScanSymbol(Token& token) {
        static const std::string twoChar[] = {"<=", ">=", "<>", "**"};
        // The longer symbols are tried first, or "<=" would be read as "<" and "=".
        for (const std::string& symbol : twoChar) {
            if (src.compare(at, 2, symbol) == 0) {
                token.kind = TokenKind::Symbol;
                token.text = symbol;
                at += 2;
                return true;
            }
        }
        static const std::string single = "+-*/^%=#<>&|@()[]{},:";
        const char c = src[at];
        if (single.find(c) == std::string::npos) return false;
        // Both kinds of bracket share one counter, so RANGE [0, 5) balances. A closing bracket too
        // many leaves it at 0.
        if (c == '(' || c == '[') ++depth;
        if ((c == ')' || c == ']') && depth > 0) --depth;
        token.kind = TokenKind::Symbol;
        token.text = std::string(1, c);
        ++at;
        return true;
    }

    // Only a reference, so the text must outlive the scanner.
    const std::string& src;
    size_t at = 0;
    int line = 1;
    int depth = 0;
};

} // namespace

ScanResult Scan(const std::string& source) {
    return Scanner(source).Run();
}

} // namespace gdl
