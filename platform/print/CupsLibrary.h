// libcups, loaded at the first use of the printing system instead of with the program: with
// the TLS, Kerberos and DNS-SD libraries it brings it is about twenty shared objects, loaded
// and relocated at every start of a program that talks to the scheduler only when it prints.
// The functions this folder calls are listed once here and found in the library by name.
#pragma once

#include <cups/cups.h>

#include <QString>

// X(name) for every libcups function the sources of this folder call.
#define LUMENO_CUPS_FUNCTIONS(X)                                                                                     \
    X(cupsAddDest) X(cupsAddIntegerOption) X(cupsAddOption) X(cupsCancelDestJob) X(cupsCopyDestConflicts) X(cupsCopyDestInfo)     \
    X(cupsCreateDestJob) X(cupsEncryption) X(cupsEnumDests) X(cupsFindDestDefault) X(cupsFindDestSupported)        \
    X(cupsFinishDestDocument) X(cupsFreeDestInfo) X(cupsFreeDests) X(cupsFreeOptions) X(cupsGetDestMediaByIndex)   \
    X(cupsGetDestMediaCount) X(cupsGetDestWithURI) X(cupsGetNamedDest) X(cupsGetOption) X(cupsLastError) X(cupsLastErrorString) \
    X(cupsLocalizeDestMedia) X(cupsLocalizeDestValue) X(cupsServer) X(cupsSetServer) X(cupsStartDestDocument)      \
    X(cupsWriteRequestData) X(httpClose) X(httpConnect2) X(httpReconnect2) X(httpSeparateURI) X(httpSetTimeout)    \
    X(ippFindAttribute) X(ippGetCollection) X(ippGetCount) X(ippGetInteger) X(ippGetRange) X(ippGetResolution)     \
    X(ippGetString) X(ippGetValueTag) X(ippPort) X(cupsDoRequest) X(cupsUser) X(httpGetFd) X(ippAddBoolean)        \
    X(ippAddInteger) X(ippAddString) X(ippAddStrings) X(ippDelete) X(ippFirstAttribute) X(ippGetGroupTag)          \
    X(ippGetName) X(ippGetStatusCode) X(ippNewRequest) X(ippNextAttribute)

namespace platform::print::cups {

struct Functions {
#define LUMENO_CUPS_POINTER(name) decltype(&::name) name = nullptr;
    LUMENO_CUPS_FUNCTIONS(LUMENO_CUPS_POINTER)
#undef LUMENO_CUPS_POINTER
};

// Loads the library once; false, with the reason, when it or one of the functions is missing
// (and so at every later call; the reason goes to the log once).
bool load(QString* error = nullptr);
// The functions; only after load() answered true.
const Functions& functions();

} // namespace platform::print::cups
