// The loader of the libraries the program opens at their first use instead of
// at its start.
#include "LazyLibrary.h"

#include <gtest/gtest.h>

#include <openssl/crypto.h>
#include <xlsxwriter.h>
#include <zip.h>

namespace {

struct ZipCallsWithAGap : TLibraryCalls {
    using TLibraryCalls::TLibraryCalls;
    decltype(&zip_open) Open = PLAKATO_LAZY_CALL(zip_open);
    void (*Gap)() = Find<void()>("zip_no_such_function");
    decltype(&zip_discard) Discard = PLAKATO_LAZY_CALL(zip_discard);
};

struct ZipCalls : TLibraryCalls {
    using TLibraryCalls::TLibraryCalls;
    decltype(&zip_libzip_version) Version = PLAKATO_LAZY_CALL(zip_libzip_version);
};

} // namespace

TEST(LazyLibrary, AMissingLibraryOrFunctionGivesNothingToCallAndAReason)
{
    TLazyLibrary missing("libplakato-not-here.so.7");
    EXPECT_FALSE(missing.Load());
    EXPECT_FALSE(missing.Load()); // asked again: the same answer
    EXPECT_NE(missing.Error().find("libplakato-not-here.so.7"), std::string::npos) << missing.Error();
    EXPECT_EQ(missing.Symbol<decltype(zip_open)>("zip_open"), nullptr);
    const ZipCalls none(missing);
    EXPECT_FALSE(none.Complete());
    EXPECT_EQ(none.Version, nullptr);
    EXPECT_EQ(none.Missing(), missing.Error());

    // A library that loads but lacks one function: the table is not complete
    // and names the first gap, though the others are found.
    ASSERT_TRUE(LibZip().Load()) << LibZip().Error();
    EXPECT_TRUE(LibZip().Error().empty());
    const ZipCallsWithAGap gap(LibZip());
    EXPECT_FALSE(gap.Complete());
    EXPECT_EQ(gap.Gap, nullptr);
    EXPECT_NE(gap.Open, nullptr);
    EXPECT_NE(gap.Discard, nullptr);
    EXPECT_EQ(gap.Missing(), LibZip().Soname() + " has no zip_no_such_function");
}

// Each library opens under the name the build took from the installed file,
// and its functions answer as the headers the program was built with say.
TEST(LazyLibrary, TheProgramsLibrariesOpenUnderTheirBuildNamesAndAnswer)
{
    const ZipCalls zip(LibZip());
    ASSERT_TRUE(zip.Complete()) << zip.Missing();
    EXPECT_STREQ(zip.Version(), LIBZIP_VERSION);
    EXPECT_EQ(LibZip().Soname().rfind("libzip.so.", 0), 0u) << LibZip().Soname();

    const auto lxwVersion = LibXlsxWriter().Symbol<decltype(lxw_version)>("lxw_version");
    ASSERT_NE(lxwVersion, nullptr) << LibXlsxWriter().Error();
    EXPECT_STREQ(lxwVersion(), LXW_VERSION);

    const auto sslMajor = LibCrypto().Symbol<decltype(OPENSSL_version_major)>("OPENSSL_version_major");
    ASSERT_NE(sslMajor, nullptr) << LibCrypto().Error();
    EXPECT_EQ(sslMajor(), unsigned(OPENSSL_VERSION_MAJOR));
}
