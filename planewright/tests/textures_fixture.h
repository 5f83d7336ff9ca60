// Scenery code built in memory with the stand-in host's instruction lengths,
// a texture log and messages that remember what they got, and a simulator
// folder on disk for the texture files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/tests/test_run_id.h"
#include "planewright/conversion/folder_texture_files.h"
#include "planewright/conversion/texture_log.h"
#include "planewright/core/conversion_steps.h"
#include "planewright/core/converter_messages.h"
#include "planewright/core/model_code.h"

namespace aerolane::planewright::textures_test {

// Not zero, so that an address of 0 lies outside the code.
inline constexpr CodeAddress kCodeBase = 0x00400000;

// Lengths as the stand-in host's next-instruction service gives them.
inline std::size_t TexturesInstructionLength(const std::uint8_t* p, std::size_t available) {
    // The opcode is stored low byte first.
    const auto opcode = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    switch (opcode) {
        case 0x18:
            return 24;
        case 0x34:
            return 10;
        case 0x3B:
        case 0x40:
        case 0x41:
        case 0x46:
            return 4;
        case 0x43: {
            std::size_t n = 0;
            // Stops at the end of the buffer when the name has no terminator.
            while (12 + n < available && p[12 + n] != 0) {
                ++n;
            }
            // Adds room for at least one zero and rounds to an even length. A 9-character name
            // takes 10 bytes, 22 in all; a 12-character name takes 14, 26 in all.
            return 12 + ((n + 2) & ~std::size_t{1});
        }
        default:
            return 2;
    }
}

class TexturesModelCode final : public ModelCode {
public:
    // Returns null unless the whole range lies in the buffer; a range ending exactly at its end is
    // accepted. The 64-bit sum keeps a large length from wrapping round. The pointer allows
    // renaming in place and is valid only until the next Append, which may move the vector. The
    // buffer may extend past a request's codeEnd, which this class knows nothing about.
    std::uint8_t* Bytes(CodeAddress address, std::size_t length) override {
        if (address < kCodeBase || address - kCodeBase + std::uint64_t{length} > bytes.size()) {
            return nullptr;
        }
        return bytes.data() + (address - kCodeBase);
    }
    CodeAddress NextInstruction(CodeAddress address) override {
        // An override wins over the length table, which lets a test create stuck, circular or
        // far-off successors without special bytes.
        if (const auto it = answers.find(address); it != answers.end()) {
            return it->second;
        }
        // Without an override the address must lie inside the buffer.
        const std::size_t offset = address - kCodeBase;
        return address + static_cast<CodeAddress>(TexturesInstructionLength(bytes.data() + offset,
                                                                            bytes.size() - offset));
    }

    CodeAddress End() const { return kCodeBase + static_cast<CodeAddress>(bytes.size()); }

    // Each returns the instruction's address.
    CodeAddress Plain(std::uint16_t opcode = 0x22) {
        // Writes two bytes whatever the opcode's length in the table. Plain(0x40) therefore counts
        // as four bytes long and takes in the two that follow.
        return Append({static_cast<std::uint8_t>(opcode), static_cast<std::uint8_t>(opcode >> 8)});
    }
    CodeAddress Fixed(const std::string& field14) {
        // The 14-byte field at offset 10 is filled up with zeros, and longer text is cut. A text
        // of 14 characters would leave no terminator.
        std::vector<std::uint8_t> instruction(24, 0);
        instruction[0] = 0x18;
        std::memcpy(instruction.data() + 10, field14.data(),
                    std::min<std::size_t>(14, field14.size()));
        return Append(instruction);
    }
    CodeAddress Named(const std::string& name, std::uint8_t flagsByte = 0) {
        // The same rounding as in TexturesInstructionLength, so that the next instruction appended
        // begins where the walk expects it.
        std::vector<std::uint8_t> instruction(12 + ((name.size() + 2) & ~std::size_t{1}), 0);
        instruction[0] = 0x43;
        instruction[6] = flagsByte;
        std::memcpy(instruction.data() + 12, name.data(), name.size());
        return Append(instruction);
    }
    // Bytes that are no instruction the walk reaches on its own.
    CodeAddress Filler(std::size_t count) { return Append(std::vector<std::uint8_t>(count, 0x22)); }
    CodeAddress Append(const std::vector<std::uint8_t>& instruction) {
        const CodeAddress at = End();
        bytes.insert(bytes.end(), instruction.begin(), instruction.end());
        return at;
    }

    // The zero-terminated text at `address`.
    std::string TextAt(CodeAddress address) {
        return reinterpret_cast<const char*>(bytes.data() + (address - kCodeBase));
    }

    std::vector<std::uint8_t> bytes;
    std::map<CodeAddress, CodeAddress> answers;  // next-instruction answers that override the table
};

class TexturesFakeLog final : public TextureLog {
public:
    std::string Read(const std::string& section, const std::string& key,
                     std::size_t maxLength) override {
        const auto s = sections.find(section);
        if (s == sections.end()) {
            return {};
        }
        const auto k = s->second.find(key);
        // Cuts the value to maxLength. A missing section or key gives an empty string, the same as
        // an empty value.
        return k == s->second.end() ? std::string{} : k->second.substr(0, maxLength);
    }
    void Write(const std::string& section, const std::string& key,
               const std::string& value) override {
        sections[section][key] = value;
        // Counts calls, not entries: overwriting a key counts again, and DeleteSection does not
        // lower the number.
        ++writes;
    }
    void DeleteSection(const std::string& section) override { sections.erase(section); }

    std::map<std::string, std::map<std::string, std::string>> sections;
    int writes = 0;
};

struct TexturesShownMessage {
    ConverterString title;
    ConverterString text;
    std::string first;
    // Empty when the call passed no second text, which keeps that case apart from an empty string.
    std::optional<std::string> second;
    int error;
};

class TexturesFakeMessages final : public ConverterMessages {
public:
    void Show(ConverterString title, ConverterString text, const std::string& first,
              const std::string* second, int error) override {
        shown.push_back({title, text, first,
                         second != nullptr ? std::optional<std::string>(*second) : std::nullopt,
                         error});
    }
    void ShowPlain(ConverterString title, ConverterString text) override {
        // Goes into the same list with error 0, so a check that no message was shown covers plain
        // messages too.
        shown.push_back({title, text, {}, std::nullopt, 0});
    }
    std::vector<TexturesShownMessage> shown;
};

// A simulator folder with the shared texture folder and one aircraft's
// texture folder.
class TexturesFolder : public ::testing::Test {
protected:
    static constexpr const char* kAircraftTextures = "Aircraft\\Test\\Texture\\";

    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("planewright-textures-" + aerolane::testing::TestRunId());
        // Replaces the empty-path object that files_ starts with; paths resolve below root_ only
        // from here on.
        files_ = FolderTextureFiles(root_);
        std::filesystem::create_directories(root_ / "ORB/Aerlan/Texture");
        std::filesystem::create_directories(root_ / "ORB/Common");
        std::filesystem::create_directories(root_ / "Aircraft/Test/Texture");
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload reports a failed removal without throwing, so cleanup cannot
        // fail a test.
        std::filesystem::remove_all(root_, ignored);
    }

    void WriteFile(const std::string& path, const std::string& content) {
        // The temporary stream is closed at the end of the statement, so the content is on disk
        // before the copier runs.
        std::ofstream(files_.Resolve(path), std::ios::binary) << content;
    }
    std::string ReadFile(const std::string& path) {
        std::ifstream in(files_.Resolve(path), std::ios::binary);
        // A file that cannot be opened reads as an empty string, so absence has to be checked
        // through SharedTextures.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteSource(const std::string& name) {
        // The content carries the file's own name, which lets a test tell which source a renamed
        // copy came from.
        WriteFile(kAircraftTextures + name, "source " + name);
    }
    std::vector<std::string> SharedTextures() { return files_.List("ORB\\Aerlan\\Texture\\"); }

    std::filesystem::path root_;
    FolderTextureFiles files_{std::filesystem::path{}};
};

}  // namespace aerolane::planewright::textures_test
