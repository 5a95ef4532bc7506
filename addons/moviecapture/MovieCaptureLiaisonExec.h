// The movie capture screen opened by another add-on ("MovieCapture", flow "Move") with a
// movie path as the first liaison parameter. It opens like the ordinary view, asking first
// when the frames left from the last visit were never saved.
#pragma once

#include "addons/moviecapture/MovieCaptureView.h"

#include "common/contract/IAddOnLiaisonDst.h"

class MovieCaptureLiaisonExec : public MovieCaptureView, public IAddOnLiaisonDst {
public:
    StatusCode setLiaisonParameters(const QString& actionType, platform::Object* delegate,
                                    const QVariantList& liaisonParams) override;
    QVariant getLiaisonResult() override { return {}; }
    QString liaisonMovieFilePath() const { return filePath(); }
};
