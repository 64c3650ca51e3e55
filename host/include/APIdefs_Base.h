// Error codes and basic records of the host's add-on interface.
#pragma once

#include "GSRoot.hpp"

// The codes have their top bit set, so they are written as unsigned literals and converted
// explicitly. In a signed 32-bit type they come out negative, so compare with NoError or a named
// code and don't test for values above zero.
constexpr GSErrCode APIErr(UInt32 code) {
    return static_cast<GSErrCode>(code);
}

// All codes share the upper half 0x8106. The lower half is a number that reads best in decimal:
// this group runs from 1, the next from 101 (0x65), then 201 (0xC9), 301 (0x12D), 401 (0x191) and
// 901 (0x385). The numbering has gaps, so each value is spelled out and can't be derived from its
// neighbour.
constexpr GSErrCode APIERR_GENERAL = APIErr(0x81060001);
constexpr GSErrCode APIERR_MEMFULL = APIErr(0x81060002);
constexpr GSErrCode APIERR_CANCEL = APIErr(0x81060003);
constexpr GSErrCode APIERR_BADID = APIErr(0x81060065);
constexpr GSErrCode APIERR_BADINDEX = APIErr(0x81060066);
constexpr GSErrCode APIERR_BADNAME = APIErr(0x81060067);
constexpr GSErrCode APIERR_BADPARS = APIErr(0x81060068);
constexpr GSErrCode APIERR_BADPOLY = APIErr(0x81060069);
constexpr GSErrCode APIERR_BADDATABASE = APIErr(0x8106006A);
constexpr GSErrCode APIERR_BADWINDOW = APIErr(0x8106006B);
constexpr GSErrCode APIERR_BADKEYCODE = APIErr(0x8106006C);
constexpr GSErrCode APIERR_BADPLANE = APIErr(0x8106006E);
constexpr GSErrCode APIERR_BADUSERID = APIErr(0x8106006F);
constexpr GSErrCode APIERR_NO3D = APIErr(0x810600C9);
constexpr GSErrCode APIERR_NOMORE = APIErr(0x810600CA);
constexpr GSErrCode APIERR_NOPLAN = APIErr(0x810600CB);
constexpr GSErrCode APIERR_NOLIB = APIErr(0x810600CC);
constexpr GSErrCode APIERR_NOLIBSECT = APIErr(0x810600CD);
constexpr GSErrCode APIERR_NOSEL = APIErr(0x810600CE);
constexpr GSErrCode APIERR_NOTEDITABLE = APIErr(0x810600CF);
constexpr GSErrCode APIERR_NOUSERDATA = APIErr(0x810600DC);
constexpr GSErrCode APIERR_MOREUSER = APIErr(0x810600DD);
constexpr GSErrCode APIERR_WINDEXIST = APIErr(0x810600E0);
constexpr GSErrCode APIERR_WINDNOTEXIST = APIErr(0x810600E1);
constexpr GSErrCode APIERR_ATTREXIST = APIErr(0x8106012D);
constexpr GSErrCode APIERR_DELETED = APIErr(0x8106012E);
constexpr GSErrCode APIERR_LOCKEDLAY = APIErr(0x8106012F);
constexpr GSErrCode APIERR_HIDDENLAY = APIErr(0x81060130);
constexpr GSErrCode APIERR_NOTMINE = APIErr(0x81060132);
constexpr GSErrCode APIERR_MODULNOTINSTALLED = APIErr(0x81060191);
constexpr GSErrCode APIERR_MODULCMDNOTSUPPORTED = APIErr(0x81060193);
constexpr GSErrCode APIERR_MODULCMDVERSNOTSUPPORTED = APIErr(0x81060194);
constexpr GSErrCode APIERR_NOTINIT = APIErr(0x81060385);
constexpr GSErrCode APIERR_NESTING = APIErr(0x81060386);
constexpr GSErrCode APIERR_NOTSUPPORTED = APIErr(0x81060387);
constexpr GSErrCode APIERR_REFUSEDCMD = APIErr(0x81060388);
constexpr GSErrCode APIERR_REFUSEDPAR = APIErr(0x81060389);
// A library part that the host cannot read (a missing or broken file).
constexpr GSErrCode APIERR_LIBPARTUNREADABLE = APIErr(0x810603EA);

// Four-character codes name the host's environment, tool and utility calls.
constexpr Int32 FourCC(const char (&code)[5]) {
    // The first character lands in the highest byte, so "ABCD" gives 0x41424344 on any byte order.
    // Going through UInt8 keeps a character above 0x7F from spreading its sign over the other
    // bytes, and UInt32 keeps the shift by 24 out of a sign bit. The array parameter holds four
    // characters and the terminator, so a literal of another length does not compile.
    return static_cast<Int32>((static_cast<UInt32>(static_cast<UInt8>(code[0])) << 24) |
                              (static_cast<UInt32>(static_cast<UInt8>(code[1])) << 16) |
                              (static_cast<UInt32>(static_cast<UInt8>(code[2])) << 8) |
                              static_cast<UInt32>(static_cast<UInt8>(code[3])));
}

typedef GS::Guid API_Guid;
// Only another name for Int32: the compiler won't notice an index mixed up with another integer.
typedef Int32 API_AttributeIndex;

struct API_Coord {
    double x = 0.0;
    double y = 0.0;
};

struct API_Coord3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// Same members as API_Coord but a separate type, so a point can't be passed for a direction
// without a conversion.
struct API_Vector {
    double x = 0.0;
    double y = 0.0;
};

// The host's token for an add-on, handed over at initialisation.
typedef const void* API_Token;
