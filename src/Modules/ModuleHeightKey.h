#pragma once

#include <optional>

class QWidget;

// How a tool view tells the panel how tall it wants to be: any widget inside a tool view writes a
// height (content plus the frame's 106), and the enclosing ModuleContainer merges every writer of its
// subtree in tree order. A later number wins; a writer without a number never erases one.
class ModuleHeightKey {
public:
    static std::optional<double> reduce(std::optional<double> value, std::optional<double> next)
    {
        return next ? next : value;
    }

    // Records `height` on `view` and tells the enclosing container.
    static void write(QWidget* view, double height);
    // What `view` itself wrote, if anything.
    static std::optional<double> written(const QWidget* view);
    // The merge over `root` and everything inside it, depth first in child order.
    static std::optional<double> merged(const QWidget* root);
};
