// The main object of a print-project add-on: it creates the add-on's interface objects by
// class name and hands each one a back-reference to itself, knows the add-on's name (the
// folder that holds its bundles) and its main bundle, reaches the host's interfaces, and
// makes the string selectors of the add-on. Add-ons subclass it and register the subclass.
#pragma once

#include "common/contract/AddOnMainBasic.h"
#include "editor/main/ResourceSelector.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <mutex>

class ActionControl;
class IDiraVudeMessage;

class PrintMainBase : public AddOnMainBasic {
public:
    PrintMainBase();
    ~PrintMainBase() override;

    // The first call also reads the add-on's entry data beside the main bundle.
    qint32 initialize(IDiraVudeInterface* host) override;
    // The base's object; one that keeps a main object (IPrintMainClient) is given this one.
    platform::Object* createInterface(const QString& className) override;
    // Releasing a proposal exec whose worker still runs waits for the worker to end first.
    StatusCode releaseInterface(platform::Object* object) override;

    // The path of the bundle that holds the main object's class; empty when the class is not
    // registered or comes from no bundle.
    QString entryPluginPath() const;
    // The name of the folder that holds the add-on's bundles ("CalendarPrint"): it names the
    // add-on's data folder, its liaison actions, its project identifiers and its nodes.
    virtual QString addonName() const;
    IDiraVudeInterface* diraVudeIF() const { return diraVudeInterface(); }
    IDiraVudeMessage* diraVudeMessage() const;
    // The action controls of every add-on, as the host's liaison interface lists them; none
    // without that interface or when it fails.
    std::optional<QList<std::shared_ptr<ActionControl>>> hostActionControls() const;
    // A selector whose first table is the add-on's own.
    std::unique_ptr<ResourceSelector> resSelector() const;

private:
    mutable std::once_flag m_pathOnce;
    mutable QString m_entryPluginPath;
    bool m_entryDataRead = false;
};
