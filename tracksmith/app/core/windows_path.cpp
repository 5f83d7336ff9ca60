/*
 * Walks a Windows path one component at a time on the host file system. MapWindowsPath checks the
 * drive form, then calls ResolveNoCase three times: for the dosdevices folder, for the drive's
 * link in it and for the rest of the path. ResolveNoCase in turn asks FindEntry for each name, and
 * the first miss ends the whole lookup.
 */
#include "tracksmith/app/core/windows_path.h"

#include <string>
#include <system_error>
#include <vector>

#include "common/ascii_case.h"

namespace aerolane::tracksmith {

namespace fs = std::filesystem;

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// The entry of `dir` named `name` without regard to case; exact spelling wins.
std::optional<fs::path> FindEntry(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a link counts as found even when its target is
    // missing.
    if (fs::exists(fs::symlink_status(dir / name, ec))) {
        return dir / name;
    }
    std::optional<std::string> best;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        // Directory order is unspecified, so the smallest name is kept to give the same answer on
        // each run.
        if (EqualsNoCase(entry, name) && (!best || entry < *best)) {
            best = entry;
        }
    }
    if (!best) {
        return std::nullopt;
    }
    return dir / *best;
}

}  // namespace

std::optional<fs::path> ResolveNoCase(const fs::path& base, std::string_view relative) {
    // Each step's folder; ".." never leaves `base`, as on a drive's root.
    std::vector<fs::path> steps{base};
    std::size_t i = 0;
    // The bound includes size() so that an empty path still makes one pass and yields `base`. For
    // "a/b" i takes the values 0, 2 and 4, and 4 ends the loop.
    while (i <= relative.size()) {
        std::size_t j = i;
        while (j < relative.size() && !IsSeparator(relative[j])) {
            ++j;
        }
        const std::string part(relative.substr(i, j - i));
        i = j + 1;
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            if (steps.size() > 1) {
                // Going up drops the last step, so after a link it returns to the folder holding
                // the link, not to the parent of its target.
                steps.pop_back();
            }
            continue;
        }
        auto found = FindEntry(steps.back(), part);
        if (!found) {
            return std::nullopt;
        }
        steps.push_back(std::move(*found));
    }
    return steps.back();
}

std::optional<fs::path> MapWindowsPath(const fs::path& prefix, std::string_view windowsPath) {
    if (windowsPath.size() < 2 || windowsPath[1] != ':') {
        return std::nullopt;
    }
    const char letter = FoldAsciiChar(windowsPath[0]);
    if (letter < 'a' || letter > 'z') {
        return std::nullopt;
    }
    if (windowsPath.size() > 2 && !IsSeparator(windowsPath[2])) {
        return std::nullopt;  // "C:folder" is relative to a drive's current folder
    }
    auto drive = ResolveNoCase(prefix, "dosdevices");
    if (!drive) {
        return std::nullopt;
    }
    drive = ResolveNoCase(*drive, std::string{letter, ':'});
    if (!drive) {
        return std::nullopt;
    }
    // The rest starts with a separator, whose empty first part is skipped. "C:" alone leaves
    // nothing and gives the drive's link itself.
    return ResolveNoCase(*drive, windowsPath.substr(2));
}

}  // namespace aerolane::tracksmith
