// The sample client of the hub, "ApronTaxi.ORB" in the sample simulator's
// ORB folder: active while the user is within about 5 km and 3000 m of
// Venezia Tessera (and the index at 0x1172 is 1). Its activation script adds
// the menu item "Apron &Taxi" (which shows a box), places an aircraft on the apron that taxis
// round a rectangle (north, a wait, east, south, west, again) and starts a
// thread that waits for the user on the apron and greets them with a
// message. Its switch-off and deactivation scripts stop that thread and
// remove the object and the item.
#pragma once

#include <cstdint>
#include <vector>

namespace aerolane::samples {

inline constexpr const char* kSampleClientFile = "ApronTaxi.ORB";
inline constexpr const char* kSampleClientMenuText = "Apron &Taxi";
inline constexpr const char* kSampleClientGreeting = "Welcome to the Tessera apron";
inline constexpr const char* kSampleClientMenuMessage = "Apron taxi: one aircraft on the move";
inline constexpr const char* kSampleClientBoxTitle = "Apron Taxi";

// Where it is active and where it greets, in degrees (north and east
// positive): the client's box and, inside it, the apron.
struct ClientPlaces {
    double boxSouth, boxNorth, boxWest, boxEast;
    double apronSouth, apronNorth, apronWest, apronEast;
    double objectLatitude, objectLongitude;  // where the aircraft starts
};
ClientPlaces SampleClientPlaces();

std::vector<std::uint8_t> SampleClientDescriptor();

}  // namespace aerolane::samples
