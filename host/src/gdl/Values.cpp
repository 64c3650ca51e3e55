/*
 * Gives the GDL runtime its operations on values: growing arrays, turning numbers into text and
 * converting strings between UTF-8 and UTF-16. FormatNumber has ParseSpec read the user's format
 * into a FormatSpec, then builds a fresh printf format from that; NumberText does the plain
 * conversion. ToUtf8 and ToUtf16 work code point by code point and go through surrogate pairs for
 * characters above 0xFFFF. The functions share no changing state, so they can be called in any
 * order.
 */
#include "Values.hpp"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace gdl {

// Dimensions only grow. A one-dimensional array stays so while column is at most 1; a larger
// column makes it two-dimensional, so 4 entries grown to [2][3] become 4 x 3 with the old entries
// in column 1.
void Array::GrowTo(int row, int column) {
    const int newDim1 = row > dim1 ? row : dim1;
    const int newDim2 = dim2 > 0 ? (column > dim2 ? column : dim2) : (column > 1 ? column : 0);
    if (newDim1 == dim1 && newDim2 == dim2) return;
    const int oldColumns = Columns();
    const int newColumns = newDim2 > 0 ? newDim2 : 1;
    // Cells lie row by row, so with an unchanged row length each old cell keeps its index.
    if (newColumns == oldColumns) {
        // Rows added at the end: the vector's own growth keeps filling an
        // array one entry at a time linear.
        cells.resize(static_cast<size_t>(newDim1) * newColumns);
        dim1 = newDim1;
        dim2 = newDim2;
        return;
    }
    std::vector<Scalar> grown(static_cast<size_t>(newDim1) * newColumns);
    // A longer row shifts every cell after the first row: going from 2 to 3 columns, [2][1] moves
    // from index 2 to index 3.
    for (int r = 0; r < dim1; ++r)
        for (int c = 0; c < oldColumns; ++c)
            grown[static_cast<size_t>(r) * newColumns + c] =
                std::move(cells[static_cast<size_t>(r) * oldColumns + c]);
    cells = std::move(grown);
    dim1 = newDim1;
    dim2 = newDim2;
}

std::string NumberText(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char buffer[64];
    // Whole numbers below 1e15 print all their digits, so 1234567 stays "1234567"; anything else
    // gets six significant digits, so 0.1234567 becomes "0.123457".
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.6g", value);
    }
    return buffer;
}

namespace {

// A width or precision of -1 means that the format gave none; factor scales the value before it is
// printed.
struct FormatSpec {
    std::string flags;
    int width = -1;
    int precision = -1;
    char conversion = 'f';
    double factor = 1.0;
};

// The unit conversions GDL knows for lengths, by their letters.
bool UnitFactor(const std::string& unit, double& factor) {
    static const std::pair<const char*, double> units[] = {
        {"mm", 1000.0}, {"cm", 100.0}, {"dm", 10.0}, {"m", 1.0}};
    for (const auto& [name, value] : units) {
        if (unit == name) {
            factor = value;
            return true;
        }
    }
    return false;
}

// Reads the specification that starts just after the percent sign and returns the index of the
// first character behind it. With no conversion letter, as in "%8.3", the conversion stays 'f'.
size_t ParseSpec(const std::string& format, size_t at, FormatSpec& spec) {
    size_t i = at;
    while (i < format.size() && std::string("-+ 0#~").find(format[i]) != std::string::npos) {
        if (format[i] != '~') spec.flags += format[i];
        ++i;
    }
    int width = 0;
    bool hasWidth = false;
    // The limit is tested before each digit, so a width has at most 999 as its value; in "1234"
    // the 4 is left unread.
    while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])) && width < 100) {
        width = width * 10 + (format[i] - '0');
        hasWidth = true;
        ++i;
    }
    if (hasWidth) spec.width = width;
    if (i < format.size() && format[i] == '.') {
        ++i;
        int precision = 0;
        while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])) && precision < 100) {
            precision = precision * 10 + (format[i] - '0');
            ++i;
        }
        spec.precision = precision;
    }
    if (i < format.size() && std::string("eEfgG").find(format[i]) != std::string::npos) {
        spec.conversion = format[i];
        return i + 1;
    }
    // "mm" must be tried before "m", or "%mm" would match as metres and leave an m in the output.
    for (const char* unit : {"mm", "cm", "dm", "m"}) {
        const std::string name(unit);
        if (format.compare(i, name.size(), name) == 0 && UnitFactor(name, spec.factor)) {
            if (spec.precision < 0) spec.precision = name == "m" ? 3 : name == "cm" ? 1 : 0;
            return i + name.size();
        }
    }
    return i;
}

} // namespace

// Only the first specification is replaced; the text around it is kept. "%cm" with 1.234 gets
// factor 100 and precision 1, is printed by "%.1f" and gives "123.4", without the unit letters.
std::string FormatNumber(const std::string& format, double value) {
    const size_t percent = format.find('%');
    if (percent == std::string::npos) return format;
    FormatSpec spec;
    const size_t end = ParseSpec(format, percent + 1, spec);
    if (end == std::string::npos) return NumberText(value);
    // The format handed to snprintf is built here from checked pieces.
    std::string safe = "%";
    safe += spec.flags;
    if (spec.width >= 0) safe += std::to_string(spec.width);
    if (spec.precision >= 0) {
        safe += '.';
        safe += std::to_string(spec.precision);
    }
    safe += spec.conversion;
    char buffer[256];
    // The conversion is one of e, E, f, g and G, which all take a double; output longer than the
    // buffer is cut off.
    std::snprintf(buffer, sizeof buffer, safe.c_str(), value * spec.factor);
    return format.substr(0, percent) + buffer + format.substr(end);
}

std::string ToUtf8(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// UTF-8 bytes can be where char is signed.
std::string UpperCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::u16string ToUtf16(const std::string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        uint32_t c = lead;
        size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
        // following bytes. E2 82 AC thus gives 0x20AC.
        if (extra > 0) c = lead & (0x3F >> extra);
        if (extra > 0 && i + extra >= text.size()) { // cut off: take the byte as it is
            extra = 0;
            c = lead;
        }
        for (size_t k = 1; k <= extra; ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += extra + 1;
        if (c >= 0x10000) {
            // The 20 bits left are split in two halves: 0x1F600 becomes 0xF600, then D83D and
            // DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

} // namespace gdl
