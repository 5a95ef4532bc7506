// The folders the library manages and the face-analysis choices of the preferences.
#pragma once

#include "platform/core/KeyedArchive.h"
#include "platform/core/Object.h"

#include <QStringList>

#include <memory>
#include <mutex>

class ViewSettings : public platform::Object, public platform::Archivable {
public:
    // An empty folder list, then the shipped defaults.
    ViewSettings();

    // The six values of the shipped defaults (when their dictionary exists), then the folder
    // list becomes the user's pictures folder alone.
    void loadDefaultSettings();

    bool isEqualToViewSetings(const ViewSettings& other) const;
    // The same folders, each as often, in any order.
    bool isEqualToManagedFolderArray(const ViewSettings& other) const;

    std::unique_ptr<ViewSettings> mutableCopy() const;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(const platform::KeyedUnarchiver& coder) override;

    QStringList managedFolderArray() const;
    void setManagedFolderArray(const QStringList& folders);
    bool registerAnalysisInformationToDB() const;
    void setRegisterAnalysisInformationToDB(bool value);
    bool useFaceDetection() const;
    void setUseFaceDetection(bool value);
    // The grouping precision of the current face engine.
    double personGroupingPrecision() const;
    void setPersonGroupingPrecision(double value);
    // The same for the older engine.
    double personGroupingPrecisionV1() const;
    void setPersonGroupingPrecisionV1(double value);
    // The allowed range of personGroupingPrecision, from the shipped defaults only.
    double personGroupingPrecisionMin() const;
    double personGroupingPrecisionMax() const;

private:
    void clampPrecision();

    mutable std::mutex m_lock;
    QStringList m_managedFolders;
    bool m_registerAnalysisInformationToDB = false;
    bool m_useFaceDetection = false;
    double m_precision = 0;
    double m_precisionV1 = 0;
    double m_precisionMin = 0;
    double m_precisionMax = 0;
};
