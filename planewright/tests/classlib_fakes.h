// Fakes of the class library's seams: files in memory that can be made to
// fail at any one operation, and a message recorder.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "planewright/conversion/library_files.h"
#include "planewright/core/converter_messages.h"

namespace aerolane::planewright::testing {

using Bytes = std::vector<std::uint8_t>;

class ClasslibMemoryFiles final : public LibraryFiles {
public:
    std::map<std::string, Bytes> files;
    std::set<std::string> locked;  // there, but refuse to open
    // The operation (open, create, read, append, patch, replace, delete),
    // counted from 0, that fails; none when unset.
    std::optional<int> failAt;
    int operations = 0;

    bool Fails() { return failAt && operations++ == *failAt; }

    std::unique_ptr<ByteSource> OpenForReading(const std::string& path) override;
    bool Exists(const std::string& path) override {
        return files.count(path) != 0 || locked.count(path) != 0;
    }
    std::unique_ptr<StagedFile> CreateTemporary(const std::string& path) override;
    bool Delete(const std::string& path) override;
};

struct ClasslibShown {
    ConverterString title;
    ConverterString text;
    std::string first;
    std::optional<std::string> second;
    int error = 0;
};

class ClasslibMessages final : public ConverterMessages {
public:
    std::vector<ClasslibShown> shown;
    void Show(ConverterString title, ConverterString text, const std::string& first,
              const std::string* second, int error) override {
        shown.push_back({title, text, first,
                         second != nullptr ? std::optional<std::string>(*second) : std::nullopt,
                         error});
    }
    void ShowPlain(ConverterString title, ConverterString text) override {
        shown.push_back({title, text, {}, std::nullopt, 0});
    }
};

}  // namespace aerolane::planewright::testing
