// The current print settings as the print-project editor reads them when it makes page
// images: the paper geometry and the image corrections chosen. The settings tree's value
// object answers it.
//
// Header only.
#pragma once

class PaperInfo;

class IPrintInfo {
public:
    virtual ~IPrintInfo() = default;
    // Null until the printer gave its geometry.
    virtual PaperInfo* paperAreaInfo() const = 0;
    virtual bool isEnabledImageCorrect() const = 0;
    virtual bool isEnabledRedEyeCorrect() const = 0;
    virtual bool isEnabledExifCorrect() const = 0;
};
