// Whether the entry bundles' actions can run: on which files, and, for the theme-based print
// add-ons, whether a theme of theirs is installed or downloaded.
#include "addons/entries/tests/EntryHost.h"

#include "addons/entries/shared/ThemeActionControl.h"
#include "templates/theme/ThemeUtility.h"

#include "common/settings/GXFolderPath.h"

#include "platform/testsupport/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

using entries::EntryHost;

namespace {

// The answer of an add-on's first action of that control type, or "error".
QString answer(const EntryHost& entries, const QString& addOn, const QString& controlType, const QStringList& paths)
{
    // A missing action gets a text of its own, so a wrong add-on or control name shows up in the
    // failed comparison instead of as a null pointer call.
    const auto action = entries.actionOf(addOn, controlType);
    if (!action)
        return QStringLiteral("no action");
    bool result = false;
    const StatusCode status = action->canExecute(QVariantList(paths.cbegin(), paths.cend()), &result);
    if (status != kStatusOK)
        return QStringLiteral("error");
    return result ? QStringLiteral("YES") : QStringLiteral("NO");
}

} // namespace

// Puts each selection of the table to add-ons with four different rules. A mixed selection such as
// a.jpg with b.mov fits none of the typed ones, since a single unsuitable file decides.
TEST(CanExecuteRules, TypedActionsRunOnlyWhenEveryFileIsOfTheirType)
{
    EntryHost entries;
    // The edge rows: "scan.jpe" resembles an image type but is not listed, "archive.jpg.zip"
    // counts as zip and "photo.tar.jpg" as jpg because only the last dot matters. The empty
    // selection is NO for the typed actions and YES for the others.
    const struct {
        QStringList selection;
        const char* images; // Mendra and OCRLink
        const char* pdfEdit;
        const char* movies;
        const char* always; // Calendar, Person, PhotoSharing, Artlet, PremiumMaterial
    } cases[] = {
        { { "/p/a.JPG", "/p/b.tiff" }, "YES", "YES", "NO", "YES" },
        { { "/p/a.jpg", "/p/b.mov" }, "NO", "NO", "NO", "YES" },
        { { "/p/x.MOV", "/p/y.mp4" }, "NO", "NO", "YES", "YES" },
        { { "/p/report.pdf" }, "NO", "YES", "NO", "YES" },
        { { "/p/scan.jpe" }, "NO", "NO", "NO", "YES" },
        { { "/p/no-extension" }, "NO", "NO", "NO", "YES" },
        { { "/p/archive.jpg.zip" }, "NO", "NO", "NO", "YES" },
        { { "/p/photo.tar.jpg", "/p/c.png", "/p/d.jpeg" }, "YES", "YES", "NO", "YES" },
        { { "/p.d/picture" }, "NO", "NO", "NO", "YES" },
        { {}, "NO", "NO", "NO", "YES" },
    };
    for (const auto& c : cases) {
        // The joined paths go into the failure message, since the line number alone would not tell
        // which row failed.
        const std::string what = c.selection.join(", ").toStdString();
        EXPECT_EQ(answer(entries, "Mendra", "Button", c.selection), QLatin1String(c.images)) << what;
        EXPECT_EQ(answer(entries, "Mendra", "Menu", c.selection), QLatin1String(c.images)) << what;
        EXPECT_EQ(answer(entries, "OCRLink", "Button", c.selection), QLatin1String(c.images)) << what;
        EXPECT_EQ(answer(entries, "PDFEdit", "Button", c.selection), QLatin1String(c.pdfEdit)) << what;
        EXPECT_EQ(answer(entries, "MovieCapture", "Button", c.selection), QLatin1String(c.movies)) << what;
        for (const char* addOn : { "Calendar", "Person", "PhotoSharing", "Artlet", "PremiumMaterial" })
            EXPECT_EQ(answer(entries, QLatin1String(addOn), "TreeNode", c.selection), QLatin1String(c.always)) << addOn << ": " << what;
    }
    bool result = true;
    // The null pointer is refused before the selection is looked at, so even an empty selection
    // gives this status.
    EXPECT_EQ(entries.actionOf("PDFEdit", "Button")->canExecute({}, nullptr), kStatusInvalidArgument);
    EXPECT_EQ(entries.actionOf("Calendar", "TreeNode")->canExecute({}, &result), kStatusOK);
}

TEST(CanExecuteRules, PrintActionsRunOnceAThemeOfTheirAddOnIsThere)
{
    // The home has to be in place before the host, because a theme control reads the user's add-on
    // folder once, in fixFolders().
    testsupport::TempHome home; // the user's add-on folder, where themes are downloaded
    EntryHost entries;
    const QStringList prints { "PhotoLayoutPrint", "CollagePrint",   "CardPrint",        "CalendarPrint",
                               "StickerPrint",     "DiscLabelPrint", "MovieLayoutPrint", "PaperCraftPrint" };
    // Asks with an empty selection, which theme controls ignore, so the answers depend on the
    // themes alone. It can be called again after the folders change.
    auto answers = [&] {
        QStringList result;
        for (const QString& print : prints)
            result.append(answer(entries, print, "ButtonMenu", {}));
        return result;
    };
    // Every print add-on ships a sample theme beside its entry bundle.
    EXPECT_EQ(answers(), QStringList(prints.size(), "YES")) << "the sample themes are installed";

    // The cast gives access to the folder getters and also shows that the card control is
    // theme-based.
    const auto card = std::dynamic_pointer_cast<ThemeActionControl>(entries.actionOf("CardPrint", "ButtonMenu"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->installedPath(), QDir(entries::addOnFolder() + "/CardPrint").absolutePath());
    EXPECT_EQ(card->downloadPath(), GXFolderPath::usersAddOnFolderPath() + "/CardPrint");
    EXPECT_EQ(card->addOnName(), QStringLiteral("CardPrint"));
    const ThemeUtility utility;
    const auto installed = utility.availableThemeList({ card->installedPath(), card->downloadPath() });
    ASSERT_TRUE(installed.has_value());
    // Exactly one sample theme is expected, and this list is the baseline for the comparisons
    // below.
    ASSERT_EQ(installed->size(), 1);

    // Folders of themes without their description do not count; a theme downloaded while
    // the application runs counts at the next question, after the installed ones.
    const QString downloaded = card->downloadPath() + "/template";
    // Two near misses: empty.lmq has the template folder but no theme.xml in it, and flat.lmq has
    // a theme.xml outside a template folder. Neither may change the list.
    ASSERT_TRUE(QDir().mkpath(downloaded + "/empty.lmq/template"));
    ASSERT_TRUE(testsupport::writeFile(downloaded + "/flat.lmq/theme.xml", "<theme/>"));
    EXPECT_EQ(utility.availableThemeList({ card->installedPath(), card->downloadPath() }), installed);
    ASSERT_TRUE(testsupport::writeFile(downloaded + "/spring.lmq/template/theme.xml", "<theme/>"));
    // The same folders are searched again without a new control, so the added path can only come
    // from a fresh look at the disk.
    EXPECT_EQ(utility.availableThemeList({ card->installedPath(), card->downloadPath() }),
              *installed + QStringList { downloaded + "/spring.lmq/template/theme.xml" });
    // A movie is selected and another control type is asked, which shows that the selection plays
    // no part and that the rule is not tied to ButtonMenu.
    EXPECT_EQ(answer(entries, "CardPrint", "NavigationCreate", { "/p/a.mov" }), QStringLiteral("YES"));
    EXPECT_EQ(card->canExecute({}, nullptr), kStatusInvalidArgument);
}
