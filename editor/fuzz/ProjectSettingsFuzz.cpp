// Fuzz entry for a print project's settings file ("ProjectSettings.plist"): the input is put
// where a project keeps it, and the editor's data model loads it as it does when a work is
// opened, saves it, and loads what it saved. Checked on every input: no crash, no access out of
// bounds (ASan), bounded recursion and time (the fuzzer's own limits); what the model saved
// reads back as a property list; and no file outside the project is named by what was loaded.
#include "editor/model/EditDataManagerBase.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/tests/EditorFixtures.h"
#include "editor/view/EditViewBase.h"

#include "platform/core/PropertyList.h"

#include <QApplication>
#include <QFile>

#include <cstdint>
#include <cstdlib>

namespace {

// One project of a print add-on in a private home, made once for the whole run.
struct Project {
    Project()
    {
        view.setPrintMain(&addOn.main);
        view.initialize();
        QVariantMap info;
        made = view.createProject(&info) == kStatusOK;
        settings = view.projectFileManager()->pathAddOnXPrintWorkXPrintLmqWorkProjectSetting();
        folder = view.projectFileManager()->pathAddOnXPrintWorkXPrintLmq();
        screen.view = &view;
    }
    // A data model of the project, as the edit screen makes one.
    std::unique_ptr<EditDataManagerBase> model()
    {
        std::unique_ptr<EditDataManagerBase> made = view.createDataManager();
        if (!made)
            std::abort();
        screen.data = made.get();
        made->setEditViewBaseController(&screen);
        return made;
    }
    edittest::AddOnFixture addOn;
    EditViewBase view;
    edittest::QuietScreen screen;
    bool made = false;
    QString settings;
    QString folder;
};

Project& project()
{
    static int argc = 1;
    static char name[] = "editor_projectsettings_fuzz";
    static char* argv[] = { name, nullptr };
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)app;
    static Project* made = new Project();
    return *made;
}

// Every image a loaded record names lies in the project.
void checkPaths(const QVariant& value, const QString& folder)
{
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (it.key() == QLatin1String("imageslotData_imagePath") && !it.value().toString().isEmpty()
                && !it.value().toString().startsWith(folder + QLatin1Char('/')))
                std::abort();
            checkPaths(it.value(), folder);
        }
    } else if (value.typeId() == QMetaType::QVariantList) {
        for (const QVariant& item : value.toList())
            checkPaths(item, folder);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Project& p = project();
    if (!p.made)
        std::abort();
    QFile file(p.settings);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();

    const std::unique_ptr<EditDataManagerBase> model = p.model();
    model->loadProjectData();
    checkPaths(model->editableObjectsInfo(), p.folder);
    checkPaths(model->backgroundDataList(), p.folder);
    if (!model->saveProjectData(false))
        std::abort();
    if (!platform::PropertyList::readDictionaryFile(p.settings))
        std::abort();
    p.model()->loadProjectData();
    return 0;
}
