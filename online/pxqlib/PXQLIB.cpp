#include "online/pxqlib/PXQLIB.h"

#include "online/pxqlib/RelayServer.h"

#include "platform/core/ClassRegistry.h"

#include <cstdlib>
#include <cstring>

LUMENO_REGISTER_CLASS(PXQLIB, platform::Object)

PXQLIB::~PXQLIB()
{
    RelayServer::terminateRelayServer();
}

uint16_t PXQLIB::pxqlib_Initialize(void** handle, const char* language, const char* residence, uint16_t software,
                                   const char* softwareVersion, uint32_t site)
{
    if (!handle || !language || !residence || !softwareVersion)
        return kPxqFailure;
    return RelayServer::sharedRelayServer()->InitRlySvr(software, language, residence, softwareVersion, site, handle);
}

uint16_t PXQLIB::pxqlib_SearchPhoto(void* handle, const char* residence, const SEARCHOPTION* option,
                                    tagSEARCHRESULTHEADER** result)
{
    if (!handle || !residence || !option || !result || !option->text)
        return kPxqFailure;
    return RelayServer::sharedRelayServer()->SearchPhotoRlySvr(handle, residence, option->site, option->text,
                                                                option->sort, option->perPage, option->licenseSet,
                                                                option->page, result);
}

uint16_t PXQLIB::pxqlib_DisposeMemory(tagSEARCHRESULTHEADER* block)
{
    if (!block)
        return kPxqFailure;
    std::free(block);
    return kPxqSuccess;
}

uint16_t PXQLIB::pxqlib_Terminate(void* handle)
{
    if (!handle)
        return kPxqFailure;
    return RelayServer::sharedRelayServer()->ReleaseRlySvr(handle);
}

uint16_t PXQLIB::pxqlib_Cancel()
{
    return RelayServer::sharedRelayServer()->HttpCancel();
}

uint16_t PXQLIB::pxqlib_LastAnswer(char* text, size_t size)
{
    if (!text || size == 0)
        return kPxqFailure;
    QByteArray said = RelayServer::sharedRelayServer()->lastAnswer().toUtf8();
    if (said.isEmpty()) {
        text[0] = '\0';
        return kPxqFailure;
    }
    // Cut on a character's first byte, never inside one.
    qsizetype length = std::min<qsizetype>(said.size(), qsizetype(size) - 1);
    while (length > 0 && length < said.size() && (uchar(said[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(text, said.constData(), size_t(length));
    text[length] = '\0';
    return kPxqSuccess;
}
