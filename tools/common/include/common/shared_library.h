#pragma once
// A shared library opened with dlopen and closed with its handle.
#include <dlfcn.h>
#include <memory>
#include <stdexcept>
#include <string>

struct SharedLibraryClose {
    void operator()(void* handle) const {
        if (handle)
            dlclose(handle);
    }
};
typedef std::unique_ptr<void, SharedLibraryClose> SharedLibrary;

// Throws std::runtime_error with dlerror's reason. extraFlags: RTLD_NODELETE keeps it mapped after
// its last close (so that a sanitizer's report at exit can still name it).
inline SharedLibrary openSharedLibrary(const std::string& path, int extraFlags = 0) {
    SharedLibrary library(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | extraFlags));
    if (!library)
        throw std::runtime_error("cannot load " + path + ": " + dlerror());
    return library;
}

// The address of a symbol of the library as a function pointer of type F, or nullptr.
template <typename F>
F librarySymbol(const SharedLibrary& library, const char* name) {
    return reinterpret_cast<F>(dlsym(library.get(), name));
}
