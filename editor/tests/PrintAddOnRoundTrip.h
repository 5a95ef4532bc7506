// The road every print add-on's project takes, for the add-ons' tests: a project made by the
// add-on's "Move" liaison from its sample theme with photos, shown, saved, opened again and
// printed through the project print dialog to an IPP Everywhere printer.
#pragma once

#include "editor/main/PrintAddOnEditView.h"
#include "editor/main/PrintMainBase.h"
#include "editor/main/WorkManagerPlugIn.h"
#include "workdocs/manager/WorkManager.h"
#include "editor/tests/EditorFixtures.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class EditDataManagerBase;
class QWidget;

class ProposalPreviewExec;

namespace edittest {

// The add-on's main object under the add-on's name (its bundle folder names it in the
// application).
template <class Main>
class NamedMain : public Main {
public:
    explicit NamedMain(QString name) : m_name(std::move(name)) {}
    QString addonName() const override { return m_name; }

private:
    QString m_name;
};

// A data model whose work-manager plug-in is taken from `plugIn` (in the tests the model's
// class comes from no bundle), and the view that makes it.
template <class Data>
class StagedPlugInData : public Data {
public:
    explicit StagedPlugInData(QString plugIn) : m_plugIn(std::move(plugIn)) {}
    std::unique_ptr<WorkManager> createAddOnWorkManager() override { return WorkManagerPlugIn::loadFrom(m_plugIn); }

private:
    QString m_plugIn;
};
template <class View, class Data>
class StagedPlugInView : public View {
public:
    explicit StagedPlugInView(QString plugIn) : m_plugIn(std::move(plugIn)) {}
    std::unique_ptr<EditDataManagerBase> newAddOnDataManager() override
    {
        return std::make_unique<StagedPlugInData<Data>>(m_plugIn);
    }

private:
    QString m_plugIn;
};

// A temporary home with a fake host that `main` is initialised with, and the add-on's sample
// theme installed among the user's themes.
class PrintAddOnHome {
public:
    // Without `withTheme` no theme is installed until installTheme().
    PrintAddOnHome(PrintMainBase& main, const QString& addOn, bool withTheme = true);
    ~PrintAddOnHome();

    // The installed theme's identifier; empty when the add-on has no sample theme.
    QString installTheme();
    QString themeId() const { return m_themeId; }
    QString file(const QString& name) const { return home.file(name); }
    // The view opened in `window` with its pages built; the data model, or null.
    EditDataManagerBase* open(EditViewBase& view, QWidget& window);

    testsupport::TempHome home;
    FakeHost host;
    AlertAnswerer answers;

private:
    PrintMainBase& m_main;
    QString m_addOn;
    QString m_themeId;
};

struct RoundTrip {
    QString projectId;
    quint32 sheets = 0;
    quint32 reopenedSheets = 0;
    QStringList slotPhotos;         // file names, sorted, of the photos in the slots (of the user's files they copy)
    QStringList reopenedSlotPhotos;
    int printedPages = -1;          // -1: no printer here
    QRectF printedMediaBox;
    QSizeF paperPoints;             // the project's sheet as it lies, in points
    bool printAllowed = false;      // the dialog's Print button could be pressed
    bool printed = false;           // the dialog ended with a print
    QStringList printMessages;      // what the dialog said
};

// The road with `photos` photos; every step is checked with gtest assertions. A view class
// whose data model needs more than the add-on's bundle gives may be made by `makeView`.
void runRoundTrip(PrintAddOnHome& home, PrintMainBase& main,
                  const std::function<std::unique_ptr<EditViewBase>()>& makeView, int photos, RoundTrip* out);

// What reopening and printing must keep: the sheets and the photos in their slots, and (when
// there is a printer) one printed page per sheet on the project's own sheet, or, when the
// printer has no such paper, no print at all and the dialog saying so.
void expectKeptAndPrinted(const RoundTrip& trip);

// The project's theme given another sub-category (the sample themes have one each); false when
// its theme file cannot be rewritten.
bool setThemeSubCategory(const QString& projectFolder, const QString& subCategory);

// File names, sorted, of the photos in the slots of every page. The project keeps copies under
// names of its own: with `sources`, each copy is named by the source whose bytes it holds.
QStringList slotPhotos(const EditDataManagerBase& data, const QStringList& sources = {});

// A proposal exec's preview action on `projectFolder`: broken requests fail and write nothing;
// a request of 210 pixels writes a PNG whose longer side is 210 and that is not a blank sheet.
// Checked with gtest assertions; PNGs go into `outDir`.
void expectProposalPreviews(ProposalPreviewExec& exec, const QString& projectFolder, const QString& outDir);

} // namespace edittest
