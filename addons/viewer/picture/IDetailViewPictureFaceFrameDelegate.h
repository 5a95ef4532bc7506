// What the face frame of the picture viewer asks of its owner: the completion items of its
// name field, and what to do when its close button is clicked. Both are optional.
#pragma once

#include <QList>

#include <memory>

class DetailViewPictureFaceFrame;
class GXComplementItem;

class IDetailViewPictureFaceFrameDelegate {
public:
    virtual ~IDetailViewPictureFaceFrameDelegate() = default;
    virtual void detailViewPictureFaceFrameCloseButtonDidClick(DetailViewPictureFaceFrame*) {}
    virtual QList<std::shared_ptr<GXComplementItem>> detailViewPictureFaceFrameGetComplementItems(
        DetailViewPictureFaceFrame*)
    {
        return {};
    }
};
