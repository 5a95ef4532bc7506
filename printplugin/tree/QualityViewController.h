// The quality chooser of the printer-settings tree: an easy-quality pop-up (the printer's
// high, standard and fast levels and a custom entry) and, while a custom level is chosen, a
// slider over the five custom levels (position p is quality ID 9 − p), of which only those
// the printer offers can be chosen. The current quality ID is told to the delegate (the
// tree's value object) each time it is set.
#pragma once

#include <QObject>
#include <QVariantList>

#include <array>

class CustomQualitySlider;
class GXExpander;
class GXHUDPopUpButton;
class PrinterSettingTreeController;
class PrinterSettingTreeValue;
class QLabel;
class QWidget;

class QualityViewController : public QObject {
    Q_OBJECT
public:
    static constexpr quint32 kCustomEntry = 0xFFFFFFFF;

    // The row (an expander) and the slider view are made as children of `group`.
    explicit QualityViewController(QWidget* group, QObject* parent = nullptr);

    GXExpander* easyQualityView() const { return m_easyQualityView; }
    QWidget* customQualityView() const { return m_customQualityView; }
    GXHUDPopUpButton* easyQualityList() const { return m_easyQualityList; }
    CustomQualitySlider* customQualitySlider() const { return m_slider; }

    quint32 easyID() const { return m_easyID; }
    void setEasyID(quint32 id) { m_easyID = id; }
    quint32 currentID() const { return m_currentID; }
    // Stores the ID, opens or closes the custom part for it and tells the delegate.
    void setCurrentID(quint32 id);
    int customID() const { return 9 - int(m_currentID); }
    void setCustomID(int position);

    PrinterSettingTreeValue* delegate() const { return m_delegate; }
    void setDelegate(PrinterSettingTreeValue* delegate) { m_delegate = delegate; }
    PrinterSettingTreeController* treeController() const { return m_treeController; }
    void setTreeController(PrinterSettingTreeController* controller) { m_treeController = controller; }
    bool customEnabled(int level) const { return level >= 1 && level <= 5 && m_customEnabled[size_t(level - 1)]; }
    void setCustomEnabled(int level, bool enabled);

    void awakeFromNib();
    // Takes the quality list of the range object.
    void updateView();
    // The easy pop-up chose its item at `index`.
    void easyQualityChanged(int index);

private:
    void fillEasyList();
    void showCurrent();

    GXExpander* m_easyQualityView = nullptr;
    QWidget* m_customQualityView = nullptr;
    GXHUDPopUpButton* m_easyQualityList = nullptr;
    CustomQualitySlider* m_slider = nullptr;
    std::array<QLabel*, 5> m_customTexts {};
    quint32 m_easyID = 0;
    quint32 m_currentID = 0;
    PrinterSettingTreeValue* m_delegate = nullptr;
    PrinterSettingTreeController* m_treeController = nullptr;
    std::array<bool, 5> m_customEnabled {};
    bool m_filling = false;
};
