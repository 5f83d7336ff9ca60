// The converter module as the DLL holds it between init and deinit: the
// module state, every part bound to the host and the system, and the two
// commands with the dialog procedure of dialog 101.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "planewright/conversion/class_libraries.h"
#include "planewright/conversion/texture_copier.h"
#include "planewright/discovery/folder_aircraft_files.h"
#include "planewright/registry/converted_registry.h"
#include "planewright/registry/folder_registry_storage.h"
#include "planewright/ui/conversion_parts.h"
#include "planewright/ui/converter_commands.h"
#include "planewright/ui/converter_dialog.h"
#include "planewright/ui/module_state.h"
#include "planewright/ui/registry_parts.h"
#include "planewright/win32/converter_host_win32.h"
#include "planewright/win32/converter_window_win32.h"
#include "planewright/win32/host_model_code_win32.h"
#include "planewright/win32/host_model_loader_win32.h"
#include "planewright/win32/host_texture_log_win32.h"
#include "planewright/win32/hub_converter_messages_win32.h"
#include "planewright/win32/library_files_win32.h"
#include "planewright/win32/model_file_reader_win32.h"
#include "planewright/win32/texture_files_win32.h"

namespace aerolane::planewright {

inline constexpr const char* kTempoSettingsPath = "ORB\\Common\\Tempo.INI";

struct ModuleBinding {
    HINSTANCE instance;
    const void* core;     // host module 1
    const void* scenery;  // host module 14
    const void* hub;      // Nexus
};

class ConverterModule {
public:
    // Made by init, once the host has filled the ImportTable.
    explicit ConverterModule(const ModuleBinding& binding);
    ConverterModule(const ConverterModule&) = delete;
    ConverterModule& operator=(const ConverterModule&) = delete;

    // Init: main window, Open registry, InternalMode.
    void Start();
    // Deinit: the help file closes.
    void Stop();
    void OpenConverter(std::uint32_t picture);
    void ResetConverted(std::uint32_t picture);

private:
    static INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    INT_PTR OnDialogMessage(HWND dialog, UINT message, WPARAM wParam);
    ConverterCommandParts Parts();

    ModuleBinding binding_;
    HWND mainWindow_ = nullptr;
    ModuleState state_;
    HubConverterMessages messages_;
    HostModelLoader loader_;
    HostModelCode code_;
    Win32ModelFileReader modelFiles_;
    Win32TextureFiles textureFiles_;
    HostTextureLog textureLog_;
    TextureCopier textures_;
    Win32LibraryFiles libraryFiles_;
    ClassLibraries libraries_;
    ConverterWork work_;
    FolderRegistryStorage registryStorage_;
    ConvertedRegistry registry_;
    FolderAircraftFiles aircraftFiles_;
    ScannedAircraft aircraft_;
    std::unique_ptr<HubConverterHost> host_;
    std::unique_ptr<RegistryConvertedAircraft> converted_;
    // While dialog 101 is open.
    std::unique_ptr<Win32ConverterWindow> window_;
    std::unique_ptr<ConverterDialog> dialog_;
};

}  // namespace aerolane::planewright
