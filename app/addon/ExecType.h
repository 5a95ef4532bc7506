// Where a launch of an add-on comes from; it decides what the host hands the interface object
// before it runs or shows it.
#pragma once

enum ExecType : int {
    // An action control or an add-on node of the tree, with the user's current selection.
    kExecTypeAction = 0,
    // A project node of the navigation tree.
    kExecTypeProject = 1,
    // A launch option.
    kExecTypeLaunchOption = 2,
    // A liaison from another add-on.
    kExecTypeLiaison = 3,
};
