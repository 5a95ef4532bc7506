// Reader of theme packages. An add-on theme root is a folder whose sub-folder "template"
// holds one theme folder per theme ("<theme id>.lmq"); a theme folder carries its description
// "theme.xml" in its own sub-folder "template", beside the extra information file, the
// thumbnail, the layouts ("wkx/") and the backgrounds ("bg/"). The reader turns a theme into
// a theme dictionary for one sales region: kind, editing rights, backgrounds, and the paper
// sizes of the region with their paper types, layouts and background patterns. It also
// lists themes, copies a theme into a project, recovers a project's paper size and
// orientation, and widens a theme's editing rights. Values read from the theme reach the
// queries that depend on them only as bound variables. No state outlives a call.
#pragma once

#include "platform/core/Object.h"
#include "platform/xml/NSXMLDocument.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class ThemeUtility : public platform::Object {
public:
    // Error codes of copyTheme.
    static constexpr quint32 kErrorNone = 0;
    static constexpr quint32 kErrorNoSpace = 28;

    // With the user's residence area as region code.
    std::optional<QVariantMap> getThemeFromDirectory(const QString& themeFolder);
    // A null region code stands for the user's residence area.
    std::optional<QVariantMap> getThemeFromDirectory(const QString& themeFolder, const QString& regionCode);
    // Every readable theme below the roots, roots in the given order, themes in name order.
    std::optional<QList<QVariantMap>> getThemeList(const QStringList& themeRoots);
    // The path of every theme's "theme.xml" (a file, not a folder) below the given theme roots,
    // roots in the given order, themes in name order; nothing is parsed. None for no roots;
    // an empty list when no theme is there.
    std::optional<QStringList> availableThemeList(const QStringList& themeRoots) const;
    // Copies the theme's "template" folder into the project; the project's old copy is
    // replaced only once the new one is whole. `error` gets 28 when the volume lacks room.
    bool copyTheme(const QVariantMap* theme, const QString& projectFolder, quint32* error);

    // {"paperSize", "paperOrientation", "language"} of the project's first page document, an
    // empty map when its theme lists the layout in no paper size of the region, or none.
    static std::optional<QVariantMap> getPaperSizeAndOrientation(const QString& projectFolder);
    // Sets "enableEdit" to "yes" on the text-box and image-box rights asked for; premium
    // themes ("DXR") are never rewritten.
    static void overwriteEnableEdit(const QString& folder, bool text, bool image);

    // The free-space test before a copy (destination, source); tests put a full volume here.
    using SpaceCheck = std::function<bool(const QString& destination, const QString& source)>;
    static void setSpaceCheckForTesting(SpaceCheck check);

private:
    struct PaperEntry;
    using PaperEntries = std::vector<std::shared_ptr<QVariantMap>>;

    std::optional<QVariantMap> parseType() const;
    std::optional<QString> parseTextboxInfo() const;
    std::optional<QString> parseImageboxInfo() const;
    std::optional<bool> parseDXRInfo() const;
    std::optional<QString> parseInfo(QVariantMap* theme) const;
    QStringList parseScenarioIDList() const;
    bool parseBackgroundInfos(QVariantMap* theme) const;
    std::optional<QString> bgFileNameWithBgType(int type, const platform::NSXMLElement* backgroundInfo,
                                                bool* isDefault) const;
    void parsePaperInfoInRegion(const QString& regionName, QVariantMap* theme, PaperEntries* entries,
                                std::shared_ptr<QVariantMap>* defaultEntry) const;
    void parsePaperTypeList(PaperEntries* entries) const;
    void parseLayoutInfos(PaperEntries* entries) const;
    void parsePatternInfos(PaperEntries* entries) const;

    std::unique_ptr<platform::NSXMLDocument> m_currentThemeXMLDocument;
};
