#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QRect>

#include <functional>
#include <vector>

// What a screen reader is told about the controls the program paints itself. Each layer installs one
// factory for its own classes (KitAccessibility::install() for the kit's); the interfaces below are the
// pieces those factories are made of.
namespace KitAccessibility {

// Installs the kit's factory: its buttons, switches, pickers, fields and rows, top-level windows as
// windows, and an application whose children include the pop-up menus while they are open. Once, after
// the QApplication exists.
void install();

// The text a control reports as its value (the chosen delay, the combination, a colour's text); a null
// string for none. Setting a different one tells accessibility tools.
void setValue(QWidget* widget, const QString& value);
QString value(const QWidget* widget);

// A control that shows or hides more (a "Show all" toggle): expandable, and expanded or collapsed.
// Setting a different state tells accessibility tools.
void setExpanded(QWidget* widget, bool expanded);

// The role a plain container reads as (a list of rows); a plain QWidget reads as a client area.
void setRole(QWidget* widget, QAccessible::Role role);

// Tells accessibility tools that `event` (a name, state or selection change) happened on `widget`, or
// on the `index`-th control it paints.
void notify(QWidget* widget, QAccessible::Event event);
// The value `widget`'s interface reports changed.
void notifyValue(QWidget* widget);
void notifyState(QWidget* widget, QAccessible::State changed);
void notifyPart(QWidget* owner, int index, QAccessible::Event event);

} // namespace KitAccessibility

// A widget as a control: its name is the accessible name, else its text, else its tooltip (an icon
// button's help); a button's press and toggle are its actions; a value, when it has one, is its value
// and its read-only text.
class KitAccessibleWidget : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    struct Behaviour {
        // The name; the accessible name, else the text, else the tooltip, unless given.
        std::function<QString()> name;
        // Drawn invisible (concealed by a fade, or hidden on this page) though the widget is shown.
        std::function<bool()> concealed;
        // Extra state bits (selected, expanded, checked) on top of the widget's own.
        std::function<void(QAccessible::State&)> state;
        // The value's text; KitAccessibility::value() unless given.
        std::function<QString()> value;
        // The description; the accessible description, else a tooltip that is not the name.
        std::function<QString()> description;
        // The press of a control that is not a button (a list row); a button's is its click.
        std::function<void()> press;
    };

    KitAccessibleWidget(QWidget* widget, QAccessible::Role role, Behaviour behaviour = {});

    // Tells accessibility tools when the value differs from the one they were last told.
    void valueMayHaveChanged();

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

    // Read-only text: the value.
    void selection(int index, int* start, int* end) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override;
    int characterCount() const override;
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override;

protected:
    QString valueText() const;

private:
    Behaviour behaviour_;
    QString toldValue_;
};

// The controls a widget paints itself (a strip's tiles, a sidebar's entries, a segmented picker's
// segments), as children of the widget's interface. The widget describes them through these functions.
struct KitParts {
    QAccessible::Role role = QAccessible::Button;
    std::function<int()> count;
    std::function<QRect(int)> rect; // in the widget's coordinates
    std::function<QString(int)> name;
    std::function<QString(int)> description;
    std::function<void(int, QAccessible::State&)> state;
    std::function<void(int)> press; // none: the part takes no action
};

class KitAccessibleParts : public KitAccessibleWidget {
public:
    KitAccessibleParts(QWidget* widget, QAccessible::Role role, KitParts parts, Behaviour behaviour = {});
    ~KitAccessibleParts() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    const KitParts& parts() const { return parts_; }

private:
    KitParts parts_;
    mutable std::vector<QAccessible::Id> children_;
};
