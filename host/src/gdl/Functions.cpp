// The functions as a name table: arithmetic, trigonometry in degrees, texts,
// arrays, and the host's request services.
#include "Interpreter.hpp"
#include "Names.hpp"

#include <cmath>
#include <cstdio>
#include <map>

namespace gdl {

namespace {

using FunctionRun = Datum (*)(Interpreter&, const Expr&);

// A Datum whose array pointer is null is a single value; Num and Txt wrap the results of the
// functions in this form.
Datum Num(double value) {
    return Datum{Scalar::Number(value), nullptr};
}
Datum Txt(std::string value) {
    return Datum{Scalar::Text(std::move(value)), nullptr};
}

// Fails unless the call has from `low` to `high` arguments. It has to run before Arg and TextArg,
// which index the argument list without checking its length.
void Arity(Interpreter& in, const Expr& call, size_t low, size_t high) {
    const size_t n = call.items.size();
    if (n >= low && n <= high) return;
    in.Fail(call.text + ": wrong number of arguments: " + std::to_string(n) + " given, " +
            (low == high ? std::to_string(low) : std::to_string(low) + " to " + std::to_string(high)) +
            " needed");
}

// Evaluates argument i, counted from 0, and insists on a number; the message counts from 1. The
// argument is evaluated anew at each call, so handlers read it once and keep the value.
double Arg(Interpreter& in, const Expr& call, size_t i) {
    const Scalar value = in.EvalScalar(*call.items[i]);
    if (value.isText)
        in.Fail(call.text + ": wrong argument type: argument " + std::to_string(i + 1) + " must be a number");
    return value.number;
}

std::string TextArg(Interpreter& in, const Expr& call, size_t i) {
    const Scalar value = in.EvalScalar(*call.items[i]);
    if (!value.isText)
        in.Fail(call.text + ": wrong argument type: argument " + std::to_string(i + 1) + " must be a text");
    return value.text;
}

double One(Interpreter& in, const Expr& call) {
    Arity(in, call, 1, 1);
    return Arg(in, call, 0);
}

// Multiplying turns degrees into radians for SIN, COS and TAN; dividing turns the results of ATN,
// ACS and ASN back into degrees.
constexpr double degree = M_PI / 180.0;

Datum Abs(Interpreter& in, const Expr& c) {
    return Num(std::fabs(One(in, c)));
}
Datum Sqr(Interpreter& in, const Expr& c) {
    const double x = One(in, c);
    if (x < 0) in.Fail("SQR of a negative number: " + NumberText(x));
    return Num(std::sqrt(x));
}
Datum Sin(Interpreter& in, const Expr& c) {
    return Num(std::sin(One(in, c) * degree));
}
Datum Cos(Interpreter& in, const Expr& c) {
    return Num(std::cos(One(in, c) * degree));
}
Datum Tan(Interpreter& in, const Expr& c) {
    return Num(std::tan(One(in, c) * degree));
}
Datum Atn(Interpreter& in, const Expr& c) {
    return Num(std::atan(One(in, c)) / degree);
}
Datum Acs(Interpreter& in, const Expr& c) {
    const double x = One(in, c);
    // Written as a negated range so that a NaN, for which every comparison is false, fails as
    // well.
    if (!(x >= -1.0 && x <= 1.0)) in.Fail("ACS argument out of range [-1, 1]: " + NumberText(x));
    return Num(std::acos(x) / degree);
}
Datum Asn(Interpreter& in, const Expr& c) {
    const double x = One(in, c);
    if (!(x >= -1.0 && x <= 1.0)) in.Fail("ASN argument out of range [-1, 1]: " + NumberText(x));
    return Num(std::asin(x) / degree);
}
Datum Exp(Interpreter& in, const Expr& c) {
    return Num(std::exp(One(in, c)));
}
Datum Log(Interpreter& in, const Expr& c) {
    const double x = One(in, c);
    if (!(x > 0)) in.Fail("LOG of a number not above 0: " + NumberText(x));
    return Num(std::log(x));
}
Datum Lgt(Interpreter& in, const Expr& c) {
    const double x = One(in, c);
    if (!(x > 0)) in.Fail("LGT of a number not above 0: " + NumberText(x));
    return Num(std::log10(x));
}
Datum Int(Interpreter& in, const Expr& c) {
    // Rounds towards minus infinity, not towards zero: INT(-2.5) is -3.
    return Num(std::floor(One(in, c)));
}
Datum Fra(Interpreter& in, const Expr& c) {
    const double x = One(in, c);
    // Matches INT, so the result is not negative for negative numbers either: FRA(-2.25) is -2.25
    // + 3 = 0.75.
    return Num(x - std::floor(x));
}
Datum RoundInt(Interpreter& in, const Expr& c) {
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    return Num(std::round(One(in, c)));
}
Datum Ceil(Interpreter& in, const Expr& c) {
    return Num(std::ceil(One(in, c)));
}
Datum Sgn(Interpreter& in, const Expr& c) {
    const double x = One(in, c);
    return Num(x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0);
}
Datum Pi(Interpreter& in, const Expr& c) {
    Arity(in, c, 0, 0);
    return Num(M_PI);
}
Datum Not(Interpreter& in, const Expr& c) {
    return Num(One(in, c) == 0.0 ? 1.0 : 0.0);
}

// MIN and MAX of numbers and of whole arrays.
Datum Extreme(Interpreter& in, const Expr& c, bool max) {
    if (c.items.empty()) Arity(in, c, 1, SIZE_MAX);
    // Tells whether a value has been taken yet. Without it the starting 0 would compete, and
    // MAX(-3, -5) would give 0 instead of -3.
    bool any = false;
    double best = 0.0;
    auto take = [&](const Scalar& value) {
        if (value.isText) in.Fail(c.text + ": wrong argument type: a text");
        if (!any || (max ? value.number > best : value.number < best)) best = value.number;
        any = true;
    };
    for (const ExprPtr& item : c.items) {
        const Datum value = in.Eval(*item);
        if (!value.IsArray()) {
            take(value.scalar);
            continue;
        }
        for (const Scalar& cell : value.array->cells)
            take(cell);
    }
    // Reached when every argument was an array without cells, as there is no value to return then.
    if (!any) in.Fail(c.text + " of an empty array");
    return Num(best);
}
Datum Min(Interpreter& in, const Expr& c) {
    return Extreme(in, c, false);
}
Datum Max(Interpreter& in, const Expr& c) {
    return Extreme(in, c, true);
}

Datum BitTest(Interpreter& in, const Expr& c) {
    Arity(in, c, 2, 2);
    const double x = Arg(in, c, 0), bit = Arg(in, c, 1);
    // Doubles hold whole numbers exactly up to 2^53, a little above 9e15, so the limits keep the
    // conversion to an integer exact and the shift within its width. The negated form turns NaN
    // away too.
    if (!(bit >= 0 && bit < 53) || !(std::fabs(x) < 9e15)) in.Fail("BITTEST argument out of range");
    // Fractions are cut off before the bit is read. BITTEST(6, 1) is 1 and BITTEST(6, 0) is 0, as
    // 6 is 110 in binary.
    return Num((static_cast<long long>(x) >> static_cast<int>(bit)) & 1);
}

Datum BitSet(Interpreter& in, const Expr& c) {
    Arity(in, c, 2, 3);
    const double x = Arg(in, c, 0), bit = Arg(in, c, 1);
    // Without a third argument the bit is set; a third argument of 0 clears it. BITSET(5, 1) gives
    // 7 and BITSET(5, 0, 0) gives 4.
    const bool on = c.items.size() < 3 || Arg(in, c, 2) != 0.0;
    if (!(bit >= 0 && bit < 53) || !(std::fabs(x) < 9e15)) in.Fail("BITSET argument out of range");
    const long long mask = 1LL << static_cast<int>(bit);
    const long long value = static_cast<long long>(x);
    return Num(static_cast<double>(on ? value | mask : value & ~mask));
}

// ---- texts, counted in characters (code points)
std::u32string Chars(const std::string& text) {
    // Goes through UTF-16 and joins each surrogate pair into one element, so lengths and positions
    // count characters, not bytes. The pair D83D DE00 becomes 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600.
    std::u32string out;
    const std::u16string wide = ToUtf16(text);
    for (size_t i = 0; i < wide.size(); ++i) {
        char32_t c = wide[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
        out += c;
    }
    return out;
}

std::string Utf8(const std::u32string& chars) {
    std::u16string wide;
    for (char32_t c : chars) {
        // The reverse of Chars: a character above the 16-bit range is split again into two
        // surrogates of 10 bits each, 0x1F600 into D83D and DE00.
        if (c >= 0x10000) {
            wide += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            wide += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            wide += static_cast<char16_t>(c);
        }
    }
    return ToUtf8(wide);
}

Datum Str(Interpreter& in, const Expr& c) {
    Arity(in, c, 2, 3);
    if (c.items.size() == 2) { // STR(format, number)
        const std::string format = TextArg(in, c, 0);
        return Txt(FormatNumber(format, Arg(in, c, 1)));
    }
    const double x = Arg(in, c, 0), length = Arg(in, c, 1), fractions = Arg(in, c, 2);
    // These limits also bound the output: the largest double has 309 digits before the point, so
    // with sign, point and 20 fractions it stays well inside the buffer.
    if (!(length >= 0 && length <= 100) || !(fractions >= 0 && fractions <= 20))
        in.Fail("STR: length or fractions out of range");
    char buffer[512];
    // The length is a minimum, filled up with blanks on the left: STR(3.14159, 8, 2) gives 3.14
    // after four blanks. A longer number is not cut.
    std::snprintf(buffer, sizeof buffer, "%*.*f", static_cast<int>(length), static_cast<int>(fractions), x);
    return Txt(buffer);
}

Datum StrLen(Interpreter& in, const Expr& c) {
    Arity(in, c, 1, 1);
    return Num(static_cast<double>(Chars(TextArg(in, c, 0)).size()));
}

Datum StrSub(Interpreter& in, const Expr& c) {
    Arity(in, c, 3, 3);
    const std::u32string chars = Chars(TextArg(in, c, 0));
    const double start = Arg(in, c, 1), count = Arg(in, c, 2);
    if (!std::isfinite(start) || !std::isfinite(count)) in.Fail("STRSUB: wrong position");
    // Positions count from 1 and the wanted range is clipped to the text. STRSUB("abcdef", 5, 10)
    // runs from 5 to 6 and gives "ef"; a start of 0 with count 3 covers 0 to 2 and gives "ab".
    const double first = std::max(1.0, std::round(start));
    const double last =
        std::min(static_cast<double>(chars.size()), std::round(start) + std::round(count) - 1);
    // Covers a count of 0 or less and a start behind the end. It must come before the conversion
    // below, where a negative length would not fit an unsigned size.
    if (last < first) return Txt("");
    return Txt(Utf8(chars.substr(static_cast<size_t>(first) - 1, static_cast<size_t>(last - first + 1))));
}

Datum StrStr(Interpreter& in, const Expr& c) {
    Arity(in, c, 2, 3);
    std::u32string text = Chars(TextArg(in, c, 0)), part = Chars(TextArg(in, c, 1));
    if (c.items.size() == 3 && Arg(in, c, 2) != 0.0) { // case-insensitive
        // Only ASCII letters are folded, so accented letters still have to match in case.
        for (auto* s : {&text, &part})
            for (char32_t& ch : *s)
                if (ch < 128) ch = static_cast<char32_t>(std::toupper(static_cast<int>(ch)));
    }
    const size_t at = text.find(part);
    // The position counts from 1, which leaves 0 free for not found. An empty part is found at
    // once and gives 1.
    return Num(at == std::u32string::npos ? 0.0 : static_cast<double>(at + 1));
}

Datum Case(Interpreter& in, const Expr& c, bool upper) {
    Arity(in, c, 1, 1);
    std::string text = TextArg(in, c, 0);
    for (char& ch : text) {
        const unsigned char u = static_cast<unsigned char>(ch);
        // Works on bytes: those from 128 up belong to multi-byte UTF-8 characters and are left
        // alone, as changing one would break the character.
        if (u < 128) ch = static_cast<char>(upper ? std::toupper(u) : std::tolower(u));
    }
    return Txt(text);
}
Datum StrToUpper(Interpreter& in, const Expr& c) {
    return Case(in, c, true);
}
Datum StrToLower(Interpreter& in, const Expr& c) {
    return Case(in, c, false);
}

// SPLIT(text, format, variables...): reads %n numbers and %s words into the
// variables; the count of values read.
Datum Split(Interpreter& in, const Expr& c) {
    Arity(in, c, 3, 1000);
    const std::string text = TextArg(in, c, 0), format = TextArg(in, c, 1);
    // `at` walks through the text and `target` through the variables, which begin with the third
    // argument. The loop ends with the format, when the variables run out, or at the first part
    // that does not match; values assigned until then stay.
    size_t at = 0, target = 2;
    int read = 0;
    auto blanks = [&] {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
    };
    for (size_t f = 0; f < format.size() && target < c.items.size(); ++f) {
        if (format[f] != '%' || f + 1 >= format.size()) {
            // A blank in the format matches any run of blanks and tabs, even none; other
            // characters must match exactly. A % at the very end counts as such a character.
            if (format[f] == ' ') {
                blanks();
            } else if (at < text.size() && text[at] == format[f]) {
                ++at;
            } else {
                break;
            }
            continue;
        }
        const char kind = format[++f];
        blanks();
        if (kind == 'n') {
            const std::string rest = text.substr(at, 64);
            char* end = nullptr;
            const double number = std::strtod(rest.c_str(), &end);
            // strtod leaves `end` at the start when it finds no number, so reading stops without
            // touching the variable.
            if (end == rest.c_str()) break;
            at += static_cast<size_t>(end - rest.c_str());
            in.Assign(*c.items[target++], Num(number));
        } else if (kind == 's') {
            const size_t start = at;
            // A word runs to the next blank whatever the format says next: "%s,%n" on "a,5" reads
            // "a,5" as one word, then misses the comma and returns 1.
            while (at < text.size() && text[at] != ' ' && text[at] != '\t')
                ++at;
            if (at == start) break;
            in.Assign(*c.items[target++], Txt(text.substr(start, at - start)));
        } else {
            in.Fail("SPLIT: unknown format %" + std::string(1, kind));
        }
        ++read;
    }
    // For SPLIT("12 abc", "%n %s", n, s) the number takes two characters, the blank one, the word
    // the rest, and the result is 2.
    return Num(read);
}

// Returns a bare pointer into `holder`, or null for a single value. The caller owns the holder and
// must keep it alive while it uses the pointer.
const Array* ArrayArg(Interpreter& in, const Expr& c, Datum& holder) {
    Arity(in, c, 1, 1);
    holder = in.Eval(*c.items[0]);
    return holder.array.get();
}
Datum VarDim1(Interpreter& in, const Expr& c) {
    Datum holder;
    const Array* array = ArrayArg(in, c, holder);
    // A single value has no dimensions and gives 0, which lets a script tell it from an array.
    return Num(array ? array->dim1 : 0);
}
Datum VarDim2(Interpreter& in, const Expr& c) {
    Datum holder;
    const Array* array = ArrayArg(in, c, holder);
    return Num(array ? array->dim2 : 0);
}
Datum VarType(Interpreter& in, const Expr& c) {
    Arity(in, c, 1, 1);
    const Datum value = in.Eval(*c.items[0]);
    // An array is judged by its first cell alone; one without cells counts as numbers.
    const bool text =
        value.IsArray() ? !value.array->cells.empty() && value.array->cells[0].isText : value.scalar.isText;
    return Num(text ? 2 : 1);
}

// STW: a text's width in millimetres on paper in the current style; the
// stand-in has no font metrics and takes 0.6 of the size for every character.
Datum Stw(Interpreter& in, const Expr& c) {
    Arity(in, c, 1, 1);
    const Scalar value = in.EvalScalar(*c.items[0]);
    const std::string text = value.isText ? value.text : NumberText(value.number);
    // Four characters at size 2.5 give 4 * 2.5 * 0.6 = 6. The size comes from the style that STYLE
    // last made current.
    return Num(static_cast<double>(Chars(text).size()) * in.style.size * 0.6);
}

// Counts the same stack that DEL pops, chosen by the running script in the same way. A script can
// keep the count, add transformations, and later delete just the difference.
Datum Ntr(Interpreter& in, const Expr& c) {
    Arity(in, c, 0, 0);
    return Num(
        static_cast<double>(in.running == ScriptKind::ThreeD ? in.transform3.Size() : in.transform2.Size()));
}

// GET(1) takes the buffer's first value, USE(1) reads it; a count other
// than 1 would spread over several arguments, which is not done here.
Datum FromBuffer(Interpreter& in, const Expr& c, bool take) {
    Arity(in, c, 1, 1);
    const double n = Arg(in, c, 0);
    if (n != 1.0) in.Fail(c.text + "(" + NumberText(n) + "): only one value at a time is taken here");
    if (in.buffer.empty()) in.Fail(c.text + ": the buffer is empty");
    // Copied before pop_front, which destroys the element in the buffer.
    const Scalar value = in.buffer.front();
    if (take) in.buffer.pop_front();
    return Datum{value, nullptr};
}
Datum Get(Interpreter& in, const Expr& c) {
    return FromBuffer(in, c, true);
}
Datum Use(Interpreter& in, const Expr& c) {
    return FromBuffer(in, c, false);
}

// Names are stored in capitals and compared exactly, so callers must pass them in capitals. The
// map is built once, at the first lookup.
const std::map<std::string, FunctionRun>& Table() {
    static const std::map<std::string, FunctionRun> table{
        {"ABS", Abs},
        {"SQR", Sqr},
        {"SIN", Sin},
        {"COS", Cos},
        {"TAN", Tan},
        {"ATN", Atn},
        {"ACS", Acs},
        {"ASN", Asn},
        {"EXP", Exp},
        {"LOG", Log},
        {"LGT", Lgt},
        {"INT", Int},
        {"FRA", Fra},
        {"ROUND_INT", RoundInt},
        {"CEIL", Ceil},
        {"SGN", Sgn},
        {"PI", Pi},
        {"NOT", Not},
        {"MIN", Min},
        {"MAX", Max},
        {"BITTEST", BitTest},
        {"BITSET", BitSet},
        {"STR", Str},
        {"STRLEN", StrLen},
        {"STRSUB", StrSub},
        {"STRSTR", StrStr},
        {"STRTOUPPER", StrToUpper},
        {"STRTOLOWER", StrToLower},
        {"SPLIT", Split},
        {"VARDIM1", VarDim1},
        {"VARDIM2", VarDim2},
        {"VARTYPE", VarType},
        {"STW", Stw},
        {"NTR", Ntr},
        {"GET", Get},
        {"USE", Use},
        {"REQUEST", Request},
        {"APPLICATION_QUERY", ApplicationQuery},
    };
    return table;
}

} // namespace

bool IsFunctionName(const std::string& upper) {
    return Table().count(upper) > 0;
}

// Hands the function the call itself, not evaluated arguments. Each function decides what to
// evaluate and when, which is how SPLIT can assign to its arguments and MIN and MAX can take whole
// arrays.
Datum CallFunction(Interpreter& interpreter, const Expr& call) {
    const auto found = Table().find(call.text);
    if (found == Table().end()) interpreter.Fail("unknown function " + call.text);
    return found->second(interpreter, call);
}

} // namespace gdl
