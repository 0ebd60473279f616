#pragma once
// Libraries the program needs only for rare actions (unpacking archives,
// writing workbooks, checking the signatures of updates, reading clip-art
// pages, decoding JPEG pictures) are opened at their
// first use instead of at every start. Callers keep the libraries' own headers
// for types and declarations and call through pointers of the declared types,
// so the compiler checks every call as before.
#include <mutex>
#include <string>

class TLazyLibrary {
public:
    // soname: the name the dynamic loader knows the library by ("libzip.so.4").
    explicit TLazyLibrary(std::string soname);
    TLazyLibrary(const TLazyLibrary &) = delete;
    TLazyLibrary &operator=(const TLazyLibrary &) = delete;

    // Opens the library on the first call from any thread; later calls only
    // answer. False when it cannot be loaded.
    bool Load();
    const std::string &Soname() const { return FSoname; }
    // The loader's reason when Load failed, else empty.
    std::string Error();

    // The library's function `name`, of the type F its header declares, or
    // nullptr when the library or the function is missing.
    template <class F>
    F *Symbol(const char *name)
    {
        static_assert(sizeof(F *) == sizeof(void *), "function and object pointers differ in size");
        return reinterpret_cast<F *>(Address(name));
    }

private:
    void *Address(const char *name);

    std::string FSoname;
    std::once_flag FOnce;
    // Never closed: a library may leave exit handlers and thread-local
    // destructors behind that must not outlive its code.
    void *FHandle = nullptr;
    std::string FError;
};

// A table of one library's functions. A derived table declares its members as
//   decltype(&zip_open) Open = PLAKATO_LAZY_CALL(zip_open);
// and asks Complete() before calling any of them.
class TLibraryCalls {
public:
    explicit TLibraryCalls(TLazyLibrary &library) : FLibrary(library) {}
    // Every function was found (so the library was loaded too).
    bool Complete() const { return FMissing.empty(); }
    // For the log: what was missing first.
    std::string Missing() const { return FMissing; }

protected:
    template <class F>
    F *Find(const char *name)
    {
        F *const f = FLibrary.Symbol<F>(name);
        if (!f && FMissing.empty())
            FMissing = FLibrary.Load() ? FLibrary.Soname() + " has no " + name : FLibrary.Error();
        return f;
    }

private:
    TLazyLibrary &FLibrary;
    std::string FMissing;
};

// The function of the library under its own name, typed by its declaration.
#define PLAKATO_LAZY_CALL(function) Find<decltype(function)>(#function)

// The program's libraries of rare actions, each opened at its first use.
TLazyLibrary &LibZip();        // archives: clip art, sample designs, updates
TLazyLibrary &LibXlsxWriter(); // export of member lists to workbooks
TLazyLibrary &LibCrypto();     // signatures of update statements
TLazyLibrary &LibXml2();       // pages of the clip-art service
TLazyLibrary &LibJpeg();       // JPEG pictures with their own decoding settings
