// One background of a page: a background file of the theme used as it is (shared between
// pages), the theme's none background, or a page's own copy of a theme background that the
// user changed (a solid colour or a user picture), written into the work folder. It reads the
// file, analyses it in background mode, changes the colour of a solid background and writes
// a page's own background. References into the project's folders are confined to them.
#pragma once

#include "workdocs/format/WKXPageDocument.h"
#include "workdocs/manager/WKXLayoutAnalysis.h"

#include <QColor>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class APPFCellElement;

class BackgroundManager {
public:
    enum Type { kNotLoaded = -1, kTemplate = 0, kSolid = 1, kUser = 2, kNone = 3 };

    // A page's background, or (no page id) a shared one; not loaded yet.
    BackgroundManager(const QString& pageId, const QString& projectFolderPath);
    explicit BackgroundManager(const QString& projectFolderPath) : BackgroundManager(QString(), projectFolderPath) {}
    static std::shared_ptr<BackgroundManager> initWithPageId(const QString& pageId, const QString& projectFolderPath);
    static std::shared_ptr<BackgroundManager> initWithProjectFolder(const QString& projectFolderPath);

    // `reference` is relative to "work/wkx": "../bg/<name>" or "../../template/bg/<name>";
    // empty is no background (type none).
    bool loadBGFile(const QString& reference);
    bool loadPatternBGFile(const QString& themeFileName);
    // Starts the page's own background (type solid or user) from a theme background.
    bool prepareNewBGFile(const QString& themeFileName, int type);
    // Writes a page's own background into `bgFolder` ("work/bg" of the project when empty);
    // shared and none backgrounds are never written.
    bool saveBGFile(const QString& bgFolder = QString());
    // The file name of the page's own background, none for shared and none backgrounds.
    std::optional<QString> ownFileName() const;
    void removeBGFile();
    bool analyzeBGFile(const QString& path);

    // Solid backgrounds only; none otherwise. Setting none sets opaque black.
    std::optional<QColor> bgColor() const;
    void setBGColor(const std::optional<QColor>& color);

    std::optional<QString> relativePathFromWork() const;
    // {"background_type", "background_original_name" when set}.
    QVariantMap backgroundFileInfo() const;

    WKXPageDocument* bgXMLDocument() const { return m_document.get(); }
    const std::optional<WKXLayoutAnalysis>& bgDetailInfo() const { return m_detailInfo; }
    const QString& pageId() const { return m_pageId; }
    const QString& originalBgFileName() const { return m_originalBgFileName; }
    void setOriginalBgFileName(const QString& name) { m_originalBgFileName = name; }
    const QString& bgFileName() const { return m_bgFileName; }
    void setBgFileName(const QString& name) { m_bgFileName = name; }
    int bgType() const { return m_bgType; }
    void setBgType(int type) { m_bgType = type; }

private:
    APPFCellElement* colourCell() const;

    std::unique_ptr<WKXPageDocument> m_document;
    std::optional<WKXLayoutAnalysis> m_detailInfo;
    QString m_projectFolderPath;
    QString m_pageId;
    QString m_originalBgFileName;
    QString m_bgFileName;
    int m_bgType = kNotLoaded;
};
