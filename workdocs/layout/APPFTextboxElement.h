// An "ftextbox": a user-editable text box. It draws nothing here (the editor shows it); it
// adds writing mode, circular text and text effects to the text model and hands its text and
// styling to the editor as control information.
#pragma once

#include "workdocs/layout/APPFSTextElement.h"

class APPFTextboxElement : public APPFSTextElement {
public:
    void deserializeAttributeWithName(const QString& name, const QString& value) override;
    QString serializeStyle() const override;
    void setTextInfoFromDictionary(const QVariantMap& info) override;
    void getControlInfoByDictionary(QVariantMap* dictionary) override;
    void willDrawRect(const QRectF&, platform::CGContext&) override {}
    void drawRect(const QRectF&, platform::CGContext&, const APPEntryTable*) override {}
    void didDrawRect(const QRectF&, platform::CGContext&) override {}

    int writingMode() const { return m_writingMode; }
    void setWritingMode(int v) { m_writingMode = v; }
    int textCircular() const { return m_textCircular; }
    void setTextCircular(int v) { m_textCircular = v; }
    int textEffect() const { return m_textEffect; }
    void setTextEffect(int v) { m_textEffect = v; }

private:
    int m_writingMode = 0;
    int m_textCircular = 0;
    int m_textEffect = 0;
};
