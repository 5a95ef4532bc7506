// The one function every bundle's shared object exports. The loader calls it right after
// dlopen with the host's bundle interface version and keeps the code only when the bundle
// answers the same version: a shared object without it is no bundle of ours (or was built
// against another host) and is refused before anything is created from it.
//
// lumeno_deliverable(... PLUGIN) compiles LUMENO_BUNDLE_ENTRY() into every bundle it builds.
#pragma once

namespace platform {

// Raised whenever what a bundle may rely on of the host changes incompatibly.
inline constexpr int kBundleInterfaceVersion = 1;
inline constexpr const char* kBundleEntrySymbol = "lumeno_bundle_register";
using BundleEntryFunction = int (*)(int hostVersion);

} // namespace platform

// The classes of the shared object have registered themselves as it loaded
// (LUMENO_REGISTER_CLASS); this tells the loader which host they were built for.
#define LUMENO_BUNDLE_ENTRY()                                                                          \
    extern "C" __attribute__((visibility("default"))) int lumeno_bundle_register(int hostVersion)      \
    {                                                                                                  \
        (void)hostVersion;                                                                             \
        return ::platform::kBundleInterfaceVersion;                                                    \
    }
