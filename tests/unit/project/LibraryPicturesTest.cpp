// A part's embedded pictures in a library file: kept by their index, and a
// malformed picture member refuses the file with its place.
#include "LibraryFile.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The pictures text goes in as raw JSON, unquoted, so a test can also pass a value of the wrong
// kind, such as an array.
std::string Library(const std::string& pictures) {
    return R"({"library": "L", "parts": [{"name": "P", "mainGuid": "{87E846A9-898D-47D3-80C6-82561FFA3251}",
               "parameters": [], "pictures": )" +
           pictures + "}]}";
}

TEST(LibraryPicturesTest, PicturesAreKeptByTheirIndex) {
    const std::vector<host::LibPartRecord> parts =
        host::ParseLibrary(Library(R"({"101": "<svg/>", "3": "<svg id=\"i\"/>"})"), "p.lib");
    ASSERT_EQ(parts.size(), 1u);
    // The keys become integers: 3 comes before 101, though as text "101" would sort first.
    EXPECT_EQ(parts[0].pictures, (std::map<int, std::string>{{3, "<svg id=\"i\"/>"}, {101, "<svg/>"}}));
}

TEST(LibraryPicturesTest, AMalformedPictureIsNamedWithItsPlace) {
    // In order: an array instead of an object, index zero, a key that is no number, one too large
    // for a 32-bit int, and a picture that is not a string.
    const struct {
        const char* pictures;
        const char* what;
    } cases[] = {{R"(["<svg/>"])", "parts[0].pictures"},
                 {R"({"0": "<svg/>"})", "parts[0].pictures.0"},
                 {R"({"x1": "<svg/>"})", "parts[0].pictures.x1"},
                 {R"({"99999999999": "<svg/>"})", "parts[0].pictures.99999999999"},
                 {R"({"1": 5})", "parts[0].pictures.1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pictures);
        try {
            host::ParseLibrary(Library(c.pictures), "p.lib");
            // Reached only if nothing was thrown; an exception of another type passes the catch
            // and fails the test too.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
        }
    }
}

} // namespace
