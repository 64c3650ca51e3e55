// The runtime's values: numbers, texts and arrays of them with one or two
// dimensions, counted from 1 as GDL counts them.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace gdl {

struct Scalar {
    bool isText = false;
    double number = 0.0;
    std::string text; // UTF-8

    static Scalar Number(double value) { return Scalar{false, value, {}}; }
    static Scalar Text(std::string value) { return Scalar{true, 0.0, std::move(value)}; }
};

struct Array {
    int dim1 = 0;
    int dim2 = 0;              // 0 for a one-dimensional array
    bool dynamic = false;      // DIM a[]: grows on assignment
    std::vector<Scalar> cells; // dim1 x max(dim2, 1), row by row

    int Columns() const { return dim2 > 0 ? dim2 : 1; }
    // Grows a dynamic array so that [row][column] exists.
    void GrowTo(int row, int column);
};

// An expression's result: a scalar or a whole array.
struct Datum {
    Scalar scalar;
    std::shared_ptr<const Array> array; // set for a whole array

    bool IsArray() const { return array != nullptr; }
};

// A variable: a scalar or an array (own copy).
struct Variable {
    bool isArray = false;
    Scalar scalar;
    Array array;
};

// GDL's text of a number where no format is given (STR without format, PRINT, text output).
std::string NumberText(double value);

// Formats a number by a GDL format text ("%.2f", "%m", "%8.3"): parsed here,
// never handed to printf as given.
std::string FormatNumber(const std::string& format, double value);

// GDL's names ignore case: the ASCII letters in capitals, the rest as it is.
std::string UpperCase(std::string text);

std::string ToUtf8(const std::u16string& text);
std::u16string ToUtf16(const std::string& text);

} // namespace gdl
