// libcurl, loaded at the first request instead of with the program: with the TLS, Kerberos,
// LDAP and name libraries it brings it is about twenty-five shared objects, loaded and
// relocated at every start of a program that mostly makes no request at all. The functions
// URLConnection.cpp calls are listed once here and found in the loaded library by name.
#pragma once

#include <curl/curl.h>

#include <QString>

// X(name) for every libcurl function URLConnection.cpp calls.
#define LUMENO_CURL_FUNCTIONS(X)                                                                                     \
    X(curl_global_init) X(curl_easy_init) X(curl_easy_setopt) X(curl_easy_getinfo) X(curl_easy_cleanup)             \
    X(curl_easy_strerror) X(curl_slist_append) X(curl_slist_free_all) X(curl_multi_init) X(curl_multi_cleanup)       \
    X(curl_multi_add_handle) X(curl_multi_remove_handle) X(curl_multi_perform) X(curl_multi_info_read)               \
    X(curl_multi_poll) X(curl_multi_wakeup)

namespace platform::curl {

struct Functions {
#define LUMENO_CURL_POINTER(name) decltype(&::name) name = nullptr;
    LUMENO_CURL_FUNCTIONS(LUMENO_CURL_POINTER)
#undef LUMENO_CURL_POINTER
};

// Loads the library and initialises it once; false, with the reason, when it or one of the
// functions is missing or it would not initialise (and so at every later call).
bool load(QString* error = nullptr);
// The functions; only after load() answered true.
const Functions& functions();

} // namespace platform::curl
