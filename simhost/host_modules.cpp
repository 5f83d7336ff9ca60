// Module loading, import binding, init and deinit, and the module loader
// services (1/149, 1/150, 1/160).
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>

#include "common/ascii_case.h"
#include "simhost/host_state.h"

namespace aerolane::simhost {
namespace {

// An import table longer than this is taken as unterminated.
constexpr std::size_t kMaxImports = 256;

std::string Hex(std::uint32_t value) {
    // The longest result, 0xFFFFFFFF, takes 10 characters and a terminator, so 16 are enough.
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// These names become the kind field of failure and leftover events. With no default case, a
// compiler can warn when a new kind has no name here.
const char* KindName(HostFailure::Kind kind) {
    switch (kind) {
        case HostFailure::Kind::kStack:
            return "stack";
        case HostFailure::Kind::kUnservedSlot:
            return "unserved_slot";
        case HostFailure::Kind::kHandlersLeft:
            return "handlers_left";
        case HostFailure::Kind::kHookLeft:
            return "hook_left";
        case HostFailure::Kind::kSoundsPlaying:
            return "sounds_playing";
    }
    return "unknown";
}

std::string FullPath(const std::string& path) {
    char full[MAX_PATH * 2];
    const DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    // When the buffer is too small, GetFullPathNameA returns the size it needs, not 0, so both
    // ends are tested. With MAX_PATH at 260 the buffer has 520 bytes; a result of 600 means
    // nothing usable was written, and the path is returned as given.
    return n > 0 && n < sizeof full ? std::string(full) : path;
}

// A module handle from LoadLibrary is the address where the image is mapped, so the size can be
// read from its headers in memory. The result is half open: the end is the first address past the
// image, and the callers compare with < against it.
std::pair<std::uintptr_t, std::uintptr_t> ImageRange(HMODULE module) {
    const auto base = reinterpret_cast<std::uintptr_t>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    return {base, base + nt->OptionalHeader.SizeOfImage};
}

// Tells whether the whole range can be written without a fault. VirtualQuery describes a run of
// pages with equal attributes, and the range must end inside that run: with a run ending at
// 0x5000, 8 bytes at 0x4FFC would end at 0x5004 and are refused.
bool Writable(const void* address, std::size_t size) {
    MEMORY_BASIC_INFORMATION info{};
    if (VirtualQuery(address, &info, sizeof info) == 0 || info.State != MEM_COMMIT) {
        return false;
    }
    constexpr DWORD kWritable =
        PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    const auto end = reinterpret_cast<std::uintptr_t>(info.BaseAddress) + info.RegionSize;
    return (info.Protect & kWritable) != 0 &&
           reinterpret_cast<std::uintptr_t>(address) + size <= end;
}

// Service 0 of data-format model slots, one entry point per slot.
template <std::size_t N>
std::int32_t SIMCALL DescriptorService(sim::ModelDescriptor** descriptor) {
    // The caller passes no slot number, so the slot is fixed by the template argument and the host
    // is looked up at the time of the call. An empty slot gives a null descriptor and the result
    // 0.
    HostState* host = CurrentHost();
    ModelSlot* slot = host != nullptr ? host->modelSlots[N] : nullptr;
    if (descriptor != nullptr) {
        *descriptor = slot != nullptr ? &slot->descriptor : nullptr;
    }
    return slot != nullptr ? 1 : 0;
}

// Expands to one DescriptorService per slot, so entry i of the table answers for modelSlots[i].
// ServiceLoadModule relies on this match when it picks a table entry by the index of the free
// slot.
template <std::size_t... N>
constexpr std::array<sim::GetModelDescriptorFn, sizeof...(N)> DescriptorTable(
    std::index_sequence<N...>) {
    return {DescriptorService<N>...};
}

constexpr auto kDescriptorServices = DescriptorTable(std::make_index_sequence<kModelSlots>());

// An empty file counts as read and gives no bytes; only a file that cannot be opened or a stream
// gone bad returns false.
bool ReadFile(const std::string& path, std::vector<std::uint8_t>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

// The name is converted to upper case before the lookup, so the keys of listServicesByName must be
// upper case too. A name without an entry gets the standard list services.
ListServices HostState::ListServicesFor(const std::string& name) const {
    auto it = listServicesByName.find(aerolane::UpperAscii(name));
    return it == listServicesByName.end() ? ListServices::kStandard : it->second;
}

// Finds what an import of this id is bound to. The order matters: the data block and the early
// core come before the general host records, and host ids come before loaded modules, so a loaded
// module cannot take over a host id. Data-format models are passed over. Null means nobody
// provides the id.
const void* HostState::RecordFor(std::uint32_t id, ListServices which) const {
    if (id == sim::kModuleDataBlock) {
        return dataBlock.get();
    }
    if (id == sim::kModuleCore && which == ListServices::kEarly) {
        return &earlyCore;
    }
    if (id >= 1 && id <= kLastHostModule) {
        return &records[id];
    }
    for (const auto& m : modules) {
        // The unloaded test must come first, because the linkage pointer of an unloaded module no
        // longer points to valid memory.
        if (!m->unloaded && m->model == nullptr && m->linkage->moduleId == id) {
            // The guarded copy is preferred, so that importers call through the checks set up by
            // GuardServices.
            return m->guarded != nullptr ? static_cast<const void*>(m->guarded.get()) : m->linkage;
        }
    }
    return nullptr;
}

// A module can be known by two addresses, its own linkage and the header of its guarded copy.
// ServiceLoadModule hands out the copy when there is one, so both must lead back to the same
// module.
LoadedModule* HostState::FindByLinkage(const void* linkage) {
    for (const auto& m : modules) {
        if (!m->unloaded &&
            (m->linkage == linkage || (m->guarded != nullptr && &m->guarded->header == linkage))) {
            return m.get();
        }
    }
    return nullptr;
}

// Loads a library and enters it in modules, or adds a reference when it is already there. With
// initNow false, binding and init are left to InitAll. The returned pointer stays valid when
// modules grows, since the vector holds owning pointers and not the objects.
LoadedModule* HostState::LoadProgram(const std::string& path, bool initNow) {
    const std::string full = FullPath(path);
    HMODULE handle = LoadLibraryA(full.c_str());
    if (handle == nullptr) {
        const DWORD error = GetLastError();
        Record(Event("module_load_failed",
                     "module " + path + ": cannot be loaded (error " + std::to_string(error) + ")")
                   .Set("module", path)
                   .Set("error", static_cast<std::uint32_t>(error)));
        return nullptr;
    }
    for (const auto& m : modules) {
        if (!m->unloaded && m->handle == handle) {
            // LoadLibraryA has raised the system's own count for this library, and this call takes
            // that back. However many references the host counts, it holds one system reference,
            // which Release gives up once. After two loads of one file, references is 2 and a
            // single FreeLibrary still unloads it.
            FreeLibrary(handle);
            ++m->references;
            Record(Event("module_already_loaded", "module " + path + ": already loaded, " +
                                                      std::to_string(m->references) + " references")
                       .Set("module", path)
                       .Set("references", m->references));
            return m.get();
        }
    }
    const auto* linkage =
        reinterpret_cast<const sim::ModuleLinkage*>(GetProcAddress(handle, "Linkage"));
    if (linkage == nullptr) {
        FreeLibrary(handle);
        Record(
            Event("module_without_linkage", "module " + path + ": exports no Linkage, not loaded")
                .Set("module", path));
        return nullptr;
    }
    auto module = std::make_unique<LoadedModule>();
    module->path = path;
    // The stem drops folder and extension, so "gauges/FUEL.DLL" becomes "FUEL". The choice of list
    // services below and InitModuleAgain go by this name.
    module->name = std::filesystem::path(path).stem().string();
    module->handle = handle;
    module->linkage = linkage;
    // This export is optional: when it is absent the pointer is null, and Bind treats the module
    // as having nothing to bind.
    module->imports = reinterpret_cast<sim::ImportEntry*>(GetProcAddress(handle, "ImportTable"));
    std::tie(module->imageBegin, module->imageEnd) = ImageRange(handle);
    module->lists = ListServicesFor(module->name);
    module->references = 1;
    // This has to come before binding or init of any importer, since the address they get depends
    // on whether a guarded copy exists.
    GuardServices(*module);
    LoadedModule* loaded = module.get();
    modules.push_back(std::move(module));
    const bool early = loaded->lists == ListServices::kEarly;
    Record(Event("module_loaded", "module " + path + " loaded: id " + Hex(linkage->moduleId) +
                                      (early ? ", early list services" : ""))
               .Set("module", path)
               .Set("id", Hex(linkage->moduleId))
               .Set("early_lists", early));
    if (initNow) {
        Bind(*loaded);
        InitModule(*loaded);
    }
    return loaded;
}

// Writes the address of the matching record into each import entry, up to an entry with id 0. A
// missing provider makes the result false but does not stop the loop, so later imports are still
// bound. The module then counts as bound, and a second call returns true without trying the
// missing ones again.
bool HostState::Bind(LoadedModule& module) {
    if (module.bound || module.imports == nullptr) {
        module.bound = true;
        return true;
    }
    bool ok = true;
    std::string bound;
    std::vector<std::string> ids;
    std::size_t i = 0;
    for (; i < kMaxImports; ++i) {
        sim::ImportEntry* entry = module.imports + i;
        // The check is made for each entry before it is read, because a table without an end could
        // run into pages that are not mapped. On this return, entries already bound stay bound.
        if (!Writable(entry, sizeof *entry)) {
            Record(Event("imports_not_writable",
                         "module " + module.path + ": ImportTable is not writable")
                       .Set("module", module.path));
            return false;
        }
        if (entry->moduleId == 0) {
            break;
        }
        const void* target = RecordFor(entry->moduleId, module.lists);
        if (target == nullptr) {
            Record(Event("import_unbound", "module " + module.path + ": import " +
                                               Hex(entry->moduleId) + " has no module, left 0")
                       .Set("module", module.path)
                       .Set("import", Hex(entry->moduleId)));
            ok = false;
            continue;
        }
        entry->linkage = const_cast<void*>(target);
        bound += " " + Hex(entry->moduleId);
        ids.push_back(Hex(entry->moduleId));
    }
    // The loop leaves i at 256 only when none of the first 256 entries has id 0. A table with 255
    // imports and its end mark stops at i = 255 and is accepted.
    if (i == kMaxImports) {
        Record(Event("imports_unterminated", "module " + module.path + ": ImportTable has no end")
                   .Set("module", module.path));
        return false;
    }
    module.bound = true;
    Record(Event("imports_bound",
                 "module " + module.path + ": imports bound:" + (bound.empty() ? " none" : bound))
               .Set("module", module.path)
               .Set("imports", std::move(ids)));
    return ok;
}

void HostState::InitModule(LoadedModule& module) {
    if (module.initialised || module.unloaded) {
        return;
    }
    // The flag is set before the call, so an init that leads back here for the same module does
    // not run twice.
    module.initialised = true;
    Record(Event("module_init", "module " + module.path + ": init").Set("module", module.path));
    // The state before the call is kept so that only a change from unhooked to hooked is credited
    // to this module. If an earlier module already hooked the window, no event is recorded here.
    const bool hooked = window.Hooked();
    if (module.linkage->init != nullptr) {
        CallModule(reinterpret_cast<const void*>(module.linkage->init), {}, 0, "init");
    }
    if (!hooked && window.Hooked()) {
        Record(Event("window_procedure_replaced",
                     "module " + module.path + ": main window procedure replaced")
                   .Set("module", module.path));
    }
}

void HostState::DeinitModule(LoadedModule& module) {
    if (!module.initialised) {
        return;
    }
    // Clearing the flag first makes a repeated call do nothing. Release depends on this, because
    // it calls DeinitModule again for modules that DeinitAll has already handled.
    module.initialised = false;
    Record(Event("module_deinit", "module " + module.path + ": deinit").Set("module", module.path));
    const bool hooked = window.Hooked();
    if (module.linkage->deinit != nullptr) {
        CallModule(reinterpret_cast<const void*>(module.linkage->deinit), {}, 0, "deinit");
    }
    if (hooked && !window.Hooked()) {
        Record(Event("window_procedure_restored",
                     "module " + module.path + ": main window procedure restored")
                   .Set("module", module.path));
    }
}

bool HostState::InitModuleAgain(const std::string& name) {
    for (const auto& module : modules) {
        if (module->unloaded || !module->initialised ||
            !aerolane::EqualsNoCase(module->name, name)) {
            continue;
        }
        Record(Event("module_init_again", "module " + module->path + ": init again, without deinit")
                   .Set("module", module->path));
        // The procedure address itself is compared, because the window may already be hooked from
        // the first init. Hooked() gives a yes or no and would not show a change from one hook to
        // another.
        const WNDPROC before =
            reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window.Window(), GWLP_WNDPROC));
        if (module->linkage->init != nullptr) {
            // The init is called directly and not through CallModule, so its stack pointer is not
            // checked here.
            module->linkage->init();
        }
        if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window.Window(), GWLP_WNDPROC)) != before) {
            Record(Event("window_procedure_replaced_again",
                         "module " + module->path + ": main window procedure replaced again")
                       .Set("module", module->path));
        }
        return true;
    }
    Record(
        Event("module_init_again_unknown", "no initialised module named " + name + " to init again")
            .Set("name", name));
    return false;
}

// Runs in two passes: all modules known at the start are bound before the first init runs, so an
// init can already use its imports from modules later in the list. A false result means that some
// binding failed; the inits run all the same. A repeated call does no work and returns true until
// DeinitAll has run.
bool HostState::InitAll() {
    if (initialised) {
        return !deinitialised;
    }
    initialised = true;
    bool ok = true;
    for (std::size_t i = 0; i < modules.size(); ++i) {
        if (!modules[i]->unloaded) {
            ok = Bind(*modules[i]) && ok;
        }
    }
    // Inits may load further modules; those are initialised as they load.
    for (std::size_t i = 0; i < modules.size(); ++i) {
        InitModule(*modules[i]);
    }
    WatchRecords();
    return ok;
}

// Deinits all modules, then reports what they left behind, then releases them. The libraries stay
// loaded until the last deinit has run, so one module's deinit can still call another. The flag
// set at the start also tells Release not to report leftovers a second time.
void HostState::DeinitAll() {
    if (deinitialised) {
        return;
    }
    deinitialised = true;
    // Goes from last to first, so modules loaded later are deinitialised before those they may
    // depend on. The test of i comes before the decrement, which lets the unsigned index stop at
    // 0: with 3 modules it visits 2, 1, 0.
    for (std::size_t i = modules.size(); i-- > 0;) {
        LoadedModule& m = *modules[i];
        if (!m.unloaded) {
            DeinitModule(m);
        }
    }
    WatchRecords();
    handlersLeftAtDeinit = events.Total();
    for (const std::uint32_t event :
         {sim::kEventFrame, sim::kEventTimer, sim::kEventPeriodic, sim::kEventSceneDraw}) {
        if (events.Count(event) != 0) {
            Leftover(HostFailure::Kind::kHandlersLeft, event,
                     "event " + std::to_string(event) + ": " + std::to_string(events.Count(event)) +
                         " handler(s) left attached at deinit");
        }
    }
    hookLeftAtDeinit = window.Hooked();
    if (hookLeftAtDeinit) {
        Leftover(HostFailure::Kind::kHookLeft, 0,
                 "main window procedure not restored at deinit; the host restores it");
        // The hook must go before the libraries do, otherwise the window would keep calling a
        // procedure in unmapped memory.
        window.Unhook();
    }
    for (const auto& [handle, sound] : soundTable) {
        if (sound.playing) {
            Leftover(HostFailure::Kind::kSoundsPlaying, handle,
                     "sound #" + std::to_string(handle) + " \"" + sound.name +
                         "\" still playing at deinit");
        }
    }
    // Pending ends hold handler addresses that may lie in the modules released below, so they are
    // dropped first.
    soundEnds.clear();
    for (std::size_t i = modules.size(); i-- > 0;) {
        if (!modules[i]->unloaded) {
            Release(*modules[i]);
        }
    }
}

// Removes the host's pointers into a module's image before it is unmapped: event handlers, pending
// sound ends and the window procedure. Anything left would be called after its code is gone.
// Handlers and hook are reported as leftovers, while sound ends are dropped silently.
void HostState::DropCodeIn(const LoadedModule& module) {
    // An empty range has no addresses to match, so there is nothing to drop.
    if (module.imageBegin == module.imageEnd) {
        return;
    }
    const std::size_t dropped = events.RemoveInRange(module.imageBegin, module.imageEnd);
    if (dropped != 0 && !deinitialised) {
        Leftover(HostFailure::Kind::kHandlersLeft, module.linkage->moduleId,
                 "module " + module.path + ": " + std::to_string(dropped) +
                     " event handler(s) left attached at unload, detached");
    }
    std::erase_if(soundEnds, [&](const PendingSoundEnd& end) {
        const auto address = reinterpret_cast<std::uintptr_t>(end.handler);
        return address >= module.imageBegin && address < module.imageEnd;
    });
    if (window.Window() != nullptr) {
        const auto proc =
            static_cast<std::uintptr_t>(GetWindowLongPtrA(window.Window(), GWLP_WNDPROC));
        if (proc >= module.imageBegin && proc < module.imageEnd) {
            Leftover(HostFailure::Kind::kHookLeft, module.linkage->moduleId,
                     "module " + module.path + ": main window still hooked at unload, restored");
            window.Unhook();
        }
    }
}

// The order is fixed: deinit needs the code in memory, DropCodeIn needs the image range and id,
// and only then may the library go. The entry stays in modules with unloaded set, so indexes and
// pointers held by callers remain valid and lookups pass over it.
void HostState::Release(LoadedModule& module) {
    if (module.unloaded) {
        return;
    }
    DeinitModule(module);
    if (!deinitialised) {
        DropCodeIn(module);
    }
    module.unloaded = true;
    module.references = 0;
    if (module.model != nullptr) {
        // The slot is emptied before the model is destroyed, so the descriptor service for that
        // index answers null and 0, and a later load can take the slot.
        modelSlots[static_cast<std::size_t>(module.modelIndex)] = nullptr;
        ReleaseModelCarrier(module.model->carrier);
        module.model.reset();
    } else if (module.handle != nullptr) {
        FreeLibrary(module.handle);
    }
    module.handle = nullptr;
    Record(
        Event("module_unloaded", "module " + module.path + " unloaded").Set("module", module.path));
}

// Serves a load request and puts the linkage address in the caller's slot. The slot is first set
// to the failure value, so each early return below reports failure without further work. The path
// comes without an extension: a program gets ".DLL", an aircraft model ".MDL". A model file is
// either a loadable module, handled by LoadProgram, or plain data, which gets a record built by
// the host.
void HostState::ServiceLoadModule(std::uintptr_t* slot, const char* path, std::uint32_t kind) {
    if (slot == nullptr) {
        return;
    }
    *slot = sim::kLoadModuleFailed;
    if (path == nullptr || *path == '\0') {
        Record(Event("load_module_without_path", "LoadModule without a path"));
        return;
    }
    Record(Event("load_module",
                 "LoadModule(\"" + std::string(path) + "\", " + std::to_string(kind) + ")")
               .Set("path", path)
               .Set("kind", kind));
    if (kind == sim::kModuleKindProgram) {
        if (LoadedModule* m = LoadProgram(std::string(path) + ".DLL", true)) {
            *slot = reinterpret_cast<std::uintptr_t>(
                m->guarded != nullptr ? static_cast<const void*>(m->guarded.get()) : m->linkage);
        }
        return;
    }
    if (kind != sim::kModuleKindAircraftModel) {
        Record(Event("load_module_unknown_kind", "LoadModule: unknown kind " + std::to_string(kind))
                   .Set("kind", kind));
        return;
    }
    const std::string file = std::string(path) + ".MDL";
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(file, &bytes)) {
        Record(Event("model_unreadable", "model " + file + ": cannot be read").Set("file", file));
        return;
    }
    if (IsModelModule(bytes)) {
        if (LoadedModule* m = LoadProgram(file, true)) {
            *slot = reinterpret_cast<std::uintptr_t>(
                m->guarded != nullptr ? static_cast<const void*>(m->guarded.get()) : m->linkage);
        }
        return;
    }
    std::string error;
    auto parsed = ParseModelFile(bytes, &error);
    if (!parsed) {
        Record(Event("model_refused", "model " + file + ": " + error)
                   .Set("file", file)
                   .Set("why", error));
        return;
    }
    // A null entry marks a free slot. The slot is not taken until the model is complete, so a
    // failed resource carrier leaves it free.
    auto free = std::find(modelSlots.begin(), modelSlots.end(), nullptr);
    if (free == modelSlots.end()) {
        Record(Event("model_slots_full", "model " + file + ": too many models loaded at once")
                   .Set("file", file));
        return;
    }
    const auto index = static_cast<std::size_t>(free - modelSlots.begin());
    auto model = std::make_unique<ModelSlot>();
    if (!parsed->resource.empty()) {
        auto carrier = MakeModelCarrier(
            options.modelCarrier.empty() ? DefaultModelCarrierPath() : options.modelCarrier,
            parsed->resource, &error);
        if (!carrier) {
            Record(Event("model_resource_failed", "model " + file + ": " + error)
                       .Set("file", file)
                       .Set("why", error));
            return;
        }
        model->carrier = *carrier;
    }
    model->code = std::move(parsed->code);
    // The code lies either at an offset inside the carrier's resource or in the model's own
    // buffer. The buffer must be moved in before its address is taken, and the carrier must live
    // as long as the descriptor; Release gives both up together.
    model->descriptor.code = parsed->codeInResource
                                 ? model->carrier.resource + *parsed->codeInResource
                                 : model->code.data();
    model->descriptor.length = parsed->codeLength;
    model->descriptor.count = parsed->count;
    model->descriptor.tag = parsed->tag;
    // The service takes one pointer, which is 4 bytes of arguments. A data-format model has no
    // module id, so 0 is given to the guard.
    model->linkage.services[sim::kModelDescriptorService] =
        guard.Guard(reinterpret_cast<const void*>(kDescriptorServices[index]), 4, 0,
                    sim::kModelDescriptorService);
    auto module = std::make_unique<LoadedModule>();
    module->path = file;
    module->name = std::filesystem::path(file).stem().string();
    module->linkage = &model->linkage.header;
    module->references = 1;
    module->modelIndex = static_cast<int>(index);
    module->handle = model->carrier.module;
    // The slot keeps a plain pointer, while the module owns the model from the next line on.
    // Moving the owner does not move the object, so this pointer and the linkage address stay
    // correct.
    modelSlots[index] = model.get();
    module->model = std::move(model);
    *slot = reinterpret_cast<std::uintptr_t>(module->linkage);
    modules.push_back(std::move(module));
    const std::size_t resourceSize = parsed->resource.size();
    Record(
        Event("model_loaded",
              "model " + file + " loaded: " + std::to_string(bytes.size()) + " bytes" +
                  (resourceSize != 0 ? ", resource 1 of " + std::to_string(resourceSize) + " bytes"
                                     : std::string()))
            .Set("file", file)
            .Set("bytes", bytes.size())
            .Set("resource", resourceSize));
}

// Gives up one reference. The caller's slot is set to 0 even when others remain, so the same slot
// cannot release twice: with 2 references, the first unload leaves 1 and the module stays loaded.
// An empty or failed slot is ignored, and an unknown linkage leaves the slot as it was.
void HostState::ServiceUnloadModule(std::uintptr_t* slot) {
    if (slot == nullptr || *slot == 0 || *slot == sim::kLoadModuleFailed) {
        return;
    }
    LoadedModule* module = FindByLinkage(reinterpret_cast<const void*>(*slot));
    if (module == nullptr) {
        Record(Event("unload_module_unknown", "UnloadModule: no module has this Linkage")
                   .SetAddress("linkage", static_cast<std::uint64_t>(*slot)));
        return;
    }
    *slot = 0;
    if (--module->references > 0) {
        Record(Event("module_references_left", "module " + module->path + ": " +
                                                   std::to_string(module->references) +
                                                   " references left")
                   .Set("module", module->path)
                   .Set("references", module->references));
        return;
    }
    Release(*module);
}

void HostState::ServiceGetModuleInstance(const void* linkage, sim::InstanceHandle* instance) {
    if (instance == nullptr) {
        return;
    }
    LoadedModule* module = FindByLinkage(linkage);
    *instance = module != nullptr ? module->handle : nullptr;
}

// --- Checks -------------------------------------------------------------------

void HostState::Fail(HostFailure::Kind kind, std::uint32_t module, std::uint32_t number,
                     std::string text) {
    Record(Event("failure", "FAILED: " + text)
               .Set("kind", KindName(kind))
               .Set("module", Hex(module))
               .Set("number", number)
               .Set("text", text));
    failures.push_back({kind, module, number, std::move(text)});
}

// A strict host counts what a module leaves behind as a failure; otherwise it is only logged. The
// module argument carries whatever identifies the leftover: a module id, an event number, a sound
// handle, or 0.
void HostState::Leftover(HostFailure::Kind kind, std::uint32_t module, std::string text) {
    if (options.strict) {
        Fail(kind, module, 0, std::move(text));
    } else {
        Record(Event("leftover", text)
                   .Set("kind", KindName(kind))
                   .Set("module", Hex(module))
                   .Set("text", text));
    }
}

// A trap means that a slot without a service was called. Other faults are stack differences, where
// the sign tells the direction: 8 means 8 bytes were left, -4 means 4 too many were popped.
void HostState::OnGuardFault(const GuardedCallFault& fault) {
    if (fault.kind == GuardedCallFault::Kind::kTrap) {
        Fail(HostFailure::Kind::kUnservedSlot, fault.module, fault.number,
             "module " + Hex(fault.module) + " service " + std::to_string(fault.number) +
                 " called, which the host does not serve");
        return;
    }
    const std::int32_t left = fault.unpopped;
    Fail(HostFailure::Kind::kStack, fault.module, fault.number,
         "module " + Hex(fault.module) + " service " + std::to_string(fault.number) +
             ": stack pointer off after the call, " + std::to_string(left > 0 ? left : -left) +
             (left > 0 ? " bytes left on the stack" : " bytes popped too many"));
}

// Calls into a module and compares the stack pointer before and after. A difference is recorded as
// a failure, but the result is still returned and the run goes on. The module is found from the
// function's address, so callers need not pass it.
std::uint32_t HostState::CallModule(const void* fn, std::span<const std::uint32_t> args,
                                    std::uint32_t number, const char* what) {
    std::int32_t left = 0;
    const std::uint32_t result = CheckedCall(fn, args, &left);
    if (left != 0) {
        const std::uint32_t id = ModuleIdAt(fn);
        Fail(HostFailure::Kind::kStack, id, number,
             "module " + Hex(id) + " " + what + ": stack pointer off after the call, " +
                 std::to_string(left > 0 ? left : -left) +
                 (left > 0 ? " bytes left on the stack" : " bytes popped too many"));
    }
    return result;
}

std::uint32_t HostState::ModuleIdAt(const void* address) const {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    for (const auto& m : modules) {
        if (!m->unloaded && at >= m->imageBegin && at < m->imageEnd) {
            return m->linkage->moduleId;
        }
    }
    return 0;
}

void HostState::Serve(HostRecord& record, std::size_t k, const void* fn, std::uint32_t words) {
    // Arguments are counted in 32-bit words here but in bytes by the guard, so 3 words become 12.
    record.services[k] =
        guard.Guard(fn, words * 4, record.header.moduleId, static_cast<std::uint32_t>(k));
}

// Fills the slots that are still null, so it belongs after the Serve calls. A module that calls
// such a slot then causes a named failure instead of a jump to address 0. The data block is left
// out because it is not a table of services.
void HostState::TrapUnserved() {
    auto trap = [this](HostRecord& record) {
        for (std::size_t k = 0; k < kRecordServices; ++k) {
            if (record.services[k] == nullptr) {
                record.services[k] =
                    guard.Trap(record.header.moduleId, static_cast<std::uint32_t>(k));
            }
        }
    };
    for (std::uint32_t id = 1; id <= kLastHostModule; ++id) {
        if (id != sim::kModuleDataBlock) {
            trap(records[id]);
        }
    }
    trap(earlyCore);
}

// Builds a copy of the module's record in which declared services go through a stack check.
// Without a declaration guarded stays null, and others use the module's own linkage. The copy is
// taken once, at load.
void HostState::GuardServices(LoadedModule& module) {
    auto declared = declaredServices.find(module.linkage->moduleId);
    if (declared == declaredServices.end()) {
        return;
    }
    // The module's own record has as many services as were declared; the
    // rest of the copy stays 0.
    auto record = std::make_unique<HostRecord>();
    record->header = *module.linkage;
    const auto* services = reinterpret_cast<const sim::ServiceProc*>(
        reinterpret_cast<const std::uint8_t*>(module.linkage) + sim::kLinkageServicesOffset);
    const std::vector<std::uint32_t>& bytes = declared->second;
    for (std::size_t k = 0; k < bytes.size() && k < kRecordServices; ++k) {
        // Null services stay null, and those marked as not checked are passed on directly.
        if (services[k] == nullptr || bytes[k] == Host::kNotChecked) {
            record->services[k] = services[k];
        } else {
            record->services[k] =
                guard.Guard(reinterpret_cast<const void*>(services[k]), bytes[k],
                            module.linkage->moduleId, static_cast<std::uint32_t>(k));
        }
    }
    module.guarded = std::move(record);
}

}  // namespace aerolane::simhost
