// Splits a GDL script into tokens. Names are case-insensitive: an
// identifier's `upper` is the form the parser compares.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gdl {

enum class TokenKind { Number, String, Identifier, Symbol, Newline, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;  // a string's content, a symbol ("<=", "["), an identifier as written
    std::string upper; // an identifier in capitals
    double number = 0.0;
    int line = 1;
    bool spaceBefore = false;
};

struct ScanError {
    int line = 0;
    std::string message;
};

// The tokens of a script, ending with End; or the first lexical error.
// Newlines inside parentheses and brackets are dropped, so an argument list
// may run over several lines.
struct ScanResult {
    std::vector<Token> tokens;
    std::optional<ScanError> error;
};

ScanResult Scan(const std::string& source);

} // namespace gdl
