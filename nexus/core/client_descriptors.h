// The hub's clients: descriptors found in folders, one record each in a
// growable client table, activated and deactivated as the user flies in and
// out of their conditions. A descriptor is outside input: every body offset
// its header names is checked against the body before a script runs there.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "nexus/core/client_seams.h"
#include "nexus/core/hub_seams.h"
#include "nexus/core/hub_trace.h"
#include "nexus/layout/descriptor_layout.h"
#include "nexus/scripts/script_runner.h"

namespace aerolane::nexus {

struct ClientParts {
    DescriptorFiles& files;
    MemoryBlocks& blocks;
    DataBlockSource& host;
    ScriptRunner& scripts;
    // Told of activations, deactivations and switch-off scripts; none in
    // the simulator.
    HubTrace* trace = nullptr;
};

class ClientDescriptors final : public ClientRegistry {
public:
    explicit ClientDescriptors(const ClientParts& parts) : parts_(parts) {}
    ClientDescriptors(const ClientDescriptors&) = delete;
    ClientDescriptors& operator=(const ClientDescriptors&) = delete;
    ~ClientDescriptors() override = default;

    std::int32_t ScanDescriptors(const char* folder) override;
    void RunActivationCheck() override;
    void RunSwitchOffScripts() override;
    void UnloadAllClients() override;

    // Loads the body from disk when it is not loaded, runs the activation
    // script; 0 when the body cannot be loaded.
    std::int32_t ActivateClient(std::size_t index);
    // Runs the deactivation script, stops what runs in the body, frees it.
    std::int32_t DeactivateClient(std::size_t index);
    // Service 33: what 1 = the body, 2 = the first query item, 3 = the
    // second; 1/0.
    std::int32_t QueryClientDescriptor(const char* path, std::uint32_t what, Address& out);

    std::size_t Count() const { return count_; }
    std::optional<ClientRecord> Record(std::size_t index);
    // The record's path; empty when it cannot be read.
    std::string_view Path(std::size_t index);
    bool NeedsPeriodicCheck() const { return needsPeriodicCheck_; }
    Address Table() const { return table_; }
    Address PathBlock() const { return pathBlock_; }

private:
    bool Grow(std::size_t found);
    void StoreRecord(std::size_t index, const ClientRecord& record);
    // Reads the 68-byte header; nothing when the file is short or not ours.
    std::optional<DescriptorHeader> ReadHeader(const char* path);
    bool LoadBody(std::size_t index);
    void Note(HubTraceEvent event, std::size_t index);
    void FreeBody(std::size_t index);
    ScriptBounds BodyBounds(std::size_t index);
    // Runs the script at body offset `offset` when it lies inside the body.
    void RunBodyScript(std::size_t index, std::uint32_t offset);

    ClientParts parts_;
    Address table_ = 0;
    std::size_t count_ = 0;
    Address pathBlock_ = 0;
    std::size_t pathUsed_ = 0;
    // The size of each loaded body, by record; the record has no room for it.
    std::vector<std::uint32_t> bodySizes_;
    bool needsPeriodicCheck_ = false;
};

}  // namespace aerolane::nexus
