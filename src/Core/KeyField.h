#pragma once

#include "Platform/Appearance.h"

#include <QAbstractButton>

// The click-to-record field of a shortcut: its text on a soft rounded plate that darkens under the
// pointer, with an accent outline and accent text while it records.
struct KeyFieldStyle {
    static constexpr double minimumWidth = 78;
    static constexpr double radius = 6;
    static constexpr double horizontalPadding = 9;
    static constexpr double verticalPadding = 4;

    struct Look {
        QColor fill;    // quaternary at 0.8 hovered or recording, 0.45 otherwise
        QColor outline; // accent 1.2 pt while recording, clear otherwise
        double outlineWidth;
        QColor text;    // accent while recording, primary otherwise
    };
    static Look look(ColorScheme scheme, bool hovering, bool recording);
};

class KeyField final : public QAbstractButton {
    Q_OBJECT

public:
    explicit KeyField(QWidget* parent = nullptr);

    void setRecording(bool recording);
    bool isRecording() const { return recording_; }
    bool isHovering() const { return hovering_; }
    KeyFieldStyle::Look currentLook() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool recording_ = false;
    bool hovering_ = false;
};
