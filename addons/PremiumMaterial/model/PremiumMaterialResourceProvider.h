// What the premium material add-on takes from its installation and its user: the data
// folders, its localised texts, paper-size and paper-type names, the site address with the
// redirect query, the network time-outs, and the print add-ons a material may belong to.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QUrl>

class GXHUDButton;
class QAction;
class QWidget;
class QMenu;

class PremiumMaterialResourceProvider {
public:
    PremiumMaterialResourceProvider() = delete;

    // The host's add-on data root; empty before the host interface is known.
    static QString addOnDataRoot();
    // "<data root>/DXR", made when missing; empty without a data root.
    static QString premiumMaterialDataPath();

    static QString localizedStringForKey(const QString& key);
    static QString localizedPaperSizeNameForKey(const QString& paperSizeId);
    static QString localizedMediaNameForKey(const QString& paperType);
    static QImage applicationIconImage();

    static QUrl currentAccessURL();
    static double currentConnectTimeout();
    static double currentGETTimeout();
    static QString currentRedirectURLString();
    static QString currentLanguageCode();
    static QString currentRegionCode();
    static QString currentOSLanguageCode();
    static QString currentOSVersionString();
    static void assignLocalizedStringForMenu(QMenu* menu);
    // The item of `menu` whose data is `tag`; null when there is none.
    static QAction* actionWithTag(QMenu* menu, int tag);
    // An http or https address with a host: the only kind the web view loads or downloads.
    static bool isWebAddress(const QUrl& url);

    // The table lookups behind the codes, for one localisation name.
    static QString languageCodeForLocalization(const QString& localization);
    static QString lngCodeForLocalization(const QString& localization);
    // The query of the redirect service for the given values (empty ones take their defaults).
    static QString redirectURLString(const QString& server, const QString& lng, const QString& res,
                                     const QString& ara, const QString& osVersion);

    // A zoom button of the control bars, drawn with the application's own parts images.
    static GXHUDButton* zoomButton(QWidget* parent, const char* image);

    // The print add-ons whose themes the site offers; a description naming any other add-on
    // is refused, as its name becomes the liaison the add-on requests.
    static const QStringList& printAddOnNames();
    static bool isPrintAddOnName(const QString& name);

    // Longest archive accepted, in bytes.
    static qint64 maximumDownloadSize();
};
