/*
 * Builds the paths that configuration files lead to, by joining a folder, a value and fixed text.
 * FolderPathOfValue does this for one key of a configuration already loaded, while ModelPath loads
 * model configurations itself and follows an alias to another folder. Missing keys come back as
 * kAbsentValue, which ModelPath treats as no value and FolderPathOfValue puts into the path.
 */
#include "planewright/discovery/aircraft_config.h"

#include <algorithm>

#include "common/private_profile.h"
#include "planewright/core/aircraft_record.h"

namespace aerolane::planewright {
namespace {

std::string Cut(std::string path) {
    // A path that is too long is shortened without notice, so it may lose its suffix and name
    // something else.
    if (path.size() > kPathMaxLength) {
        path.resize(kPathMaxLength);
    }
    return path;
}

PrivateProfile Load(AircraftFiles& files, const std::string& path) {
    // The file is read and parsed anew at each call; without an alias, ModelPath loads the same
    // file twice.
    return LoadPrivateProfile(path, [&](const std::string& p) { return files.ReadFile(p); });
}

// [models] normal of a model configuration; nullopt when absent or empty.
std::optional<std::string> NormalModel(AircraftFiles& files, const std::string& path) {
    std::string value =
        Load(files, path).GetString("models", "normal", kAbsentValue, kConfigValueBufferSize);
    if (value.empty() || value == kAbsentValue) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string FolderOf(std::string_view path) {
    const std::size_t cut = path.rfind('\\');
    return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

std::string FolderPathOfValue(const ProfileSource& config, std::string_view configPath,
                              std::string_view section, std::string_view key,
                              std::string_view prefix, std::string_view suffix) {
    std::string path = FolderOf(configPath);
    path += prefix;
    path += config.GetString(section, key, kAbsentValue, kConfigValueBufferSize);
    path += suffix;
    return Cut(std::move(path));
}

std::optional<std::string> ModelPath(AircraftFiles& files, const std::string& modelConfigPath) {
    if (std::count(modelConfigPath.begin(), modelConfigPath.end(), '\\') < 2) {
        return std::nullopt;
    }
    const std::string alias =
        Load(files, modelConfigPath)
            .GetString("fltsim", "alias", kAbsentValue, kConfigValueBufferSize);
    if (alias.empty() || alias == kAbsentValue) {
        const auto normal = NormalModel(files, modelConfigPath);
        if (!normal) {
            return std::nullopt;
        }
        return Cut(FolderOf(modelConfigPath) + *normal);
    }
    // Once an alias is set, the configuration's own [models] section is not consulted. In the
    // target only "normal" is read, not a further alias, so aliases cannot form a loop.
    const std::string inAircraft = "Aircraft\\" + alias + "\\";
    if (const auto normal = NormalModel(files, inAircraft + "model.cfg")) {
        return Cut(inAircraft + *normal);
    }
    if (const auto normal = NormalModel(files, alias + "\\model.cfg")) {
        return Cut(alias + "\\" + *normal);
    }
    return std::nullopt;
}

}  // namespace aerolane::planewright
