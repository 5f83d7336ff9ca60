// Checks the generated files with a minimal reader of our own, so a fault in
// the generator is not hidden by the same fault in the editor's reader.
#include "samples/generator/airport_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace aerolane::samples {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads a little-endian number of up to 8 bytes, highest byte first: bytes 34 12 give 0x12, then
// 0x12 << 8 | 0x34 = 0x1234. The at() call throws on an offset past the end, so a truncated file
// fails the test instead of reading stray memory.
std::uint64_t Le(const Bytes& b, std::size_t at, int width) {
    std::uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
        value = value << 8 | b.at(at + static_cast<std::size_t>(i));
    }
    return value;
}
std::uint16_t U16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(Le(b, at, 2));
}
std::uint32_t U32(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(Le(b, at, 4));
}
std::int64_t I64(const Bytes& b, std::size_t at) {
    return static_cast<std::int64_t>(Le(b, at, 8));
}

// One record as found in the file. `offset` is where the record head starts and `data` where its
// blocks start, 10 or 20 bytes later depending on the extended flag.
struct Record {
    int list = 0;
    std::uint32_t offset = 0;
    std::uint16_t classWord = 0;
    std::size_t data = 0;  // file offset of the data
    std::uint32_t size = 0;
};

struct Block {
    std::uint16_t type = 0;
    std::size_t at = 0;  // file offset
    std::size_t length = 0;
};

// Splits a record's data into blocks; fails the test on a bad length.
std::vector<Block> Blocks(const Bytes& b, const Record& r) {
    std::vector<Block> blocks;
    std::size_t at = r.data;
    const std::size_t end = r.data + r.size;
    while (at < end) {
        Block block;
        block.type = U16(b, at);
        block.at = at;
        // A header block carries its full length as 32 bits at +4; the other blocks have only the
        // 16-bit length at +2.
        block.length = block.type == kHeaderBlock ? U32(b, at + 4) : U16(b, at + 2);
        EXPECT_GE(block.length, 4U) << "block at " << at;
        // EXPECT_GE does not stop the function, and a length of 0 would keep the loop at the same
        // place for ever.
        if (block.length < 4) {
            break;
        }
        blocks.push_back(block);
        at += block.length;
    }
    // A last block that runs past the record's end also shows up here, because `at` then lies
    // beyond `end`.
    EXPECT_EQ(at, end) << "block lengths must add up to the data size";
    return blocks;
}

// Walks the 32 chains as a reader does, checking the structure on the way.
std::vector<Record> ReadChains(const Bytes& b) {
    std::vector<Record> records;
    const std::uint32_t flags = U32(b, kFlagsOffset);
    // Both head forms begin alike, with the next offset at 0, the size at +4 and the class word at
    // +8, so only the distance to the data changes.
    const std::size_t head = (flags & AF_EXTENDED_RECORDS) != 0 ? 20 : 10;
    std::set<std::uint32_t> seen;
    for (int list = 0; list < kListCount; ++list) {
        std::uint32_t offset = U32(b, kListHeadsOffset + 4 * static_cast<std::size_t>(list));
        std::uint32_t count = 0;
        // An offset of 0 ends a chain, so an empty list has a head of 0 and must store a count of
        // 0.
        while (offset != 0) {
            EXPECT_GE(offset, kAirportHeaderSize);
            EXPECT_TRUE(seen.insert(offset).second) << "record visited twice";
            // The EXPECT lines above only report, so the bounds are tested again to leave before a
            // record head outside the file is read.
            if (offset < kAirportHeaderSize || offset + head > b.size() || seen.size() > b.size()) {
                ADD_FAILURE() << "bad offset " << offset;
                return records;
            }
            Record r;
            r.list = list;
            r.offset = offset;
            r.size = U32(b, offset + 4);
            r.classWord = U16(b, offset + 8);
            r.data = offset + head;
            EXPECT_LE(r.data + r.size, b.size());
            records.push_back(r);
            ++count;
            offset = U32(b, offset);
        }
        EXPECT_EQ(count, U16(b, kCountsOffset + 2 * static_cast<std::size_t>(list))) << list;
    }
    return records;
}

// Two neighbouring lists share one 16-bit slot entry: lists 6 and 7 both read slot 3, at byte 6 of
// the table. Callers compare the high byte with kGroundSlotRunway to recognise the ground slot.
std::uint16_t SlotEntry(const Bytes& b, int list) {
    return U16(b, kRunwaySlotsOffset + 2 * static_cast<std::size_t>(list / 2));
}

// Changes only the record order and head form of a sample airport, so those storage choices are
// tested on otherwise familiar content.
AirportDescription Variant(const char* icao, RecordOrder order, bool extended) {
    AirportDescription d = SampleAirport(icao);
    d.order = order;
    d.extendedRecords = extended;
    return d;
}

struct Case {
    const char* name;
    AirportDescription description;
};

// The four samples as they come, two of them again with another record order (one also with short
// heads), and three ready-made descriptions for small files, many objects and long tracks.
std::vector<Case> Cases() {
    return {
        {"LIPZ", SampleAirport("LIPZ")},
        {"EDDF", SampleAirport("EDDF")},
        {"KBOS", SampleAirport("KBOS")},
        {"LOWI", SampleAirport("LOWI")},
        {"LIPZ_forward_short", Variant("LIPZ", RecordOrder::kForward, false)},
        {"EDDF_shuffled", Variant("EDDF", RecordOrder::kShuffled, true)},
        {"small", SmallAirport(2)},
        {"large", LargeAirport(3000, 11)},
        {"long_tracks", AirportWithSamples(20000, 3)},
    };
}

// GoogleTest finds this by argument-dependent lookup and prints the case name; otherwise it would
// dump the raw bytes of the parameter.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class GeneratedFile : public ::testing::TestWithParam<Case> {};

// The second comparison needs content that really depends on the seed, so a description whose
// output ignored it would fail here.
TEST_P(GeneratedFile, IsDeterministicAndDependsOnTheSeed) {
    AirportDescription d = GetParam().description;
    const Bytes first = GenerateAirportFile(d);
    EXPECT_EQ(first, GenerateAirportFile(d));
    d.seed += 1;
    EXPECT_NE(first, GenerateAirportFile(d));
}

// Reads the file back and compares it with both the description and the geometry the generator
// reported. Records and objects are paired by index, so airport.objects must be in chain order:
// list by list, from each list head onwards.
TEST_P(GeneratedFile, HasSoundStructure) {
    const AirportDescription& d = GetParam().description;
    const GeneratedAirport airport = GenerateAirport(d);
    const Bytes& b = airport.bytes;
    ASSERT_GE(b.size(), kAirportHeaderSize);
    const std::uint32_t flags = U32(b, kFlagsOffset);
    EXPECT_EQ((flags & AF_EXTENDED_RECORDS) != 0, d.extendedRecords);
    EXPECT_EQ((flags & AF_SPECIAL_IDS) != 0, d.specialIds);
    EXPECT_EQ(U32(b, kChannelDelayOffset), d.channelDelay);

    // Slots contiguous from 0, each with objects; lists behind them empty.
    int usedSlots = 0;
    // SlotEntry takes a list number, hence the doubling: slot 3 is asked for as list 6.
    while (usedSlots < kRunwaySlotCount && SlotEntry(b, 2 * usedSlots) != 0) {
        ++usedSlots;
    }
    for (int list = 0; list < kListCount; ++list) {
        const auto count = U16(b, kCountsOffset + 2 * static_cast<std::size_t>(list));
        if (list / 2 >= usedSlots) {
            EXPECT_EQ(count, 0) << list;
            EXPECT_EQ(SlotEntry(b, list), 0) << list;
        }
    }
    for (int slot = 0; slot < usedSlots; ++slot) {
        // Each slot has two adjacent 16-bit counts, so slot 3 reads bytes 12 and 14 of the table,
        // for lists 6 and 7. One of the two may be 0, but not both.
        EXPECT_GT(U16(b, kCountsOffset + 4 * static_cast<std::size_t>(slot)) +
                      U16(b, kCountsOffset + 4 * static_cast<std::size_t>(slot) + 2),
                  0)
            << slot;
    }

    const std::vector<Record> records = ReadChains(b);
    // This has to stop the test on a mismatch, because the loop below indexes airport.objects with
    // the record number.
    ASSERT_EQ(records.size(), airport.objects.size());
    const std::size_t head = d.extendedRecords ? 20 : 10;
    // Collects the file header plus the head and data of every record. Comparing it with the file
    // size at the end reveals bytes that belong to no record.
    std::size_t total = kAirportHeaderSize;
    bool manual = false;
    bool generated = false;
    std::size_t samples = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        const GeneratedObject& o = airport.objects[i];
        SCOPED_TRACE(testing::Message() << "list " << r.list << " object " << o.ordinal);
        total += head + r.size;
        EXPECT_EQ(r.offset, o.fileOffset);
        EXPECT_EQ(r.list, o.list);
        EXPECT_EQ(r.classWord, o.classWord);
        ((r.classWord & kGeneratedMark) != 0 ? generated : manual) = true;

        const std::vector<Block> blocks = Blocks(b, r);
        ASSERT_FALSE(blocks.empty());
        // Statics are in the even list of the ground slot. Its odd list holds tracks and takes the
        // path further down.
        const bool staticsList =
            (SlotEntry(b, r.list) >> 8) == kGroundSlotRunway && r.list % 2 == 0;
        if (staticsList) {
            ASSERT_EQ(blocks.size(), 1U);
            EXPECT_EQ(blocks[0].type, kStaticBlock);
            EXPECT_EQ(U32(b, blocks[0].at + kStaticDensityOffset), o.density);
            EXPECT_EQ(I64(b, blocks[0].at + kStaticLatitudeOffset), o.position.latitudeFixed);
            EXPECT_EQ(I64(b, blocks[0].at + kStaticLongitudeOffset), o.position.longitudeFixed);
            EXPECT_EQ(U32(b, blocks[0].at + kStaticHeadingOffset), o.heading);
            // A static has one block and no track, so the checks on positions, samples and markers
            // do not apply.
            continue;
        }
        std::size_t first = 0;
        if (blocks[0].type == kHeaderBlock) {
            EXPECT_TRUE(o.hasHeaderBlock);
            first = 1;
        }
        // Guards the index in the next line: a record with nothing but a header block ends the
        // test here.
        ASSERT_LT(first, blocks.size());
        EXPECT_EQ(blocks[first].type, kPositionBlock);
        EXPECT_EQ(I64(b, blocks[first].at + kBlockTripleOffset), o.first.latitudeFixed);
        std::size_t timeSamples = 0;
        std::size_t speedSamples = 0;
        // The geometry handed to other tests must match the bytes.
        std::vector<std::int64_t> pieceStarts;
        std::vector<std::int64_t> markers;
        // Longitude of the latest position or sample block. A marker has no position of its own,
        // so it takes this value, just as TrackWriter does with current_.
        std::int64_t current = 0;
        for (const Block& block : blocks) {
            if (block.type == kSampleBlock) {
                EXPECT_EQ(block.length, kSampleBlockSize);
                const bool time = (b[block.at + kSampleFlagsOffset] & kSampleTimeStepFlag) != 0;
                ++(time ? timeSamples : speedSamples);
                EXPECT_GT(U32(b, block.at + kSampleStepOffset), 0U);
                // The triple holds latitude, longitude and altitude of 8 bytes each, so + 8 picks
                // the longitude.
                current = I64(b, block.at + kBlockTripleOffset + 8);
            } else if (block.type == kPositionBlock) {
                current = I64(b, block.at + kBlockTripleOffset + 8);
                pieceStarts.push_back(current);
            } else if (block.type == kMarkerBlock) {
                markers.push_back(current);
            }
        }
        EXPECT_EQ(timeSamples, o.timeSamples);
        EXPECT_EQ(speedSamples, o.speedSamples);
        EXPECT_EQ(current, o.last.longitudeFixed);
        std::vector<std::int64_t> expectedStarts;
        for (const GeneratedPosition& p : o.pieceStarts) {
            expectedStarts.push_back(p.longitudeFixed);
        }
        EXPECT_EQ(pieceStarts, expectedStarts);
        std::vector<std::int64_t> expectedMarkers;
        for (const GeneratedPosition& p : o.markers) {
            expectedMarkers.push_back(p.longitudeFixed);
        }
        EXPECT_EQ(markers, expectedMarkers);
        samples += timeSamples + speedSamples;
        if (o.hasEndBlock) {
            // Every position and sample block lies before the walk limit.
            EXPECT_EQ(blocks.back().type, kEndBlock);
            // A record below 32 bytes cannot hold a full end block; the expected length 0 then
            // makes the check fail, as stored blocks have at least 4 bytes.
            EXPECT_EQ(blocks.back().length, r.size >= 32 ? 32U : 0U);
        }
    }
    EXPECT_EQ(samples, airport.totalSampleBlocks);
    EXPECT_EQ(b.size(), total);
    // The flags must match in both directions: set when such an object exists, clear when none
    // does.
    EXPECT_EQ((flags & AF_MANUAL_OBJECTS) != 0, manual);
    EXPECT_EQ((flags & AF_GENERATED_OBJECTS) != 0, generated);
}

// The case name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Samples, GeneratedFile, ::testing::ValuesIn(Cases()),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Objects arrive in chain order, so within a list every next object must lie earlier in the file,
// while a new list must begin beyond everything seen so far.
TEST(GeneratedFile, EditorOrderPutsListsInReverse) {
    const GeneratedAirport airport = GenerateAirport(SampleAirport("LIPZ"));
    std::uint32_t previousListEnd = 0;
    // No list has number -1, so the first object takes the new-list branch and objects[i - 1] is
    // never read with i = 0.
    int previousList = -1;
    for (std::size_t i = 0; i < airport.objects.size(); ++i) {
        const GeneratedObject& o = airport.objects[i];
        if (o.list != previousList) {
            // A new list starts after every record of the lists before it.
            EXPECT_GT(o.fileOffset, previousListEnd);
            previousList = o.list;
        } else {
            EXPECT_LT(o.fileOffset, airport.objects[i - 1].fileOffset);
        }
        // Keeps the greatest record start so far, not the end of that record's data.
        previousListEnd = std::max(previousListEnd, o.fileOffset);
    }
}

// Approaches descend on 3 degrees to the touchdown marker, measured the way
// the map measures distances.
TEST(GeneratedFile, ApproachesFollowTheGlidePath) {
    for (const char* icao : {"LIPZ", "EDDF", "KBOS"}) {
        SCOPED_TRACE(icao);
        const GeneratedAirport airport = GenerateAirport(SampleAirport(icao));
        const Bytes& b = airport.bytes;
        const auto latitude = static_cast<std::int32_t>(U32(b, kLatitudeOffset));
        // Divides longitude differences further down, so that east and north distances share a
        // unit. Adding 0.5 before truncating rounds this positive value to the nearest whole
        // number.
        const double scale =
            std::trunc(107.3741824 / std::cos(latitude * 1.5705214767132242e-7) + 0.5);
        // Drops the lowest 16 bits and divides by 65536, so whole units start at bit 32:
        // 0x180000000 >> 16 is 98304, which gives 1.5.
        const auto real = [](std::int64_t fixed) {
            return static_cast<double>(fixed >> 16) / 65536.0;
        };
        std::size_t checked = 0;
        for (const Record& r : ReadChains(b)) {
            // Leaves the even lists of the runway slots, which hold the approaches.
            if ((SlotEntry(b, r.list) >> 8) == kGroundSlotRunway || r.list % 2 != 0) {
                continue;
            }
            std::vector<std::size_t> samples;
            // File offset of the sample before the first marker. The value 0 can mean none,
            // because the airport header occupies the start of the file.
            std::size_t touchdown = 0;
            for (const Block& block : Blocks(b, r)) {
                if (block.type == kSampleBlock) {
                    samples.push_back(block.at);
                } else if (block.type == kMarkerBlock && touchdown == 0) {
                    touchdown = samples.back();
                }
            }
            // A touchdown other than 0 also proves that there is at least one sample, which
            // samples.front() needs.
            ASSERT_NE(touchdown, 0U);
            // Fixed offsets into a sample block: latitude at 4, longitude at 12, altitude at 20.
            const double startAltitude = real(I64(b, samples.front() + 20));
            for (const std::size_t at : samples) {
                if (at == touchdown) {
                    break;
                }
                const double altitude = real(I64(b, at + 20));
                if (altitude >= startAltitude) {
                    continue;  // level intercept before the glide path
                }
                const double north = real(I64(b, at + 4)) - real(I64(b, touchdown + 4));
                const double east = (real(I64(b, at + 12)) - real(I64(b, touchdown + 12))) / scale;
                // Angle at the touchdown point between the ground distance and the height above
                // it: a height of 52.4 over a distance of 1000 gives about 3.0 degrees.
                const double angle =
                    std::atan2(altitude - real(I64(b, touchdown + 20)), std::hypot(north, east)) *
                    180.0 / std::numbers::pi;
                EXPECT_NEAR(angle, 3.0, 0.05);
                ++checked;
            }
        }
        // Counted for each airport, so the test cannot pass merely because every sample was
        // skipped as level flight.
        EXPECT_GT(checked, 20U);
    }
}

// Makes sure that the EDDF sample really contains the variety other tests may rely on; a single
// sum of 0 means that a kind of content has vanished.
TEST(GeneratedFile, MixesStepKindsDensitiesAndHeadings) {
    const GeneratedAirport airport = GenerateAirport(SampleAirport("EDDF"));
    std::size_t timeSamples = 0;
    std::size_t speedSamples = 0;
    std::size_t waits = 0;
    std::size_t markers = 0;
    std::size_t headers = 0;
    std::size_t pieces = 0;
    std::set<std::uint32_t> densities;
    std::set<std::uint32_t> octants;
    for (const GeneratedObject& o : airport.objects) {
        timeSamples += o.timeSamples;
        speedSamples += o.speedSamples;
        waits += o.waitBlocks;
        markers += o.markerBlocks;
        headers += o.hasHeaderBlock ? 1 : 0;
        // Counts objects whose track has more than one position block, that is, tracks made of
        // several pieces.
        pieces += o.pieceStarts.size() > 1 ? 1 : 0;
        if (o.kind == GeneratedKind::kStatic) {
            densities.insert(o.density);
            // A full circle is 2^32, so an eighth is 0x20000000 and the added 0x10000000 is half
            // of that, which centres octant 0 on north. Unsigned wrap-around handles headings just
            // west of north: 0xF8000000 + 0x10000000 wraps to 0x08000000, and the shift gives 0.
            octants.insert((o.heading + 0x10000000U) >> 29);
        }
    }
    EXPECT_GT(timeSamples, 0U);
    EXPECT_GT(speedSamples, 0U);
    EXPECT_GT(waits, 0U);
    EXPECT_GT(markers, 0U);
    EXPECT_GT(headers, 0U);
    EXPECT_GT(pieces, 0U);
    EXPECT_EQ(densities, (std::set<std::uint32_t>{1, 2, 4}));
    EXPECT_EQ(octants.size(), 8U);
}

// The object count must be met exactly, down to a single object, whereas the sample count is only
// a lower bound because whole tracks may exceed it.
TEST(ReadyMadeDescriptions, HoldTheRequestedAmounts) {
    for (const std::size_t objects : {1, 2, 7, 100, 5000}) {
        EXPECT_EQ(GenerateAirport(LargeAirport(objects, 5)).objects.size(), objects) << objects;
    }
    for (const std::size_t samples : {1, 100, 9000}) {
        EXPECT_GE(GenerateAirport(AirportWithSamples(samples, 5)).totalSampleBlocks, samples)
            << samples;
    }
    EXPECT_THROW(SampleAirport("XXXX"), std::invalid_argument);
    EXPECT_THROW(LargeAirport(0, 1), std::invalid_argument);
}

TEST(ReadyMadeDescriptions, GeneratedOnlyAirportHasOnlyTheGeneratedFlag) {
    const GeneratedAirport airport = GenerateAirport(SampleAirport("KBOS"));
    // Compares the whole flag word, so a stray manual-object or special-id flag fails as well.
    EXPECT_EQ(airport.header.flags, AF_GENERATED_OBJECTS | AF_EXTENDED_RECORDS);
}

// Gives the generator descriptions that each break one limit and expects an exception before any
// file comes of them. The text in `what` tells which case failed.
TEST(InvalidDescription, IsRefused) {
    const auto withRunways = [](std::vector<RunwayDescription> runways, std::uint32_t statics) {
        AirportDescription d;
        d.runways = std::move(runways);
        d.statics = statics;
        return d;
    };
    // A valid runway with a single object, used to fill slots without breaking another rule.
    const RunwayDescription one{9, 0, 1, 0};
    struct Bad {
        const char* what;
        AirportDescription description;
    };
    // The limits follow from the format: the slots are used up by 16 runways, so a ground slot
    // finds no room, and a list count has 16 bits, so 65535 is the most it can store.
    const Bad cases[] = {
        {"16 runways and a ground slot", withRunways(std::vector(16, one), 1)},
        {"runway without objects", withRunways({RunwayDescription{9, 0, 0, 0}}, 0)},
        {"runway number 37", withRunways({RunwayDescription{37, 0, 1, 1}}, 0)},
        {"suffix index 5", withRunways({RunwayDescription{9, 5, 1, 1}}, 0)},
        {"65536 statics", withRunways({}, 65536)},
    };
    for (const Bad& bad : cases) {
        EXPECT_THROW(GenerateAirport(bad.description), std::invalid_argument) << bad.what;
    }
    // The counterpart to the first case: 16 runways without ground objects are accepted, so it was
    // the extra slot that got refused there.
    EXPECT_NO_THROW(GenerateAirport(withRunways(std::vector(16, one), 0)));
}

}  // namespace
}  // namespace aerolane::samples
