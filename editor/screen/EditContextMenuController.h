// The one context menu of the edit screen. Its items come in five groups (1 cut, copy, paste;
// 2 delete; 3 clear image; 4 the order and align submenus; 5 the image commands of other
// add-ons) between four separators; each opening shows the groups the object under the
// pointer supports (for the bare page, only group 1) and hides separators left standing
// alone. Items carry the editor's command tags and act on the page shown.
#pragma once

#include <QHash>
#include <QObject>
#include <QMenu>
#include <QPointer>

#include <functional>

class EditDataManagerBase;
class EditPageManagerBase;
class PageObjectControllerBase;
class QAction;

class EditContextMenuController : public QObject {
    Q_OBJECT
public:
    static constexpr int kCut = 100;
    static constexpr int kCopy = 101;
    static constexpr int kPaste = 102;
    static constexpr int kDelete = 103;
    static constexpr int kOrderMenu = 200;
    static constexpr int kAlignMenu = 300;
    static constexpr int kClearImage = 400;
    static constexpr int kCorrection = 401;
    static constexpr int kEffects = 402;
    static constexpr int kInsertImage = 403;
    static constexpr int kScanMenu = 404;
    static constexpr int kScanDriver = 411;
    static constexpr int kScanAuto = 412;
    static constexpr int kScanPreferences = 413;

    explicit EditContextMenuController(QObject* parent = nullptr);
    ~EditContextMenuController() override;

    void setDataManager(EditDataManagerBase* data) { m_dataManager = data; }
    // Called after each command the menu ran.
    void setCommandDone(std::function<void()> done) { m_commandDone = std::move(done); }

    // The menu for `target` (null: the page itself), or null when nothing would show.
    QMenu* contextMenuWithObject(PageObjectControllerBase* target);
    QMenu* menu() const { return m_menu; }
    PageObjectControllerBase* targetObject() const { return m_target; }
    QAction* item(int tag) const { return m_items.value(tag); }
    // The four separators, top to bottom: between groups 1 and 2, 1-2 and 3, 1-3 and 4, 1-4 and 5.
    QAction* separator(int index) const;

    bool validateMenuItem(int tag) const;
    void menuAction(int tag);

private:
    QAction* addItem(QMenu* menu, const QString& title, int tag);
    EditPageManagerBase* pageManager() const;
    void validateAll();
    // The scan submenu, once the host offers all three of the scan add-on's menu actions.
    void bindScanActions();

    EditDataManagerBase* m_dataManager = nullptr;
    QPointer<QMenu> m_menu;
    QHash<int, QAction*> m_items;
    QList<QAction*> m_separators;
    bool m_scanBound = false;
    PageObjectControllerBase* m_target = nullptr;
    std::function<void()> m_commandDone;
};
