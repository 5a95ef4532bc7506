// The small modal panel of the scan preferences in which the user picks the language that
// text recognition reads scanned documents in, and whether the text of several pages is
// combined into one document. The language is the text-recognition engine's code.
#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

class DiraVudeController;
class QCheckBox;
class QComboBox;
class QWidget;

class LanguageSelectController {
public:
    static constexpr qint32 kCombineWarning = 0x40100003;
    // Polish: the code the text-recognition engine reads as Polish. Settings written when the
    // default table still gave Polish the code 42 are shown as Polish too.
    static constexpr qint32 kPolish = 88;
    static constexpr qint32 kFormerPolish = 42;

    struct Language {
        QString titleKey;
        qint32 code;
    };
    // The eleven languages, in the panel's order.
    static const QList<Language>& languages();

    explicit LanguageSelectController(DiraVudeController& host);
    ~LanguageSelectController();

    // 1 when the user confirmed with OK, 0 when the user cancelled. The window argument is
    // not consulted: the panel runs as a modal window of its own.
    qint32 runModalDialog(QWidget* window, qint32 regionCode, bool combineFlag);

    qint32 ocrLanguage() const { return m_ocrLanguage; }
    void setOcrLanguage(qint32 language) { m_ocrLanguage = language; }
    bool ocrCombine() const { return m_ocrCombine; }
    void setOcrCombine(bool combine) { m_ocrCombine = combine; }

    void ok();
    void cancel();
    void combineCheck();
    void closePanel();

    QDialog* panel() const { return m_window; }
    QComboBox* languagePopup() const { return m_languagePopup; }
    QCheckBox* combineCheckButton() const { return m_combineCheckButton; }
    bool msgAppeared() const { return m_msgAppeared; }

private:
    DiraVudeController& m_host;
    QPointer<QDialog> m_window;
    QComboBox* m_languagePopup = nullptr;
    QCheckBox* m_combineCheckButton = nullptr;
    qint32 m_ocrLanguage = 0;
    bool m_ocrCombine = false;
    bool m_msgAppeared = false;
};
