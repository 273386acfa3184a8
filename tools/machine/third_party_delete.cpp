// Sanitize builds only. DeSmuME's libretro core deletes some objects through a base type of
// another size (a sized delete whose size is not the allocation's); AddressSanitizer reports that,
// and no suppressions file can name it. This sized operator delete, exported to the core, passes
// the core's own calls on unsized and every other caller's to AddressSanitizer's sized delete,
// so that the check stays fatal for all code but the core's.
#include <cstddef>
#include <cstring>
#include <dlfcn.h>
#include <new>

namespace {

bool fromTheCore(void* caller) {
    Dl_info info;
    return dladdr(caller, &info) != 0 && info.dli_fname &&
           std::strstr(info.dli_fname, "desmume_libretro") != nullptr;
}

} // namespace

// The unsized delete stays AddressSanitizer's: only the sized one is replaced.
#pragma GCC diagnostic ignored "-Wsized-deallocation"
void operator delete(void* p, std::size_t size) noexcept {
    if (fromTheCore(__builtin_return_address(0))) {
        ::operator delete(p);
        return;
    }
    using SizedDelete = void (*)(void*, std::size_t) noexcept;
    static const SizedDelete next = reinterpret_cast<SizedDelete>(dlsym(RTLD_NEXT, "_ZdlPvm"));
    next(p, size);
}
