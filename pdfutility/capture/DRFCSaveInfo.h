// A capture job: the output file and its kind, the recognition options, and one page per
// output page (an image file, or a page of a PDF file). Plain values, copied freely.
#pragma once

#include "pdfutility/settings/PDFSaveInfo.h"

#include <QList>
#include <QString>

#include <functional>

// A page of a job is the value a page to save is.
using DRFCSavePage = PDFSaveInfo;

class DRFCSaveInfo {
public:
    // Open option bits.
    static constexpr int kOptionSearchable = 0x1;
    static constexpr int kOptionSkew = 0x2;
    static constexpr int kOptionOrientation = 0x4;

    QString filepath() const { return m_filepath; }
    void setFilepath(const QString& path) { m_filepath = path; }
    // 0 PDF, 1 text file, 2 other recognised-text output.
    int fileType() const { return m_fileType; }
    void setFileType(int type) { m_fileType = type; }
    // Folder of the recognition data; null = the application's resource folder.
    QString dictpath() const { return m_dictpath; }
    void setDictpath(const QString& path) { m_dictpath = path; }

    const QList<DRFCSavePage>& pages() const { return m_pages; }
    void addPage(const DRFCSavePage& page) { m_pages.append(page); }
    void insertPage(const DRFCSavePage& page) { m_pages.prepend(page); }
    void setPages(const QList<DRFCSavePage>& pages) { m_pages = pages; }

    int exopenOption() const { return m_exopenOption; }
    void setExopenOption(int option) { m_exopenOption = option; }
    // 0 normal, 2 high compression (1 as the text-recognition add-on passes it).
    int exmodeType() const { return m_exmodeType; }
    void setExmodeType(int type) { m_exmodeType = type; }
    // Recognition language as an OCR language code of the scan settings.
    int region() const { return m_region; }
    void setRegion(int region) { m_region = region; }
    bool useSourceName() const { return m_useSourceName; }
    // False when the capture makes only some pages of an output whose other pages are not in
    // the system's own form: then its pages are not either.
    bool ownFormAllowed() const { return m_ownFormAllowed; }
    void setOwnFormAllowed(bool allowed) { m_ownFormAllowed = allowed; }
    void setUseSourceName(bool value) { m_useSourceName = value; }

    // The progress window's cancel flag, asked before each page; none never cancels.
    void setCancelTest(std::function<bool()> test) { m_cancelTest = std::move(test); }
    bool canceled() const { return m_cancelTest && m_cancelTest(); }

private:
    QString m_filepath;
    int m_fileType = 0;
    QString m_dictpath;
    QList<DRFCSavePage> m_pages;
    int m_exopenOption = 0;
    int m_exmodeType = 0;
    int m_region = 0;
    bool m_useSourceName = false;
    bool m_ownFormAllowed = true;
    std::function<bool()> m_cancelTest;
};
