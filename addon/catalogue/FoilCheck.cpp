/*
 * Finds the flattest selected roof, looks up the pitch bands for the tile type shown in the
 * Rooftile dialog, and asks the user whether to go on when the chosen foil is too weak for that
 * pitch. The angles come from the host in radians and are converted once, in
 * FoilSuitsSelectedRoofs; LowPitchMessage works in degrees and touches neither dialog nor
 * selection.
 */
#include "FoilCheck.hpp"
#include "CatalogueTables.hpp"
#include "Messages.hpp"
#include "RooftileDialog.hpp"

#include <cstring>

namespace {

// As radians this converts to more than 57,000 degrees, far above every band, so a selection
// without roofs never raises a warning.
constexpr double kNoRoofSlope = 999.0;
constexpr double kDegreesPerRadian = 57.29577951308232;

constexpr Int16 kTitleMessage = 2;
constexpr Int16 kBasisOrSupraMessage = 69;
constexpr Int16 kSupraMessage = 70;
constexpr Int16 kYesMessage = 71;
constexpr Int16 kNoMessage = 72;
constexpr Int16 kNoFoilMessage = 73;
// DGAlert numbers its buttons from 1 in the order they are passed, and AskToGoOn passes "No"
// first. Changing the button order there means changing this value.
constexpr Int16 kAnswerNo = 1;

// Pitch bands of a profile: below noFoilBelow no foil suits, below supraBelow
// only "vlsupr", below anyBelow "vlbasi" or "vlsupr", from there on any foil.
struct PitchBands {
    double noFoilBelow;
    double supraBelow;
    double anyBelow;
};

// At 14 degrees a wavy tile accepts "vlbasi" or "vlsupr", while another profile still needs
// "vlsupr". At 9 degrees both profiles get the no-foil message.
constexpr PitchBands kWavyBands = {10.0, 12.0, 16.0};
constexpr PitchBands kOtherBands = {10.0, 20.0, 24.0};

bool IsRoof(const API_Neig& neig) {
    API_ElemTypeID type = API_ZombieElemID;
    API_NeigID neigID = neig.neigID;
    return ACAPI_Goodies(APIAny_NeigIDToElemTypeID, &neigID, &type) == NoError && type == API_RoofID;
}

// The smaller of minimum and the roof's slope angles (one of a single-plane
// roof, one per level of a multi-plane roof).
double MinimumSlopeOf(const API_RoofType& roof, double minimum) {
    const API_RoofSlopeAngles& slopes = roof.slopeAngles;
    const Int32 capacity = static_cast<Int32>(sizeof slopes.angles / sizeof slopes.angles[0]);
    // The count is held between 0 and the array's capacity, so the loop can't run past the angles
    // whatever the element reports.
    const Int32 count = slopes.count < 0 ? 0 : slopes.count > capacity ? capacity : slopes.count;
    for (Int32 i = 0; i < count; ++i)
        if (slopes.angles[i] < minimum) minimum = slopes.angles[i];
    return minimum;
}

// The profile of the first tile type of that name, or the name itself.
const char* ProfileOfTileTypeName(const char* name) {
    for (Int32 i = 0; i < tileTypeCount && i < kTileTypeCapacity; ++i)
        if (std::strcmp(tileTypes[i].name, name) == 0) return tileTypes[i].profile;
    // An unknown name is handed on as if it were a profile; unless it equals the wavy keyword, the
    // other bands apply.
    return name;
}

// false when the user answers "No".
bool AskToGoOn(Int16 message) {
    const Int16 answer = DGAlert(DG_QUESTION, GS::UniString(GetMessageText(kTitleMessage)),
                                 GS::UniString(GetMessageText(message)), GS::UniString(""),
                                 GS::UniString(GetMessageText(kNoMessage)),
                                 GS::UniString(GetMessageText(kYesMessage)), GS::UniString(""));
    // Any answer but "No" counts as consent.
    return answer != kAnswerNo;
}

} // namespace

double MinimumSelectedRoofSlope() {
    double minimum = kNoRoofSlope;
    API_SelectionInfo info{};
    GS::Array<API_Neig> neigs;
    // Without a selection of elements the result stays 999, which lets OK pass unasked.
    if (ACAPI_Selection_Get(&info, &neigs, true) != NoError || info.typeID != API_SelElems) return minimum;
    for (const API_Neig& neig : neigs) {
        if (!IsRoof(neig)) continue;
        API_Element element{};
        element.header.guid = neig.guid;
        // A roof that can't be read is left out of the minimum, and the remaining roofs still
        // count.
        if (ACAPI_Element_Get(&element) != NoError) continue;
        minimum = MinimumSlopeOf(element.roof, minimum);
    }
    return minimum;
}

Int16 LowPitchMessage(const char* profile, double pitchDegrees, const char* foilCode) {
    const PitchBands& bands = std::strcmp(profile, kWavyProfile) == 0 ? kWavyBands : kOtherBands;
    const bool supra = std::strcmp(foilCode, "vlsupr") == 0;
    const bool basis = std::strcmp(foilCode, "vlbasi") == 0;
    // The tests must run from the lowest limit upwards, since each relies on the earlier ones
    // having failed. A limit belongs to the band above it: exactly 10 degrees is no longer "no
    // foil". Below that limit even "vlsupr" is warned about.
    if (pitchDegrees < bands.noFoilBelow) return kNoFoilMessage;
    if (pitchDegrees < bands.supraBelow) return supra ? 0 : kSupraMessage;
    if (pitchDegrees < bands.anyBelow) return supra || basis ? 0 : kBasisOrSupraMessage;
    return 0;
}

bool FoilSuitsSelectedRoofs(Int16 dialId, const char* foilCode) {
    const double pitchDegrees = MinimumSelectedRoofSlope() * kDegreesPerRadian;
    char shownName[kPopUpTextSize];
    GetTileTypePopUpText(dialId, DGPopUpGetSelected(dialId, kTileTypePopUp), shownName, sizeof shownName);
    // A smallest slope of 0.3 radians is about 17.2 degrees: any foil suits a wavy tile there, but
    // another profile with "vlbasi" gives kSupraMessage.
    const Int16 message = LowPitchMessage(ProfileOfTileTypeName(shownName), pitchDegrees, foilCode);
    return message == 0 || AskToGoOn(message);
}
