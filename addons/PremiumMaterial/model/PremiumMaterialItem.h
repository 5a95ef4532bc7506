// One downloaded (or downloading) design material: a theme of a print add-on, unpacked into
// "<data root>/<add-on>/template/<theme id>.lmq". The item reads the material's extended theme
// information ("themeExInfo.xml") once and derives the texts the manager shows. Items are
// shared between the controller's dictionary, the manager's list and a running download.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>

namespace platform {
class NSXMLDocument;
}

class PremiumMaterialItem {
public:
    PremiumMaterialItem() = default;

    static std::shared_ptr<PremiumMaterialItem> materialWithPath(const QString& path);
    static std::shared_ptr<PremiumMaterialItem> materialWithId(const QString& themeId, const QString& addOnName);
    static std::shared_ptr<PremiumMaterialItem> materialWithXMLDocument(const platform::NSXMLDocument& document);
    static QString themeIdFromPath(const QString& path);

    void loadThemeExInfoXML();
    void loadXMLDocument(const platform::NSXMLDocument& document);

    QString path() const;
    void setPath(const QString& path);
    QString contentsPath() const { return path() + QStringLiteral("/template"); }
    QString themeExInfoPath() const { return contentsPath() + QStringLiteral("/themeExInfo.xml"); }
    QString thumbnailPath() const { return contentsPath() + QStringLiteral("/thumbnail.jpg"); }

    QString categoryId() const;
    // Splits "c1t2d3" into 1, 2, 3; another shape leaves the three numbers as they were.
    void setCategoryId(const QString& categoryId);
    int categoryA() const { return m_categoryA; }
    int categoryB() const { return m_categoryB; }
    int categoryC() const { return m_categoryC; }

    bool alive() const { return m_alive.load(); }
    void setAlive(bool alive) { m_alive.store(alive); }
    bool isLoadedXML() const { return m_isLoadedXML; }

    QString addOnName() const;
    QString themeId() const;
    QString themeName() const;
    QString templateName() const;
    QString artist() const;
    QString copyright() const;
    QStringList paperSizeIds() const;
    QString paperTypeId() const;
    QDateTime downloadDateTime() const;
    void setDownloadDateTime(const QDateTime& when);

    // The localised category title the manager groups by.
    QString workshopName() const;
    QString paperSizeDescription() const;
    QString mediaDescription() const;

private:
    mutable std::mutex m_lock;
    bool m_isLoadedXML = false;
    int m_categoryA = 0;
    int m_categoryB = 0;
    int m_categoryC = 0;
    std::atomic<bool> m_alive { false };
    QString m_path;
    QString m_addOnName;
    QString m_categoryId;
    QString m_themeId;
    QString m_themeName;
    QString m_templateName;
    QString m_artist;
    QString m_copyright;
    QStringList m_paperSizeIds;
    QString m_paperTypeId;
    QDateTime m_downloadDateTime;
};

using PremiumMaterialItemPtr = std::shared_ptr<PremiumMaterialItem>;
