#include "tools/orbtool/core/checker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>

#include "nexus/layout/descriptor_layout.h"
#include "nexus/layout/instruction_table.h"

namespace aerolane::orbtool {
namespace {

namespace ins = nexus::instructions;
using ins::Field;
using ins::FieldType;
using ins::Target;

constexpr std::size_t kObjectVar16 = 2;
constexpr std::size_t kObjectVar32 = 4;

std::string Hex(std::uint64_t value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%04llX", static_cast<unsigned long long>(value));
    return buffer;
}

enum class Mode : std::uint8_t { kSynchronous, kThread, kMotion };

struct Program {
    std::size_t start;
    Mode mode;
    std::string what;  // "activation script", ...
};

class Checker {
public:
    explicit Checker(std::span<const std::uint8_t> file) : file_(file) {}
    CheckReport Run();

private:
    void Add(Severity s, std::size_t bodyAt, std::string message) {
        found_.insert({bodyOffset_ + bodyAt, s, std::move(message)});
    }
    std::uint64_t Read(std::size_t at, std::size_t width) const {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < width; ++i) {
            v |= std::uint64_t{body_[at + i]} << (8 * i);
        }
        return v;
    }
    bool Inside(std::size_t at, std::size_t size) const {
        return at <= body_.size() && size <= body_.size() - at;
    }
    bool TextInside(std::size_t at) const {
        return at < body_.size() && std::find(body_.begin() + static_cast<std::ptrdiff_t>(at),
                                              body_.end(), 0) != body_.end();
    }
    void Queue(std::size_t start, Mode mode, std::string what);
    // Walks one program; true when some path reaches its end instruction.
    bool Walk(const Program& program);
    // The instruction's successors, or none when it ends or is refused.
    std::vector<std::size_t> Step(std::size_t at, Mode mode, bool& ends);
    bool Operand(std::size_t at, std::size_t base, const Field& f, const ins::Instruction& i,
                 std::vector<std::size_t>& next);
    void Object(std::size_t at);

    std::span<const std::uint8_t> file_;
    std::span<const std::uint8_t> body_;
    std::size_t bodyOffset_ = 0;
    std::set<std::tuple<std::size_t, Severity, std::string>> found_;
    std::vector<Program> programs_;
    std::set<std::pair<std::size_t, Mode>> queued_;
    std::set<std::size_t> objects_;
};

CheckReport Checker::Run() {
    CheckReport report;
    const nexus::JudgedHeader judged = nexus::JudgeDescriptorHeader(file_);
    switch (judged.verdict) {
        case nexus::HeaderVerdict::kShort:
            found_.insert({0, Severity::kRefused,
                           "the file has " + std::to_string(file_.size()) +
                               " bytes, fewer than the 68-byte header: the scan skips it"});
            break;
        case nexus::HeaderVerdict::kSignature:
            found_.insert({60, Severity::kRefused,
                           "the signature is not \"VexoORB\": the scan skips the file"});
            break;
        case nexus::HeaderVerdict::kNewerVersion:
            found_.insert({56, Severity::kRefused,
                           "version " + Hex(static_cast<std::uint32_t>(judged.header.version)) +
                               " is newer than 0x00020000: the scan skips the file"});
            break;
        case nexus::HeaderVerdict::kAccepted:
            break;
    }
    const nexus::DescriptorConditions& c = judged.header.conditions;
    if (judged.verdict == nexus::HeaderVerdict::kAccepted && c.bodyOffset > file_.size()) {
        found_.insert({0, Severity::kRefused,
                       "the body offset " + std::to_string(c.bodyOffset) +
                           " is past the file's end: the body cannot be loaded"});
    } else if (judged.verdict == nexus::HeaderVerdict::kAccepted) {
        report.fileAccepted = true;
        bodyOffset_ = c.bodyOffset;
        body_ = file_.subspan(bodyOffset_);
        namespace flags = nexus::descriptor_flags;
        if ((c.descriptorFlags & flags::kActivateScript) != 0) {
            Queue(c.activateScript, Mode::kSynchronous, "the activation script");
        }
        if ((c.descriptorFlags & flags::kDeactivateScript) != 0) {
            Queue(c.deactivateScript, Mode::kSynchronous, "the deactivation script");
        }
        if ((c.descriptorFlags & flags::kExcluded) == 0) {
            Queue(c.switchOffScript, Mode::kSynchronous, "the switch-off script");
        }
        if (c.queryOffset != 0 && !Inside(c.queryOffset, 4)) {
            Add(Severity::kWarning, 0, "the query area lies outside the body");
        }
        for (std::size_t i = 0; i < programs_.size(); ++i) {
            const Program program = programs_[i];
            if (!Walk(program) && program.mode != Mode::kMotion) {
                Add(Severity::kWarning, program.start,
                    program.what + " can never reach its end (0x0340)" +
                        (program.mode == Mode::kSynchronous
                             ? ": the hub stops it after 16384 instructions"
                             : ""));
            }
        }
    }
    for (const auto& [at, severity, message] : found_) {
        report.findings.push_back({severity, at, message});
    }
    return report;
}

void Checker::Queue(std::size_t start, Mode mode, std::string what) {
    if (start >= body_.size()) {
        Add(Severity::kRefused, 0,
            what + " starts at body offset " + std::to_string(start) +
                ", outside the body: the hub does not run it");
        return;
    }
    if (queued_.insert({start, mode}).second) {
        programs_.push_back({start, mode, std::move(what) + " at " + Hex(bodyOffset_ + start)});
    }
}

bool Checker::Walk(const Program& program) {
    bool reachesEnd = false;
    std::set<std::size_t> seen;
    std::vector<std::size_t> work{program.start};
    while (!work.empty()) {
        const std::size_t at = work.back();
        work.pop_back();
        if (!seen.insert(at).second) {
            continue;
        }
        bool ends = false;
        for (const std::size_t next : Step(at, program.mode, ends)) {
            work.push_back(next);
        }
        reachesEnd = reachesEnd || ends;
    }
    return reachesEnd;
}

std::vector<std::size_t> Checker::Step(std::size_t at, Mode mode, bool& ends) {
    const bool motion = mode == Mode::kMotion;
    const ins::Set set = motion ? ins::Set::kMotion : ins::Set::kScript;
    if (!Inside(at, 4)) {
        Add(Severity::kRefused, std::min(at, body_.size()),
            "an instruction would start at body offset " + std::to_string(at) +
                ", outside the body");
        return {};
    }
    const auto opcode = static_cast<std::uint16_t>(Read(at, 2));
    const auto length = static_cast<std::int16_t>(Read(at + 2, 2));
    if (length < 4) {
        Add(Severity::kRefused, at,
            "instruction " + Hex(opcode) + " has the length " + std::to_string(length) +
                ", below 4");
        return {};
    }
    const auto size = static_cast<std::size_t>(length);
    if (!Inside(at, size)) {
        Add(Severity::kRefused, at, "instruction " + Hex(opcode) + " runs past the body's end");
        return {};
    }
    if (mode == Mode::kSynchronous && opcode <= nexus::script::kLastWaitOpcode) {
        return {at + size};  // a synchronous run skips waits by their length
    }
    const ins::Instruction* i = ins::Find(set, opcode);
    if (i == nullptr) {
        if (motion) {
            Add(Severity::kRefused, at,
                "unknown motion opcode " + Hex(opcode) + ": the program ends there");
            return {};
        }
        Add(Severity::kWarning, at, "unknown opcode " + Hex(opcode) + ", skipped by its length");
        return {at + size};
    }
    const std::size_t fixed = ins::FixedLength(set, *i);
    if (size < fixed) {
        Add(Severity::kRefused, at,
            std::string(i->mnemonic) + " has the length " + std::to_string(size) + ", below its " +
                std::to_string(fixed) + " bytes");
        return {};
    }
    if (opcode == (motion ? nexus::motion::op::kEnd : nexus::script::op::kEnd)) {
        ends = true;
        return {};
    }
    std::vector<std::size_t> next;
    for (const Field& f : i->fields) {
        if (!Operand(at, at, f, *i, next)) {
            return {};
        }
    }
    if (i->tail != ins::Tail::kNone) {
        const std::size_t countAt = i->tail == ins::Tail::kRegions ? 4 : (motion ? 12 : 8);
        const std::size_t count = Read(at + countAt, 4);
        const std::size_t entry = ins::FieldsEnd(ins::TailFields(i->tail));
        const std::size_t room = (size - ins::TailStart(set, i->tail)) / entry;
        if (count > room) {
            Add(Severity::kRefused, at,
                std::string(i->mnemonic) + " counts " + std::to_string(count) +
                    " entries but its length holds " + std::to_string(room));
            return {};
        }
        if (i->tail == ins::Tail::kCases) {
            for (std::size_t e = 0; e < count; ++e) {
                const std::size_t entryAt = at + ins::TailStart(set, i->tail) + e * entry;
                if (!Operand(entryAt, at, ins::kCaseEntry[1], *i, next)) {
                    return {};
                }
            }
        }
    }
    if (!i->ends) {
        next.push_back(at + size);
    }
    return next;
}

bool Checker::Operand(std::size_t at, std::size_t base, const Field& f, const ins::Instruction& i,
                      std::vector<std::size_t>& next) {
    if (f.type != FieldType::kOffset || f.target == Target::kNone) {
        return true;
    }
    const auto value = static_cast<std::uint32_t>(Read(at + f.offset, 4));
    if (value == 0 && f.optional) {
        return true;
    }
    const std::size_t target = static_cast<std::uint32_t>(base + value);
    const std::string name = std::string(i.mnemonic) + " " + std::string(f.name);
    const auto refuse = [&](std::string_view why) {
        Add(Severity::kRefused, base,
            name + " (body offset " + std::to_string(target) + ") " + std::string(why));
        return false;
    };
    const auto need = [&](std::size_t size) {
        return Inside(target, size) || refuse("lies outside the body");
    };
    switch (f.target) {
        case Target::kJump:
            next.push_back(target);
            return true;
        case Target::kScript:
            if (target >= body_.size()) {
                // A nested run that cannot start ends at once; the run that
                // asked for it goes on. Threads and handlers end the script.
                refuse("starts outside the body");
                return i.opcode == nexus::script::op::kRunScript;
            }
            Queue(target, f.name == "start" ? Mode::kThread : Mode::kSynchronous,
                  "the script of " + name);
            return true;
        case Target::kText:
            return TextInside(target) || refuse("does not end inside the body");
        case Target::kVariable:
        case Target::kParameter:
            return need(4);
        case Target::kByte:
            return need(1);
        case Target::kObject: {
            std::size_t size = nexus::kObjectBlockSize;
            const bool var32 = i.opcode == nexus::script::op::kSetVar32;
            if (var32 || i.opcode == nexus::script::op::kSetVar16) {
                const std::size_t index = Read(base + 8, 4);
                if (index > 0xFFFF) {
                    return refuse("is given the variable index " + std::to_string(index));
                }
                size += (index + 1) * (var32 ? kObjectVar32 : kObjectVar16);
            }
            if (!need(size)) {
                return false;
            }
            Object(target);
            return true;
        }
        case Target::kBlock:
            return need(nexus::motion::kBlockSize);
        case Target::kArea: {
            if (!need(nexus::script::area::kSize)) {
                return false;
            }
            // The area's jump counts from the block's start - 4.
            const auto jump =
                static_cast<std::uint32_t>(Read(target + nexus::script::area::kJump, 4));
            next.push_back(static_cast<std::uint32_t>(target - 4 + jump));
            return true;
        }
        case Target::kPosition:
            return need(aerolane::kPositionRecordSize);
        case Target::kSaveArea:
            return need(nexus::script::kMenuSaveSize);
        default:
            return true;
    }
    return true;
}

void Checker::Object(std::size_t at) {
    if (!objects_.insert(at).second) {
        return;
    }
    const auto flags = Read(at + offsetof(nexus::ObjectBlock, objectFlags), 2);
    const auto motion =
        static_cast<std::uint32_t>(Read(at + offsetof(nexus::ObjectBlock, motion), 4));
    if (motion == 0 || (flags & nexus::object_flags::kHoldsAddresses) != 0) {
        return;
    }
    const std::size_t start = static_cast<std::uint32_t>(at + motion);
    if (start >= body_.size()) {
        Add(Severity::kRefused, at,
            "the motion program of the object block at " + Hex(bodyOffset_ + at) +
                " starts outside the body");
        return;
    }
    if (queued_.insert({start, Mode::kMotion}).second) {
        programs_.push_back({start, Mode::kMotion, "the motion program"});
    }
}

}  // namespace

int CheckReport::ExitCode() const {
    int code = kCheckAccepted;
    for (const Finding& f : findings) {
        code = std::max(code, f.severity == Severity::kRefused ? kCheckRefused : kCheckWarnings);
    }
    return code;
}

CheckReport Check(std::span<const std::uint8_t> file) {
    return Checker(file).Run();
}

std::string FormatFinding(const Finding& finding) {
    return Hex(finding.fileOffset) +
           (finding.severity == Severity::kRefused ? ": refused: " : ": warning: ") +
           finding.message;
}

}  // namespace aerolane::orbtool
