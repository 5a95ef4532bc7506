// What the orders of the image print dialog ask of the dialog that holds them: whether each
// image has its own copies, whether the thumbnail grid is shown (then every order keeps its
// own copies), and where the total of the copies goes.
//
// Header only.
#pragma once

class IImagePrintSourceOwner {
public:
    virtual ~IImagePrintSourceOwner() = default;
    virtual bool isEnableCopiesPerImage() const = 0;
    virtual bool isShowingThumbnails() const = 0;
    virtual void moveTotalNumCopies(unsigned total) = 0;
};
