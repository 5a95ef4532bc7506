// An "fimagebox": a picture of the layout layer (a page background, for one), named by
// "xlink:href" as a file reference or inline data, loaded at the first drawing and drawn
// whole, upright and centred in the given rectangle. After a file was read its reference
// becomes the full path.
#pragma once

#include "workdocs/layout/APPElement.h"

#include <QImage>

#include <optional>

class APPFImageboxElement : public APPElement {
public:
    ~APPFImageboxElement() override;

    void deserializeAttributeWithName(const QString& name, const QString& value) override;
    void serializeAttributes() override;
    void willDrawRect(const QRectF& rect, platform::CGContext& context) override;
    void drawRect(const QRectF& rect, platform::CGContext& context, const APPEntryTable* entries) override;
    // Adds "background_file_path"; the dictionary is not passed on.
    void getControlInfoByDictionary(QVariantMap* dictionary) override;

    // Loads the picture when none is loaded yet.
    void setupPaintServer();

    const std::optional<QString>& href() const { return m_href; }
    void setHref(const std::optional<QString>& href) { m_href = href; }
    bool isForeignFile() const { return m_isForeignFile; }
    const QImage& imageRep() const { return m_imageRep; }
    void setImageRep(const QImage& image) { m_imageRep = image; }

private:
    std::optional<QString> m_href;
    bool m_isForeignFile = false;
    QImage m_imageRep;
};
