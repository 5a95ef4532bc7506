/*
 * Turns settings, bundle texts and system facts into values the rest of the add-on can use
 * directly, falling back to a fixed or empty value when a source has nothing to offer. The address
 * functions build on one another: currentAccessURL prefers the stored "url" and otherwise takes
 * currentRedirectURLString, which maps the system's localisation through kLanguages and hands the
 * code, the residence values and the OS version to redirectURLString. Settings are read from
 * PremiumMaterialDefaults at each call, so a change there shows at the next call. State is kept
 * only in function-local statics: constant tables and the paper-size table, which is created once
 * under a lock.
 */
#include "addons/PremiumMaterial/model/PremiumMaterialResourceProvider.h"

#include "addons/PremiumMaterial/controller/PremiumMaterialController.h"
#include "addons/PremiumMaterial/model/PremiumMaterialDefaults.h"

#include "common/settings/PreferenceSettings.h"
#include "common/util/GXHelper.h"
#include "controls/appearance/GXPartsImage.h"
#include "controls/hud/GXHUDButton.h"
#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"
#include "common/contract/IGXPaperSizeLookup.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QIcon>
#include <QMenu>
#include <QStyle>
#include <QUrlQuery>

#include <mutex>

namespace {

// One row of the language table. localization is the key that is compared; language is the result
// of languageCodeForLocalization, and lng is the value for the LNG field of the redirect query.
struct LanguageCodes {
    const char* localization;
    const char* language;
    const char* lng;
};

// Keys are matched exactly and with case, so they must be spelled as currentOSLanguageCode returns
// them: the older names for the languages it translates, the plain code for the others, such as
// "zh_CN" or "pl". A key added in another spelling would never match and would end in the
// fallbacks.
constexpr LanguageCodes kLanguages[] = {
    { "Japanese", "jp", "JP" }, { "Britain", "en", "EN" }, { "English", "en", "EN" }, { "German", "de", "DE" },
    { "French", "fr", "FR" },   { "Italian", "it", "IT" }, { "Spanish", "es", "ES" }, { "Dutch", "nl", "NL" },
    { "zh_CN", "sc", "SC" },    { "ru", "ru", "RU" },      { "pt", "pt", "PT" },      { "pl", "pl", "PL" },
};

// The maker's redirect service is not ours; its address is a setting ("redirectServer").
constexpr const char* kDefaultRedirectServer = "http://redirect.lumeno.invalid";

std::shared_ptr<platform::Bundle> addOnBundle()
{
    return platform::Bundle::bundleForClass(QStringLiteral("PremiumMaterialMain"));
}

// Hands out a borrowed pointer; the static unique_ptr keeps the object for the life of the
// process, so callers must not delete it. Null means that the class could not be created or does
// not implement the interface. The lock covers the creation, not the lookups made through the
// result.
IGXPaperSizeLookup* paperSizes()
{
    static std::mutex lock;
    static std::unique_ptr<platform::Object> table;
    static bool tried = false;
    std::lock_guard guard(lock);
    // Marked before the attempt, so a failure is remembered too: the plug-in is not searched for
    // and loaded again at every paper-size lookup, and later calls simply return null.
    if (!tried) {
        tried = true;
        // The print plug-in may be loaded already (by the host, or from another folder).
        table = platform::ClassRegistry::create(QStringLiteral("GXPaperSizeResources"));
        if (const auto main = platform::Bundle::mainBundle(); main && !table) {
            // Reached only when the first creation gave nothing. The same class name is tried a
            // second time after load(), because loading the plug-in can add the class to the
            // registry.
            const auto bundle = platform::Bundle::open(
                QDir(main->bundlePath()).filePath(QStringLiteral("PlugIns/kslmqprinthelper.plugin")));
            if (bundle && bundle->load())
                table = platform::ClassRegistry::create(QStringLiteral("GXPaperSizeResources"));
        }
    }
    // The cast yields null both for an empty table and for an object of another kind, so callers
    // have a single case to check.
    return dynamic_cast<IGXPaperSizeLookup*>(table.get());
}

} // namespace

QString PremiumMaterialResourceProvider::addOnDataRoot()
{
    const std::unique_ptr<PreferenceSettings> preferences = PremiumMaterialController::preferenceSettings();
    return preferences ? preferences->addOnDataRoot() : QString();
}

QString PremiumMaterialResourceProvider::premiumMaterialDataPath()
{
    const QString root = addOnDataRoot();
    // Without this check an empty root would turn the path into "/DXR" at the top of the file
    // system.
    if (root.isEmpty())
        return {};
    const QString path = root + QStringLiteral("/DXR");
    QDir().mkpath(path);
    return path;
}

QString PremiumMaterialResourceProvider::localizedStringForKey(const QString& key)
{
    // A key without a text comes back as it is.
    const auto bundle = addOnBundle();
    return bundle ? bundle->localizedString(key, key) : key;
}

QString PremiumMaterialResourceProvider::localizedPaperSizeNameForKey(const QString& paperSizeId)
{
    IGXPaperSizeLookup* table = paperSizes();
    const QString name = table ? table->localizedPaperName(paperSizeId) : QString();
    // A size the table does not know is shown by its id rather than as an empty row.
    return name.isEmpty() ? paperSizeId : name;
}

QString PremiumMaterialResourceProvider::localizedMediaNameForKey(const QString& paperType)
{
    static const QHash<QString, QString> keys {
        { QStringLiteral("Glossy"), QStringLiteral("PaperType_Glossy") },
        { QStringLiteral("Matte"), QStringLiteral("PaperType_Matte") },
        { QStringLiteral("Plain"), QStringLiteral("PaperType_Plain") },
        { QStringLiteral("Tshirt"), QStringLiteral("PaperType_Tshirt") },
    };
    const auto it = keys.constFind(paperType);
    // An unknown type such as "Canvas" gives an empty text here, unlike localizedStringForKey,
    // which would give the key back.
    return it == keys.cend() ? QString(QLatin1String("")) : localizedStringForKey(*it);
}

QImage PremiumMaterialResourceProvider::applicationIconImage()
{
    // Needs a running QApplication. Without a window icon the style's information icon stands in,
    // so a dialog still has something to draw.
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
    return icon.pixmap(64, 64).toImage();
}

QUrl PremiumMaterialResourceProvider::currentAccessURL()
{
    const QString url = PremiumMaterialDefaults::objectForKey(QStringLiteral("url")).toString();
    // A stored "url" is used whole, without the redirect query; the query is built only when the
    // setting is missing or empty.
    return QUrl(url.isEmpty() ? currentRedirectURLString() : url);
}

double PremiumMaterialResourceProvider::currentConnectTimeout()
{
    const QVariant value = PremiumMaterialDefaults::objectForKey(QStringLiteral("connectTimeout"));
    return value.isValid() && value.toDouble() > 0 ? value.toDouble() : 1800.0;
}

double PremiumMaterialResourceProvider::currentGETTimeout()
{
    const QVariant value = PremiumMaterialDefaults::objectForKey(QStringLiteral("receiveTimeout"));
    // The same rule as for the connect time-out, but under its own key, so the two can be set
    // apart.
    return value.isValid() && value.toDouble() > 0 ? value.toDouble() : 1800.0;
}

QString PremiumMaterialResourceProvider::languageCodeForLocalization(const QString& localization)
{
    for (const LanguageCodes& entry : kLanguages) {
        if (localization == QLatin1String(entry.localization))
            return QLatin1String(entry.language);
    }
    // An unknown localisation is reported as "others", while lngCodeForLocalization answers "EN"
    // for the same name, so that the redirect query carries a code found in the table.
    return QStringLiteral("others");
}

QString PremiumMaterialResourceProvider::lngCodeForLocalization(const QString& localization)
{
    for (const LanguageCodes& entry : kLanguages) {
        if (localization == QLatin1String(entry.localization))
            return QLatin1String(entry.lng);
    }
    return QStringLiteral("EN");
}

QString PremiumMaterialResourceProvider::redirectURLString(const QString& server, const QString& lng,
                                                           const QString& res, const QString& ara,
                                                           const QString& osVersion)
{
    // The values are escaped: the residence values come from a file.
    const auto escaped = [](const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    // The four values go into one arg() call, which replaces the markers in a single pass; a
    // percent escape inside a value, as in "J%26P", is therefore not taken for a marker. The
    // server is put in front afterwards and stays unescaped, since its "://" must survive.
    return server + QStringLiteral("/rd.cgi?LNG=%1&RES=%2&ARA=%3&FNC=LMQ_DXR&OSV=M%4")
                        .arg(escaped(lng), escaped(res.isEmpty() ? QStringLiteral("america") : res),
                             escaped(ara.isEmpty() ? QStringLiteral("Others") : ara), escaped(osVersion));
}

QString PremiumMaterialResourceProvider::currentRedirectURLString()
{
    QString server = PremiumMaterialDefaults::objectForKey(QStringLiteral("redirectServer")).toString();
    if (server.isEmpty())
        server = QLatin1String(kDefaultRedirectServer);
    return redirectURLString(server, lngCodeForLocalization(currentOSLanguageCode()),
                             PreferenceSettings::regionWithContentsOfResidencePlist(),
                             PreferenceSettings::countryOrAreaWithContentsOfResidencePlist(), currentOSVersionString());
}

QString PremiumMaterialResourceProvider::currentLanguageCode()
{
    return languageCodeForLocalization(currentOSLanguageCode());
}

QString PremiumMaterialResourceProvider::currentRegionCode()
{
    // Only an exact "JP" counts as Japan; another value, or an empty one, becomes "Other".
    return PreferenceSettings::countryOrAreaWithContentsOfResidencePlist() == QLatin1String("JP") ? QStringLiteral("JP")
                                                                                                  : QStringLiteral("Other");
}

QString PremiumMaterialResourceProvider::currentOSLanguageCode()
{
    // Our bundles name their localisations by language code; the tables use the older names.
    static const QHash<QString, QString> older {
        { QStringLiteral("en"), QStringLiteral("English") }, { QStringLiteral("en_GB"), QStringLiteral("Britain") },
        { QStringLiteral("ja"), QStringLiteral("Japanese") }, { QStringLiteral("de"), QStringLiteral("German") },
        { QStringLiteral("fr"), QStringLiteral("French") },  { QStringLiteral("it"), QStringLiteral("Italian") },
        { QStringLiteral("es"), QStringLiteral("Spanish") }, { QStringLiteral("nl"), QStringLiteral("Dutch") },
    };
    const QStringList preferred = platform::Bundle::preferredLocalizations();
    if (preferred.isEmpty())
        return QStringLiteral("English");
    // Only the first preference counts. "ja" becomes "Japanese", which kLanguages then turns into
    // "jp"; a name without an older form, such as "zh_CN", passes through unchanged.
    return older.value(preferred.first(), preferred.first());
}

QString PremiumMaterialResourceProvider::currentOSVersionString()
{
    qint32 version = 0;
    GXHelper::osVersionValue(&version);
    // The version is packed with the major number above bit 16 and the minor and patch numbers in
    // one byte each: 0x060100 gives 6, 1 and 0, so "6.1.0". The unsigned copy keeps the shift from
    // spreading a sign bit.
    const quint32 v = quint32(version);
    return QStringLiteral("%1.%2.%3").arg(v >> 16).arg((v >> 8) & 0xff).arg(v & 0xff);
}

// The texts already in the menu serve as the keys, so a text without a translation stays as it is.
// Submenus are handled by recursion, which ends at an item without a menu because action->menu()
// is then null.
void PremiumMaterialResourceProvider::assignLocalizedStringForMenu(QMenu* menu)
{
    if (!menu)
        return;
    const QString title = localizedStringForKey(menu->title());
    if (!title.isEmpty())
        menu->setTitle(title);
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const QString text = localizedStringForKey(action->text());
        if (!text.isEmpty())
            action->setText(text);
        assignLocalizedStringForMenu(action->menu());
    }
}

QAction* PremiumMaterialResourceProvider::actionWithTag(QMenu* menu, int tag)
{
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions()) {
        // Only this menu's own items are searched, not its submenus. An item without data reads as
        // 0, so tag 0 finds the first item that was given none.
        if (action->data().toInt() == tag)
            return action;
    }
    return nullptr;
}

bool PremiumMaterialResourceProvider::isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

GXHUDButton* PremiumMaterialResourceProvider::zoomButton(QWidget* parent, const char* image)
{
    auto* button = new GXHUDButton(parent);
    button->setPartsImage(GXPartsImage::partsImageWithBaseFileName(QLatin1String(image), QStringLiteral("png"),
                                                                   platform::Bundle::mainBundle()));
    button->setFixedSize(18, 18);
    return button;
}

const QStringList& PremiumMaterialResourceProvider::printAddOnNames()
{
    static const QStringList names { QStringLiteral("CalendarPrint"),    QStringLiteral("CardPrint"),
                                     QStringLiteral("CollagePrint"),     QStringLiteral("DiscLabelPrint"),
                                     QStringLiteral("MovieLayoutPrint"), QStringLiteral("PaperCraftPrint"),
                                     QStringLiteral("PhotoLayoutPrint"), QStringLiteral("StickerPrint") };
    return names;
}

bool PremiumMaterialResourceProvider::isPrintAddOnName(const QString& name)
{
    // The comparison is exact and with case, so "..", "cardprint" or a name with extra characters
    // does not match. That matters because the name also becomes a folder below the data root.
    return printAddOnNames().contains(name);
}

qint64 PremiumMaterialResourceProvider::maximumDownloadSize()
{
    const QVariant value = PremiumMaterialDefaults::objectForKey(QStringLiteral("maximumDownloadSize"));
    // A missing, zero, negative or non-numeric setting falls back to the default, so the limit
    // cannot be switched off by setting 0. The default is 512 shifted left by 20, which is
    // 536870912 bytes or 512 MiB.
    return value.isValid() && value.toLongLong() > 0 ? value.toLongLong() : qint64(512) << 20;
}
