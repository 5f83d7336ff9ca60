#include "samples/generator/sample_client.h"

#include <cmath>

#include "common/units.h"
#include "samples/generator/client_descriptor.h"

namespace aerolane::samples {
namespace {

constexpr double kTwoTo32 = 4294967296.0;
constexpr std::int64_t kUnit = std::int64_t{1} << 32;

// Integer parts as the activation check and the area waits read them.
std::int32_t LatitudeInteger(double degrees) {
    return static_cast<std::int32_t>(std::floor(DegreesToLatitudeUnits(degrees)));
}
std::int32_t LongitudeInteger(double degrees) {
    return static_cast<std::int32_t>(std::floor(degrees / 360.0 * kTwoTo32));
}

// Taxi speed, 65536 per metre a second.
constexpr std::int32_t kTaxiSpeed = 10 * 65536;
// 60 m east at the apron's latitude, as a longitude's integer part.
constexpr std::int64_t kSixtyMetresEast = 9192;
// One second of the motion clock, in units of 128.
constexpr std::int32_t kOneSecondWait = 256;

}  // namespace

ClientPlaces SampleClientPlaces() {
    return {45.460, 45.550, 12.287, 12.417, 45.502, 45.508, 12.348, 12.356, 45.5045, 12.3515};
}

std::vector<std::uint8_t> SampleClientDescriptor() {
    const ClientPlaces places = SampleClientPlaces();
    BodyWriter w;
    const auto activate = w.NewLabel();
    const auto switchOff = w.NewLabel();
    const auto menuHandler = w.NewLabel();
    const auto greeter = w.NewLabel();
    const auto greet = w.NewLabel();
    const auto object = w.NewLabel();
    const auto program = w.NewLabel();
    const auto nearModel = w.NewLabel();
    const auto farModel = w.NewLabel();
    const auto root = w.NewLabel();
    const auto item = w.NewLabel();
    const auto menuText = w.NewLabel();
    const auto greeting = w.NewLabel();
    const auto menuMessage = w.NewLabel();
    const auto boxTitle = w.NewLabel();
    const auto boxResult = w.NewLabel();

    w.Place(activate);
    script::AddMenuItem(w, root, menuText, menuHandler, 0, item);
    script::AddSceneObject(w, object);
    script::StartThread(w, greeter, {}, {});
    script::End(w);

    // Leaving the box and the main switch going off undo the same things.
    w.Place(switchOff);
    script::StopThread(w, greeter);
    script::RemoveSceneObject(w, object);
    script::RemoveMenuItem(w, root, menuText);
    script::End(w);

    // OK box with centred text and the default picture.
    w.Place(menuHandler);
    script::ShowMessage(w, boxTitle, menuMessage, 0x80000000U, {}, boxResult);
    script::End(w);

    AreaFields apron;
    apron.latitudeLow = LatitudeInteger(places.apronSouth);
    apron.latitudeHigh = LatitudeInteger(places.apronNorth);
    apron.longitudeLow = LongitudeInteger(places.apronWest);
    apron.longitudeHigh = LongitudeInteger(places.apronEast);
    w.Place(greeter);
    script::WaitInArea(w, apron, greet);  // any heading: always the jump
    w.Place(greet);
    script::QueueMessage(w, 10, greeting, {});
    script::End(w);

    ObjectFields fields;
    fields.farModel = farModel;
    fields.nearModel = nearModel;
    fields.visibleRange = 20000;
    fields.nearRange = 2000;
    fields.flags = 0x0008;  // collision class 1: it yields to the user
    fields.motion = program;
    fields.position.latitude =
        std::llround(DegreesToLatitudeUnits(places.objectLatitude) * kTwoTo32);
    fields.position.longitude = std::llround(places.objectLongitude / 360.0 * kTwoTo32 * kTwoTo32);
    fields.position.altitude = 2 * kUnit;
    // Before its program, so the block refers forward only.
    WriteObjectBlock(w, object, fields);

    // Round the apron for as long as the object stays.
    w.Place(program);
    motion::SegmentBy(w, {40 * kUnit, 0, 0, 0, 0, 0}, kTaxiSpeed, 0);
    motion::Wait(w, kOneSecondWait);
    motion::SegmentBy(w, {0, kSixtyMetresEast * kUnit, 0, 0, 0, 0}, kTaxiSpeed, 0);
    motion::SegmentBy(w, {-40 * kUnit, 0, 0, 0, 0, 0}, kTaxiSpeed, 0);
    motion::SegmentBy(w, {0, -kSixtyMetresEast * kUnit, 0, 0, 0, 0}, kTaxiSpeed, 0);
    motion::Jump(w, program);

    // Model data is the simulator's; the stand-in host draws any bytes.
    w.Place(nearModel);
    w.CString("NEAR taxiing aircraft");
    w.Place(farModel);
    w.CString("FAR taxiing aircraft");
    w.Align(4);
    w.Place(root);
    w.I32(0);
    w.Place(item);
    w.I32(0);
    w.Place(boxResult);
    w.I32(0);
    w.Place(menuText);
    w.CString(kSampleClientMenuText);
    w.Place(greeting);
    w.CString(kSampleClientGreeting);
    w.Place(menuMessage);
    w.CString(kSampleClientMenuMessage);
    w.Place(boxTitle);
    w.CString(kSampleClientBoxTitle);
    const std::vector<std::uint8_t> body = w.Finish();

    DescriptorHeaderFields h;
    h.latitudeMax = LatitudeInteger(places.boxNorth);
    h.latitudeMin = LatitudeInteger(places.boxSouth);
    h.longitudeMax = LongitudeInteger(places.boxEast);
    h.longitudeMin = LongitudeInteger(places.boxWest);
    h.altitudeMax = 3000;
    h.altitudeMin = 0;
    h.maskA = 0x0002;  // only while the index at 0x1172 is 1
    h.flags = client_flags::kActivateScript | client_flags::kDeactivateScript;
    h.activateScript = static_cast<std::uint32_t>(w.OffsetOf(activate));
    h.deactivateScript = static_cast<std::uint32_t>(w.OffsetOf(switchOff));
    h.switchOffScript = static_cast<std::uint32_t>(w.OffsetOf(switchOff));
    return DescriptorFileBytes(h, body);
}

}  // namespace aerolane::samples
