#pragma once

#include <QObject>

// Light or dark: the two looks every colour pair chooses between.
enum class ColorScheme : quint8 { light, dark };

// The desktop's own colour scheme and its changes. The program's effective scheme also depends on the
// user's appearance setting (EffectiveScheme in Core/); this facility only reports what the desktop says.
class Appearance : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual ColorScheme systemScheme() const = 0;

    static Appearance& shared();

Q_SIGNALS:
    // Emitted after systemScheme() has changed.
    void systemSchemeChanged();
};
