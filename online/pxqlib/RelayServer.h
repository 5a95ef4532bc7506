// The engine behind the photo-search client: finds the relay through the redirect service,
// checks its condition and runs public photo searches, every request a GET through the HTTP
// client plug-in into an answer file of its own private working folder. One relay operation
// runs at a time in the process; the others wait for it.
#pragma once

#include "online/interface/IKSQKHTTP.h"
#include "online/interface/IPXQLIB.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <mutex>

class RelayServer {
public:
    struct Settings {
        QString redirectURL;
        int redirectTimeout = 60;
        int relayTimeout = 60;
    };
    // The redirect service's address when no setting names another.
    static constexpr const char* kDefaultRedirectURL = "https://redirect.ralvo.example/rd.cgi";
    static constexpr const char* kUserAgent = "Tessaprint_EX/3.2.0";

    // The shared instance, made on first use with the settings of that moment.
    static std::shared_ptr<RelayServer> sharedRelayServer();
    static void terminateRelayServer();
    // "PXQLIB_RedirectURL", "PXQLIB_RedirectTimeout", "PXQLIB_RelayTimeout" from the
    // application's information dictionary, overridden by the user's application settings.
    static Settings readSettings();

    explicit RelayServer(const Settings& settings);
    ~RelayServer();

    uint16_t InitRlySvr(uint16_t software, const char* language, const char* residence, const char* softwareVersion,
                        uint32_t site, void** handle);
    uint16_t SearchPhotoRlySvr(void* handle, const char* residence, uint16_t site, const char* text, uint16_t sort,
                               uint16_t perpage, uint16_t licenseSet, uint32_t page, tagSEARCHRESULTHEADER** result);
    uint16_t ReleaseRlySvr(void* handle);
    uint16_t HttpCancel();
    // What the relay answered when the last initialisation or search failed (empty when it
    // answered as it should, or did not answer at all).
    QString lastAnswer() const;

    // UTF-8 text form-encoded, ideographic spaces taken as spaces; false only for a null text.
    static bool ConvertToUrlEncoding(const char* text, QString* dst);
    // "M<major>.<minor>.<patch>" of the running system, missing parts 0.
    static QByteArray operatingSystemVersion();

private:
    struct Answer;
    uint16_t HttpGet(const QByteArray& url, const QString& dstFile, int timeout, HTTPSTATUS* status);
    uint16_t getClassified(const QByteArray& url, const QString& dstFile, int timeout, bool redirectUsable);
    uint16_t checkCondition(void* base, const char* residence, uint32_t site);
    void tell(const QString& answered);

    mutable std::mutex m_answerLock;
    QString m_lastAnswer;
    Settings m_settings;
    std::unique_ptr<IKSQKHTTP> httpPlugin;
    QString m_workFolder;
    std::mutex m_operation;
    std::mutex m_idLock;
    std::string g_HttpID;
};
