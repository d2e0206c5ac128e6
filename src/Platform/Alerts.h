#pragma once

#include <QString>
#include <QStringList>

// Modal alerts: a message, a note under it and buttons; the first button is the default, a button
// titled "Cancel" answers Escape.
class Alerts {
public:
    enum class Style { informational, warning };

    struct Alert {
        Style style = Style::warning;
        QString message;
        QString informativeText;
        QStringList buttons;
    };

    virtual ~Alerts() = default;

    // Runs the alert until it is answered. The index of the button that ended it, or -1 when it was
    // closed some other way.
    virtual int run(const Alert& alert) = 0;

    static Alerts& shared();
};
