#pragma once

#include <QWidget>

#include <optional>

class SchemeLabel;

// One line of a settings card: a divider above (except on the first row), the title with an optional
// subtitle under it, and the setting's control at the trailing end.
class SettingsRow final : public QWidget {
    Q_OBJECT

public:
    static constexpr int dividerInset = 12;

    SettingsRow(const QString& title, std::optional<QString> subtitle, bool isFirst, QWidget* trailing,
                QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(std::optional<QString> subtitle);
    QString title() const;
    std::optional<QString> subtitle() const;
    bool isFirst() const { return isFirst_; }
    QWidget* trailing() const { return trailing_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isFirst_;
    SchemeLabel* title_;
    SchemeLabel* subtitle_;
    QWidget* trailing_;
};

// A divider at half opacity, inset from the leading edge, as drawn above every row but the first.
void paintRowDivider(QWidget* widget);
