// The base of the detail viewer's concrete viewers (picture, PDF, movie): the file it shows,
// the caller's replacement button images, the host interface it carries and the caller's
// settings. A concrete viewer answers 1 from createView when it shows the file and hands
// out its detail and control views; any other answer makes the frame try the next viewer.
#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>

class DetailViewSettings;
class IDiraVudeInterface;
class QMenu;
class QWidget;

class DetailViewBaseObject {
public:
    static constexpr const char* kThumbnailButtonKey = "ThumbnailButton";
    static constexpr const char* kDetailViewButtonKey = "DetailViewButton";

    DetailViewBaseObject() = default;
    virtual ~DetailViewBaseObject();
    DetailViewBaseObject(const DetailViewBaseObject&) = delete;
    DetailViewBaseObject& operator=(const DetailViewBaseObject&) = delete;

    // `imageDic`: {"ThumbnailButton": image set, "DetailViewButton": image set}, each optional.
    virtual void initWithPath(const QString& path, const QVariantMap& imageDic, IDiraVudeInterface* diraVudeIF,
                              const QVariantMap& additionalInformation);
    // 1 with both views, or 0 with neither.
    virtual quint32 createView(QWidget* ownerWindow, QWidget** detailView, QWidget** controlView);
    virtual void setContextMenu(QMenu* menu);
    virtual void changeModePersonRegist(bool on);
    virtual bool isPersonRegistMode();
    virtual bool canChangeModePersonRegist();
    virtual void updateImage();

    QString path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }
    QVariantMap changeBtnImageDic() const { return m_changeBtnImageDic; }
    QVariantMap changeDetailBtnImageDic() const { return m_changeDetailBtnImageDic; }
    IDiraVudeInterface* diraVudeIF() const { return m_diraVudeIF; }
    QVariantMap additionalInformation() const { return m_additionalInformation; }
    std::shared_ptr<DetailViewSettings> detailViewSettings() const { return m_detailViewSettings; }
    void setDetailViewSettings(const std::shared_ptr<DetailViewSettings>& settings) { m_detailViewSettings = settings; }

private:
    QString m_path;
    QVariantMap m_changeBtnImageDic;
    QVariantMap m_changeDetailBtnImageDic;
    IDiraVudeInterface* m_diraVudeIF = nullptr;
    QVariantMap m_additionalInformation;
    std::shared_ptr<DetailViewSettings> m_detailViewSettings;
};
