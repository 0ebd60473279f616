/*
 * Opens shared libraries on demand: symbol and error queries go through Load, so the first of them
 * triggers the one attempt to open the library.
 */
#include "LazyLibrary.h"

#include <dlfcn.h>

#include <utility>

TLazyLibrary::TLazyLibrary(std::string soname) : FSoname(std::move(soname)) {}

bool TLazyLibrary::Load()
{
    std::call_once(FOnce, [this] {
        // Local: the library's names stay out of the lookups of everything
        // loaded later; now: a missing function shows here, not mid-action.
        FHandle = dlopen(FSoname.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!FHandle) {
            // dlerror clears its message once read, so the text is stored for later Error calls.
            const char *why = dlerror();
            FError = why ? why : FSoname + " cannot be loaded";
        }
    });
    // A failed attempt uses up the once flag too, so it is not repeated.
    return FHandle != nullptr;
}

std::string TLazyLibrary::Error()
{
    return Load() ? std::string() : FError;
}

void *TLazyLibrary::Address(const char *name)
{
    return Load() ? dlsym(FHandle, name) : nullptr;
}

// The local static is built on the first call, thread-safely, and opens nothing yet.
TLazyLibrary &LibZip()
{
    static TLazyLibrary library(PLAKATO_LIBZIP_SONAME);
    return library;
}

TLazyLibrary &LibXlsxWriter()
{
    static TLazyLibrary library(PLAKATO_XLSXWRITER_SONAME);
    return library;
}

TLazyLibrary &LibCrypto()
{
    static TLazyLibrary library(PLAKATO_LIBCRYPTO_SONAME);
    return library;
}

TLazyLibrary &LibXml2()
{
    static TLazyLibrary library(PLAKATO_LIBXML2_SONAME);
    return library;
}

TLazyLibrary &LibJpeg()
{
    static TLazyLibrary library(PLAKATO_LIBJPEG_SONAME);
    return library;
}
