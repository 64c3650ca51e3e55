/*
 * Turns a JSON library document into part records and adds them to a project. Text reaches
 * Reader::Parse from a file through Read or from memory through ParseLibrary; Parse walks the
 * parts, ReadPart builds a record and ReadParameter fills its parameter list. The place of the
 * value being read travels down as a text such as parts[0].parameters[2].value, so that Fail can
 * name it in the exception that ends the reading. The path given to the Reader heads those
 * messages and marks the finished records as coming from that library, which is how
 * LoadLibraryFile knows a file it has loaded.
 */
#include "LibraryFile.hpp"

#include "JsonDocument.hpp"
#include "ProjectParts.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace host {

namespace {

using Json = nlohmann::json;

// 36 characters of hexadecimal digits and hyphens plus the two braces. Parse cuts the main GUID
// out of a uniqueId by this length.
constexpr size_t kGuidTextLength = 38;
// One less than the API's array, which leaves room for the closing zero. The limit counts bytes,
// so a letter that takes two bytes in UTF-8 uses up two.
constexpr size_t kMaxNameLength = sizeof(API_AddParType::name) - 1;
// Counted in char16_t units, again less the closing zero; a character stored as a surrogate pair
// takes two of them.
constexpr size_t kMaxTextLength = sizeof(API_AddParType::uStr) / sizeof(char16_t) - 1;
constexpr double kMaxPen = 255;

// The members each object of the file may have; any other is a misspelling.
const std::vector<std::string> kDocumentMembers = {"library", "parts"};
const std::vector<std::string> kPartMembers = {
    "name", "type", "a", "b", "unreadable", "scripts", "pictures", "parameters", "mainGuid", "revisionGuid"};
constexpr int kMaxPictureIndex = 32767;
const std::vector<std::string> kParameterMembers = {"name", "type", "label", "flags", "value"};

std::string MemberList(const std::vector<std::string>& members) {
    std::string list;
    for (const std::string& member : members)
        list += (list.empty() ? "" : ", ") + member;
    return list;
}

// The main GUID's letters in one case: the host finds parts in either case.
std::string UpperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The path is its sole state and the methods are const, so one Reader can read several values or
// documents without one affecting another.
class Reader {
public:
    explicit Reader(std::string path) : path(std::move(path)) {}

    // Does not return, so callers go on after a failed check as if the value were good, for
    // instance dereferencing an iterator they have just tested.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw std::runtime_error(path + ": " + where + ": " + what);
    }

    // The result refers into the document and must not outlive it. Callers make sure that object
    // is a JSON object first; otherwise the message would complain of a missing member instead of
    // the wrong kind of value.
    const Json& Require(const Json& object, const char* key, const std::string& where) const {
        auto it = object.find(key);
        if (it == object.end()) Fail(where, std::string("\"") + key + "\" is missing");
        return *it;
    }

    std::string Text(const Json& value, const std::string& where) const {
        if (!value.is_string()) Fail(where, "must be a text");
        return value.get<std::string>();
    }

    double Number(const Json& value, const std::string& where) const {
        if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
        if (!value.is_number()) Fail(where, "must be a number");
        return value.get<double>();
    }

    // A whole number from min to max (a boolean counts as 0 or 1).
    double WholeNumber(const Json& value, double min, double max, const std::string& what,
                       const std::string& where) const {
        const double number = Number(value, where);
        // The test is on how the number is written: 3 passes, but 3.0 is stored as a
        // floating-point number and fails. Booleans are let through here and still have to pass
        // the range check, so true is a valid pen (1) and false (0) is not.
        if (!value.is_boolean() && !value.is_number_integer()) Fail(where, what + " must be a whole number");
        // The limits are printed as long long, since to_string of a double would give "255.000000"
        // instead of "255".
        if (number < min || number > max)
            Fail(where, what + " must be from " + std::to_string(static_cast<long long>(min)) + " to " +
                            std::to_string(static_cast<long long>(max)));
        return number;
    }

    // A value of the parameter's type as the host holds it.
    double TypedNumber(const Json& value, API_AddParID type, const std::string& where) const {
        // Lengths, angles, reals and a title that has a value take the default branch and may be
        // any number. Strings don't come here: ArrayValue and ReadParameter send them to
        // BoundedText.
        switch (type) {
        case APIParT_Integer:
            return WholeNumber(value, -2147483648.0, 2147483647.0, "an integer", where);
        case APIParT_PenCol:
            return WholeNumber(value, 1, kMaxPen, "a pen", where);
        case APIParT_Boolean:
            return WholeNumber(value, 0, 1, "a boolean (true, false, 1 or 0)", where);
        case APIParT_FillPat:
            return WholeNumber(value, 1, kMaxAttributeIndex, "a fill pattern's index", where);
        default:
            return Number(value, where);
        }
    }

    std::u16string BoundedText(const Json& value, const std::string& where) const {
        std::u16string text = GS::UniString::FromUtf8(Text(value, where)).Chars();
        if (text.size() > kMaxTextLength)
            Fail(where, "a text has at most " + std::to_string(kMaxTextLength) + " characters");
        return text;
    }

    // Fails at the first member that is not in the list. At the top level the bare key is the
    // place, so a stray member reads "foo" there and "parts[0].foo" inside a part.
    void ExpectOnly(const Json& object, const std::vector<std::string>& members, const std::string& where,
                    const std::string& what) const {
        for (auto it = object.begin(); it != object.end(); ++it)
            if (std::find(members.begin(), members.end(), it.key()) == members.end())
                Fail(where == "the document" ? it.key() : where + "." + it.key(),
                     "is no member of " + what + " (" + MemberList(members) + ")");
    }

    std::string GuidText(const Json& value, const std::string& where) const {
        const std::string text = Text(value, where);
        GS::Guid guid;
        // The length is tested first because front and back may not be called on an empty text. It
        // also guarantees the fixed length that Parse relies on when it takes the main GUID back
        // out of the uniqueId.
        if (text.size() != kGuidTextLength || text.front() != '{' || text.back() != '}' ||
            !GS::Guid::FromString(text, &guid))
            Fail(where, "\"" + text + "\" is no GUID in braces");
        // The text is returned as written, with its upper and lower case kept; Parse evens out the
        // case when it compares.
        return text;
    }

    API_LibTypeID PartType(const Json& value, const std::string& where) const {
        static const std::map<std::string, API_LibTypeID> types = {{"object", APILib_ObjectID},
                                                                   {"window", APILib_WindowID},
                                                                   {"door", APILib_DoorID},
                                                                   {"lamp", APILib_LampID}};
        const std::string text = Text(value, where);
        auto it = types.find(text);
        if (it == types.end()) Fail(where, "\"" + text + "\" is no part type (object, window, door, lamp)");
        return it->second;
    }

    API_AddParID ParameterType(const Json& value, const std::string& where) const {
        static const std::map<std::string, API_AddParID> types = {
            {"integer", APIParT_Integer}, {"length", APIParT_Length}, {"angle", APIParT_Angle},
            {"real", APIParT_RealNum},    {"pen", APIParT_PenCol},    {"boolean", APIParT_Boolean},
            {"string", APIParT_CString},  {"fill", APIParT_FillPat},  {"title", APIParT_Title}};
        const std::string text = Text(value, where);
        auto it = types.find(text);
        if (it == types.end())
            Fail(where,
                 "\"" + text +
                     "\" is no parameter type (integer, length, angle, real, pen, boolean, string, fill, "
                     "title)");
        return it->second;
    }

    UInt32 Flags(const Json& value, const std::string& where) const {
        static const std::map<std::string, UInt32> flags = {{"hidden", ParFlag_Hidden},
                                                            {"unique", ParFlag_Unique},
                                                            {"child", ParFlag_Child},
                                                            {"bold", ParFlag_Bold}};
        if (!value.is_array()) Fail(where, "must be an array of flags (hidden, unique, child, bold)");
        // The flags are joined with a bitwise or, so their order doesn't matter, naming one twice
        // changes nothing, and an empty array gives 0.
        UInt32 bits = 0;
        for (size_t i = 0; i < value.size(); ++i) {
            const std::string flagWhere = where + "[" + std::to_string(i) + "]";
            auto it = flags.find(Text(value[i], flagWhere));
            if (it == flags.end()) Fail(flagWhere, "is no flag (hidden, unique, child, bold)");
            bits |= it->second;
        }
        return bits;
    }

    LibPartScripts Scripts(const Json& value, const std::string& where) const {
        if (!value.is_object()) Fail(where, "must be an object of script texts");
        LibPartScripts scripts;
        // Pairs a member name with the field it fills. The pointers lead into the local scripts
        // above, so the table is of use only until this method returns. A script that the file
        // leaves out keeps its default.
        const std::pair<const char*, std::string*> kinds[] = {{"master", &scripts.master},
                                                              {"2d", &scripts.twoD},
                                                              {"3d", &scripts.threeD},
                                                              {"parameter", &scripts.parameter},
                                                              {"interface", &scripts.interface}};
        for (auto it = value.begin(); it != value.end(); ++it) {
            std::string* target = nullptr;
            // The loop has no break, which is harmless as the names in the table differ: at most
            // one of them matches the key.
            for (const auto& [name, text] : kinds)
                if (it.key() == name) target = text;
            if (target == nullptr)
                Fail(where + "." + it.key(), "is no script (master, 2d, 3d, parameter, interface)");
            *target = Text(*it, where + "." + it.key());
        }
        return scripts;
    }

    std::map<int, std::string> Pictures(const Json& value, const std::string& where) const {
        if (!value.is_object()) Fail(where, "must be an object of pictures by their index");
        std::map<int, std::string> pictures;
        for (auto it = value.begin(); it != value.end(); ++it) {
            const std::string& key = it.key();
            // Five digits at most keep stoi from overflowing: "99999" is converted and then turned
            // down by the range check. A key that is empty, longer or has another character, such
            // as "-1", becomes 0 and fails the same check.
            const bool digits =
                !key.empty() && key.size() <= 5 &&
                std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
            const int index = digits ? std::stoi(key) : 0;
            if (index < 1 || index > kMaxPictureIndex)
                Fail(where + "." + key,
                     "is no picture index (1 to " + std::to_string(kMaxPictureIndex) + ")");
            pictures[index] = Text(*it, where + "." + key);
        }
        return pictures;
    }

    // Stores the rows one after another in a single list, texts for a string parameter and reals
    // for the other types. With 2 rows of 3 values dim1 is 2 and dim2 is 3, and the value at row
    // 1, column 2 (from 0) lands at 1 * 3 + 2 = 5. The parameter's type must be set before the
    // call.
    void ArrayValue(const Json& value, const std::string& where, Parameter& parameter) const {
        if (value.empty()) Fail(where, "an array value needs at least one row");
        parameter.isArray = true;
        parameter.dim1 = static_cast<Int32>(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            const std::string rowWhere = where + "[" + std::to_string(i) + "]";
            const Json& row = value[i];
            if (!row.is_array() || row.empty()) Fail(rowWhere, "a row is an array of at least one value");
            // The first row sets the width and later rows must match it; without that the place of
            // a value could not be worked out from dim1 and dim2.
            if (i == 0) parameter.dim2 = static_cast<Int32>(row.size());
            if (row.size() != static_cast<size_t>(parameter.dim2)) Fail(rowWhere, "rows differ in length");
            for (size_t j = 0; j < row.size(); ++j) {
                const std::string cellWhere = rowWhere + "[" + std::to_string(j) + "]";
                if (parameter.type == APIParT_CString)
                    parameter.texts.push_back(BoundedText(row[j], cellWhere));
                else
                    parameter.reals.push_back(TypedNumber(row[j], parameter.type, cellWhere));
            }
        }
    }

    Parameter ReadParameter(const Json& item, const std::string& where) const {
        if (!item.is_object()) Fail(where, "a parameter is an object");
        ExpectOnly(item, kParameterMembers, where, "a parameter");
        Parameter parameter;
        parameter.name = Text(Require(item, "name", where), where + ".name");
        if (parameter.name.empty() || parameter.name.size() > kMaxNameLength)
            Fail(where + ".name", "a name has 1 to " + std::to_string(kMaxNameLength) + " characters");
        // The type is read ahead of the value, because it decides how the value is checked and
        // which field of the parameter receives it.
        parameter.type = ParameterType(Require(item, "type", where), where + ".type");
        // Optional members are tested with contains first: on a const object the [] operator may
        // not be used with a key that isn't there.
        if (item.contains("label")) parameter.label = Text(item["label"], where + ".label");
        if (item.contains("flags")) parameter.flags = Flags(item["flags"], where + ".flags");
        // A title only heads the parameters below it; it has no value.
        if (parameter.type == APIParT_Title && !item.contains("value")) return parameter;
        const Json& value = Require(item, "value", where);
        const std::string valueWhere = where + ".value";
        // An array is accepted for any type and makes the parameter an array, even with one row of
        // one value; [[5]] is therefore not the same as 5.
        if (value.is_array()) {
            ArrayValue(value, valueWhere, parameter);
        } else if (parameter.type == APIParT_CString) {
            parameter.text = BoundedText(value, valueWhere);
        } else {
            parameter.real = TypedNumber(value, parameter.type, valueWhere);
        }
        return parameter;
    }

    LibPartRecord ReadPart(const Json& item, const std::string& where) const {
        if (!item.is_object()) Fail(where, "a part is an object");
        ExpectOnly(item, kPartMembers, where, "a part");
        LibPartRecord part;
        part.name = Text(Require(item, "name", where), where + ".name");
        const std::string main = GuidText(Require(item, "mainGuid", where), where + ".mainGuid");
        const std::string revision = item.contains("revisionGuid")
                                         ? GuidText(item["revisionGuid"], where + ".revisionGuid")
                                         : GS::NULLGuid.ToString();
        // The main GUID comes first and is 38 characters long, followed by a hyphen and the
        // revision. Parse depends on this layout, so a change here needs one there.
        part.uniqueId = main + "-" + revision;
        part.type = item.contains("type") ? PartType(item["type"], where + ".type") : APILib_ObjectID;
        if (item.contains("a")) part.a = Number(item["a"], where + ".a");
        if (item.contains("b")) part.b = Number(item["b"], where + ".b");
        if (item.contains("unreadable")) {
            if (!item["unreadable"].is_boolean()) Fail(where + ".unreadable", "must be true or false");
            part.unreadable = item["unreadable"].get<bool>();
        }
        if (item.contains("scripts")) part.scripts = Scripts(item["scripts"], where + ".scripts");
        if (item.contains("pictures")) part.pictures = Pictures(item["pictures"], where + ".pictures");
        const Json& parameters = Require(item, "parameters", where);
        if (!parameters.is_array()) Fail(where + ".parameters", "must be an array");
        // Names are compared exactly, so two that differ in case count as different parameters.
        // The set belongs to this part; another part may use the same names.
        std::set<std::string> names;
        for (size_t i = 0; i < parameters.size(); ++i) {
            const std::string parWhere = where + ".parameters[" + std::to_string(i) + "]";
            part.params.push_back(ReadParameter(parameters[i], parWhere));
            if (!names.insert(part.params.back().name).second)
                Fail(parWhere, "a second parameter named \"" + part.params.back().name + "\"");
        }
        // Ties the part to its source; LoadLibraryFile compares this with the path it is asked to
        // load.
        part.library = path;
        return part;
    }

    std::vector<LibPartRecord> Read() const {
        std::error_code error;
        // Some platforms let a stream open a folder and fail on reading, which would look like an
        // empty document. With the error code a missing path doesn't throw here and is reported by
        // the open below.
        if (std::filesystem::is_directory(path, error)) Fail("the file", "is a folder, not a library file");
        std::ifstream in(path, std::ios::binary);
        if (!in) Fail("the file", "can't be opened");
        std::ostringstream content;
        content << in.rdbuf();
        return Parse(content.str());
    }

    // Reads the document from the start to the first fault; since a fault throws, the caller gets
    // either all the parts or none.
    std::vector<LibPartRecord> Parse(const std::string& text) const {
        const Json doc = ParseDocument(text, path, PlaceStyle::Dotted);
        if (!doc.is_object()) Fail("the document", "must be a JSON object");
        ExpectOnly(doc, kDocumentMembers, "the document", "a library");
        const Json& parts = Require(doc, "parts", "the document");
        if (!parts.is_array()) Fail("parts", "must be an array");
        std::vector<LibPartRecord> records;
        std::set<std::string> mainGuids;
        for (size_t i = 0; i < parts.size(); ++i) {
            const std::string where = "parts[" + std::to_string(i) + "]";
            records.push_back(ReadPart(parts[i], where));
            // The GUID is taken from the finished record, and its upper-case form goes into the
            // set: {ab...} and {AB...} clash, while the message shows the spelling of the file.
            const std::string mainGuid = records.back().uniqueId.substr(0, kGuidTextLength);
            if (!mainGuids.insert(UpperCase(mainGuid)).second)
                Fail(where + ".mainGuid", "a second part with the main GUID " + mainGuid);
        }
        return records;
    }

private:
    std::string path;
};

} // namespace

std::vector<LibPartRecord> ReadLibraryFile(const std::string& path) {
    try {
        return Reader(path).Read();
    } catch (const Json::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

std::vector<LibPartRecord> ParseLibrary(const std::string& text, const std::string& name) {
    // An add-on registers its built-in library on every start: the parts of
    // the last few documents read are handed out again.
    struct Remembered {
        std::string name;
        std::string text;
        std::vector<LibPartRecord> parts;
    };
    constexpr size_t kRemembered = 4;
    // Each thread has its own list, so no lock is needed, and a thread that asks for a document
    // first reads it itself.
    thread_local std::deque<Remembered> remembered;
    // The name has to match too, because it is stored in the parts as their library. The whole
    // text is compared, so changed content under the same name is read anew. The caller gets a
    // copy and can change it freely.
    for (const Remembered& entry : remembered)
        if (entry.text == text && entry.name == name) return entry.parts;
    std::vector<LibPartRecord> parts;
    try {
        parts = Reader(name).Parse(text);
    } catch (const Json::exception& e) {
        throw std::runtime_error(name + ": " + e.what());
    }
    // A hit doesn't move its entry forward, so the document read longest ago goes first: the fifth
    // one pushes out the first. A document that fails to parse throws before this point and is not
    // remembered.
    if (remembered.size() == kRemembered) remembered.pop_back();
    remembered.push_front(Remembered{name, text, parts});
    return parts;
}

void LoadLibraryFile(Project& project, const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return;
    // The path is compared as text with the one stored in the parts. A library without parts
    // leaves nothing to find and is simply read again.
    const bool loaded = std::any_of(project.libParts.begin(), project.libParts.end(),
                                    [&](const LibPartRecord& part) { return part.library == path; });
    if (loaded) return;
    // The file is read completely before the project is touched, so an exception leaves the
    // project as it was.
    std::vector<LibPartRecord> parts = ReadLibraryFile(path);
    project.libParts.insert(project.libParts.end(), parts.begin(), parts.end());
    // Has to follow the insertion, since the waiting objects look for their part among those of
    // the project.
    ResolveObjectParts(project);
}

} // namespace host
