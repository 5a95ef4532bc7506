// An undoable change of the page list. A command runs once on the list and is undone at
// most once, while it is the newest on the undo stack.
#pragma once

class GXCollectionView;

class ICommand {
public:
    virtual ~ICommand() = default;
    virtual void execute(GXCollectionView* list) = 0;
    virtual void undo() = 0;
};
