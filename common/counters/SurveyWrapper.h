// The usage counters of one component: its counter file in the counter folder, counts by
// name, the application version and first-use date, and the XML of all counter files merged.
//
// Counters are kept per user, in $XDG_CACHE_HOME/Lumeno/Counters (folder 0700, files 0600,
// links never followed). The outside survey programme they were once handed to does not exist
// here: nothing is sent and nothing outside is loaded; the counter files simply stay.
//
// Every call does nothing (false for the ones that answer) before initialize(), after
// terminate() or for a missing name.
#pragma once

#include "common/counters/SurveyItemList.h"

#include "platform/core/Object.h"

#include <QString>

#include <cstddef>

class SurveyWrapper : public platform::Object {
public:
    SurveyWrapper() = default;
    ~SurveyWrapper() override;
    SurveyWrapper(const SurveyWrapper&) = delete;
    SurveyWrapper& operator=(const SurveyWrapper&) = delete;

    // The application name of the merged XML.
    static constexpr const char* kApplicationName = "Mac Lumeno";

    bool initialize();
    void terminate();

    // Loads the counter file of that name (created empty when missing) into the list and adds
    // the table's names as zero counters.
    void initializeCounterInfo(const char* fileName, const char* const* table, int count);
    void incrementCounterInfo(const char* name);
    void addCounterInfo(const char* name, unsigned long value);
    void setDataInfo(const char* name, unsigned long value);
    void addItem(const char* name, int kind);
    void writeCounterInfo(const char* fileName);
    // "Version" from the application's CFBundleVersion, and "FirstTime" once.
    void setVersionAndDate();
    bool applicationVersion(_SURVEYITEMLISTVER* version);

    bool makeCounterFolderPath(char* buffer, size_t length);
    bool makeCounterFileFullPath(const char* fileName, char* buffer, size_t length);

    // The list as XML, in a buffer the caller frees with SurveyItemList_DeleteXml.
    bool createXML(char** xml);
    // Every other counter file of the folder merged into this list (whose own file it already
    // holds, with this run's counts), rendered as XML; the list is emptied afterwards.
    bool createQvplmData(char** xml);
    // The hand-off to the survey programme: there is none, so nothing is sent.
    bool writeToQvplm(const char* xml);
    bool sendToQvplm();

    // The counter folder; empty when there is no cache folder.
    static QString counterFolderPath();
    _SURVEYITEMLISTCTX* itemListCtx() const { return m_ctx; }

private:
    QString counterFilePath(const char* fileName) const;

    _SURVEYITEMLISTCTX* m_ctx = nullptr;
    QString m_ownFileName;
};
