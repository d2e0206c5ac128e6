/*
 * Describes the program's own painted controls to screen readers through Qt's accessibility
 * system. kitFactory picks an interface by class name and gives it closures that read the live
 * widget, so answers are worked out on request. KitAccessibleWidget speaks for a whole widget;
 * KitAccessibleParts adds a child for each control painted inside one, and each such child finds
 * its way back through the owner. Values, roles and expansion set from outside are kept as dynamic
 * properties on the widget. Qt keeps an interface once it is made, so install has to run before
 * the first query for a widget that needs it.
 */
#include "Core/KitAccessibility.h"

#include "Core/KeyField.h"
#include "Core/KitButton.h"
#include "Core/KitSwitch.h"
#include "Core/MetadataRow.h"
#include "Core/PopUpPicker.h"
#include "Core/SegmentedPicker.h"
#include "Core/SymbolButton.h"

#include <QAbstractButton>
#include <QAccessibleObject>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QWindow>

namespace {

// Dynamic properties hold these on the widget itself, so they can be set before any interface
// exists. An invalid QVariant means the property was not set.
const char* const kValueProperty = "quillbayAccessibleValue";
const char* const kRoleProperty = "quillbayAccessibleRole";
const char* const kExpandedProperty = "quillbayAccessibleExpanded";

// After a removal the index still moves on, which skips the second half of a pair. In "A&&B" the
// ampersand at 1 goes, the next look is at "B", and "A&B" remains.
QString stripAmpersands(QString text)
{
    // "&Open" is drawn "Open"; "&&" is one ampersand.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'&')
            text.remove(i, 1);
    return text;
}

// Actions run from the event loop, never inside the screen reader's request: a press may open a menu or
// a dialog that runs a loop of its own.
void later(QObject* context, std::function<void()> action)
{
    // With `context` as the receiver, Qt drops the queued call if that object is destroyed first.
    QMetaObject::invokeMethod(context, std::move(action), Qt::QueuedConnection);
}

// A control named by its tooltip is renamed when the tooltip changes (Pin becomes Unpin); Qt tells
// accessibility tools only of the accessible name's own changes.
class TooltipWatcher final : public QObject {
public:
    // One filter serves all widgets. It is a child of qApp, so the application object must exist
    // before the first call.
    static TooltipWatcher& shared()
    {
        static auto* watcher = new TooltipWatcher(qApp);
        return *watcher;
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The cast relies on the filter being installed on widgets only, as KitAccessibleWidget's
        // constructor does. With an accessible name set, the tooltip does not decide the name and
        // nothing is announced.
        if (event->type() == QEvent::ToolTipChange && static_cast<QWidget*>(watched)->accessibleName().isEmpty()) {
            QAccessibleEvent changed(watched, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&changed);
        }
        // Watches without consuming, so the widget still handles the event.
        return false;
    }

private:
    using QObject::QObject;
};

// One control a widget paints: a child of the widget's KitAccessibleParts, alive as long as it is.
class KitAccessiblePart final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // `index` counts the painted parts alone, not the widget's real children that come before them
    // in KitAccessibleParts.
    KitAccessiblePart(QWidget* owner, int index) : owner_(owner), index_(index) {}

    // A reader may hold on to a part after its widget is gone or the number of parts has shrunk,
    // so both are checked at each request.
    bool isValid() const override { return owner_ && parts() && index_ < parts()->parts().count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return owner_ ? owner_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return owner_ ? QAccessible::queryAccessibleInterface(owner_) : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        const KitParts& p = parts()->parts();
        if (t == QAccessible::Name && p.name)
            return p.name(index_);
        if (t == QAccessible::Description && p.description)
            return p.description(index_);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid() || !parts()->parts().rect)
            return {};
        const QRect r = parts()->parts().rect(index_);
        // The closure answers in the widget's coordinates, accessibility tools expect screen
        // coordinates.
        return QRect(owner_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return parts() ? parts()->parts().role : QAccessible::NoRole; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invisible = true;
            return s;
        }
        // A part is hidden, off screen or disabled along with its widget. The owner's other flags,
        // such as focus, are not passed down.
        const QAccessible::State owner = parts()->state();
        s.invisible = owner.invisible;
        s.offscreen = owner.offscreen;
        s.disabled = owner.disabled;
        const QAccessible::Role r = role();
        s.selectable = r == QAccessible::PageTab || r == QAccessible::ListItem;
        s.checkable = r == QAccessible::RadioButton || r == QAccessible::CheckBox;
        // Runs last, so the widget's closure can override the flags set above.
        if (parts()->parts().state)
            parts()->parts().state(index_, s);
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override
    {
        return isValid() && parts()->parts().press ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& action) override
    {
        if (action != pressAction() || !isValid() || !parts()->parts().press)
            return;
        // Captures the owner and index instead of `this`, because the interface may be deleted
        // before the call runs. The count is checked again too: a press on index 2 does nothing if
        // only two parts are left by then.
        later(owner_, [owner = owner_, index = index_] {
            auto* self = owner ? dynamic_cast<KitAccessibleParts*>(QAccessible::queryAccessibleInterface(owner)) : nullptr;
            if (self && index < self->parts().count())
                self->parts().press(index);
        });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Asks Qt for the owner's interface each time instead of storing a pointer that could outlive
    // it. The result is null when the owner is gone or has an interface of another type.
    KitAccessibleParts* parts() const
    {
        return owner_ ? dynamic_cast<KitAccessibleParts*>(QAccessible::queryAccessibleInterface(owner_)) : nullptr;
    }

    QPointer<QWidget> owner_;
    int index_;
};

// The application's children are its windows and, while one is open, its pop-up menus, which the
// default leaves out.
class KitAccessibleApplication final : public QAccessibleApplication {
public:
    int childCount() const override { return int(children().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QObjectList list = children();
        return index >= 0 && index < list.size() ? QAccessible::queryAccessibleInterface(list[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? int(children().indexOf(child->object())) : -1;
    }

private:
    // childCount, child and indexOfChild all use this list, so their indices agree while the set
    // of windows stays the same. It is rebuilt at each call.
    static QObjectList children()
    {
        QObjectList list;
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            if (w->type() == Qt::Desktop)
                continue;
            QAccessibleInterface* root = w->accessibleRoot();
            if (!root || !root->object())
                continue;
            // Among pop-up windows only a visible QMenu counts. A closed menu can keep its window,
            // hence the check for visibility.
            if (w->type() == Qt::Popup && !(qobject_cast<QMenu*>(root->object()) && w->isVisible()))
                continue;
            list.append(root->object());
        }
        return list;
    }
};

// Qt calls this with the object's own class name, then with each base class in turn until an
// interface comes back. The specific names therefore win, and the QAbstractButton and QWidget
// branches serve as fallbacks for subclasses.
QAccessibleInterface* kitFactory(const QString& className, QObject* object)
{
    if (object == qApp && className == QLatin1String("QApplication"))
        return new KitAccessibleApplication;
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("KitSwitch"))
        return new KitAccessibleWidget(widget, QAccessible::CheckBox);
    if (className == QLatin1String("KitButton"))
        return new KitAccessibleWidget(widget, QAccessible::Button);
    if (className == QLatin1String("SymbolButton")) {
        // The class name has already shown the type, so a static cast is enough. The closures may
        // keep the raw pointer because Qt deletes the interface along with its widget.
        auto* button = static_cast<SymbolButton*>(widget);
        return new KitAccessibleWidget(widget, QAccessible::Button, {.concealed = [button] { return !button->isRevealed(); }});
    }
    if (className == QLatin1String("PlayBadge"))
        return new KitAccessibleWidget(widget, QAccessible::Button);
    if (className == QLatin1String("KeyField")) {
        auto* field = static_cast<KeyField*>(widget);
        return new KitAccessibleWidget(widget, QAccessible::Button, {.value = [field] { return field->text(); }});
    }
    if (className == QLatin1String("PopUpPicker")) {
        auto* picker = static_cast<PopUpPicker*>(widget);
        // QList::value returns an empty string for an index out of range, so a picker with no
        // current title needs no check of its own.
        return new KitAccessibleWidget(widget, QAccessible::ComboBox, {.value = [picker] {
            return picker->titles().value(picker->currentIndex());
        }});
    }
    if (className == QLatin1String("MetadataRow")) {
        auto* row = static_cast<MetadataRow*>(widget);
        return new KitAccessibleWidget(widget, QAccessible::StaticText,
                                       {.name = [row] { return row->label(); }, .value = [row] { return row->value(); }});
    }
    if (className == QLatin1String("SegmentedPicker")) {
        auto* picker = static_cast<SegmentedPicker*>(widget);
        KitParts parts{
            .role = QAccessible::RadioButton,
            .count = [picker] { return int(picker->titles().size()); },
            .rect = [picker](int i) {
                // Worked out from the current width at each request, so the rectangles follow a
                // resize. toAlignedRect rounds outwards to whole pixels and covers the full
                // segment.
                return SegmentedPickerStyle::segments(picker->width(), int(picker->titles().size())).value(i).toAlignedRect();
            },
            .name = [picker](int i) { return picker->titles().value(i); },
            .description = {},
            .state = [picker](int i, QAccessible::State& s) { s.checked = i == picker->currentIndex(); },
            .press = [picker](int i) {
                // The index changes before the signal goes out, so whoever handles activated
                // already reads the new choice.
                picker->setCurrentIndex(i);
                Q_EMIT picker->activated(i);
            },
        };
        return new KitAccessibleParts(widget, QAccessible::Grouping, std::move(parts),
                                      {.value = [picker] { return picker->titles().value(picker->currentIndex()); }});
    }
    // Any other button of the program's own is named by its tooltip when it shows no text. Its role
    // follows it: the interface may be made before the button becomes checkable.
    if (className == QLatin1String("QAbstractButton"))
        return new KitAccessibleWidget(widget, QAccessible::Button);
    // Comes before the window test below, so a role given through setRole also wins for a
    // top-level widget.
    if (className == QLatin1String("QWidget") && widget->property(kRoleProperty).isValid())
        return new KitAccessibleWidget(widget, QAccessible::Role(widget->property(kRoleProperty).toInt()));
    // A top-level window without an interface of its own is a window, named by its title.
    if (className == QLatin1String("QWidget") && widget->isWindow() && widget->windowType() != Qt::Popup
        && widget->windowType() != Qt::ToolTip)
        return new KitAccessibleWidget(widget, widget->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window);
    // Null tells Qt to go on with other factories and then the base class.
    return nullptr;
}

} // namespace

namespace KitAccessibility {

void install()
{
    QAccessible::installFactory(kitFactory);
}

void setExpanded(QWidget* widget, bool expanded)
{
    // An unset property also reads as false, so validity is tested too. A first call with false is
    // thus stored, and the widget starts to report itself as collapsed.
    const QVariant was = widget->property(kExpandedProperty);
    if (was.isValid() && was.toBool() == expanded)
        return;
    widget->setProperty(kExpandedProperty, expanded);
    QAccessible::State changed;
    // These flags say which states changed, not their new values. Expanded and collapsed flip
    // together, so both are marked.
    changed.expanded = changed.collapsed = true;
    notifyState(widget, changed);
}

// The factory reads this property while it makes the interface, and no event is sent here. Set the
// role before the widget is first queried.
void setRole(QWidget* widget, QAccessible::Role role)
{
    widget->setProperty(kRoleProperty, int(role));
}

void setValue(QWidget* widget, const QString& value)
{
    // The validity test lets an empty value through the first time, since an unset property reads
    // as empty as well.
    if (widget->property(kValueProperty).toString() == value && widget->property(kValueProperty).isValid())
        return;
    widget->setProperty(kValueProperty, value);
    // Has to follow setProperty: the interface reads the property again to find the new value.
    notifyValue(widget);
}

// A null string stands for "no value set"; interface_cast uses it to decide whether to offer the
// text interface.
QString value(const QWidget* widget)
{
    const QVariant v = widget->property(kValueProperty);
    return v.isValid() ? v.toString() : QString();
}

// Fits events that carry no data of their own. State and value changes have their own event
// classes and go through the functions below.
void notify(QWidget* widget, QAccessible::Event event)
{
    QAccessibleEvent e(widget, event);
    QAccessible::updateAccessibility(&e);
}

void notifyValue(QWidget* widget)
{
    // Without an accessibility tool running, this avoids creating interfaces just to announce
    // something.
    if (!QAccessible::isActive())
        return;
    if (auto* iface = dynamic_cast<KitAccessibleWidget*>(QAccessible::queryAccessibleInterface(widget)))
        iface->valueMayHaveChanged();
}

void notifyState(QWidget* widget, QAccessible::State changed)
{
    QAccessibleStateChangeEvent e(widget, changed);
    QAccessible::updateAccessibility(&e);
}

void notifyPart(QWidget* owner, int index, QAccessible::Event event)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(owner);
    QAccessibleInterface* part = iface ? iface->child(index) : nullptr;
    if (!part)
        return;
    // A state change needs the event class that names the changed flags. All three a part is
    // likely to change are marked, and the reader asks state() for their present values.
    if (event == QAccessible::StateChanged) {
        QAccessible::State changed;
        changed.checked = changed.selected = changed.focused = true;
        QAccessibleStateChangeEvent e(part, changed);
        QAccessible::updateAccessibility(&e);
        return;
    }
    QAccessibleEvent e(part, event);
    QAccessible::updateAccessibility(&e);
}

} // namespace KitAccessibility

// toldValue_ starts as the present value, so only later changes are announced. valueText() reads
// behaviour_, which must therefore be initialised first.
KitAccessibleWidget::KitAccessibleWidget(QWidget* widget, QAccessible::Role role, Behaviour behaviour)
    : QAccessibleWidget(widget, role), behaviour_(std::move(behaviour)), toldValue_(valueText())
{
    // With a name closure the tooltip is not the usual source of the name, so it is not watched.
    if (!behaviour_.name)
        widget->installEventFilter(&TooltipWatcher::shared());
}

// Worked out at each request. Only the Button role is refined: a checkable button becomes a check
// box, or a radio button if it is auto-exclusive. A role set as CheckBox from the start is
// returned as it is.
QAccessible::Role KitAccessibleWidget::role() const
{
    const QAccessible::Role r = QAccessibleWidget::role();
    auto* button = qobject_cast<QAbstractButton*>(widget());
    if (r != QAccessible::Button || !button || !button->isCheckable())
        return r;
    return button->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
}

// Compares with the value last announced, not the last one set. If "A" became "B" without a call
// here and then "C", the event tells of a change from "A" to "C".
void KitAccessibleWidget::valueMayHaveChanged()
{
    const QString now = valueText();
    if (now == toldValue_)
        return;
    const QString before = std::exchange(toldValue_, now);
    // AT-SPI takes a value change only from a pop-up (or a number, which none of these is).
    if (role() == QAccessible::ComboBox) {
        QAccessibleValueChangeEvent value(widget(), now);
        QAccessible::updateAccessibility(&value);
    }
    // AT-SPI readers follow a value shown as text through the text's changes, and a button's through
    // its description.
    QAccessibleTextUpdateEvent text(widget(), 0, before, now);
    // The event replaces the whole text from position 0, with no attempt to find the part that
    // differs.
    QAccessible::updateAccessibility(&text);
    if (role() == QAccessible::Button) {
        QAccessibleEvent description(widget(), QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&description);
    }
}

QString KitAccessibleWidget::text(QAccessible::Text t) const
{
    QWidget* w = widget();
    switch (t) {
    // The first source that is not empty wins: accessible name, closure, window title for windows
    // and dialogs, button text, tooltip. An untitled window takes the application's display name.
    case QAccessible::Name: {
        QString name = w->accessibleName();
        if (name.isEmpty() && behaviour_.name)
            name = behaviour_.name();
        if (name.isEmpty() && (role() == QAccessible::Window || role() == QAccessible::Dialog))
            name = w->windowTitle().isEmpty() ? QGuiApplication::applicationDisplayName() : w->windowTitle();
        if (name.isEmpty())
            if (auto* button = qobject_cast<QAbstractButton*>(w))
                name = stripAmpersands(button->text());
        if (name.isEmpty())
            name = w->toolTip();
        return name;
    }
    case QAccessible::Description: {
        if (behaviour_.description)
            return behaviour_.description();
        if (!w->accessibleDescription().isEmpty())
            return w->accessibleDescription();
        // A screen reader reads a button's name and description, not its text: a button's value (a
        // shortcut's combination, a colour's text) is its description too.
        if (role() == QAccessible::Button && !valueText().isEmpty())
            return valueText();
        // A tooltip that already serves as the name is left out, or it would be read twice.
        return w->toolTip() != text(QAccessible::Name) ? w->toolTip() : QString();
    }
    case QAccessible::Value:
        return valueText();
    default:
        return QAccessibleWidget::text(t);
    }
}

// A closure takes precedence over the value stored by setValue.
QString KitAccessibleWidget::valueText() const
{
    return behaviour_.value ? behaviour_.value() : KitAccessibility::value(widget());
}

QAccessible::State KitAccessibleWidget::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    if (auto* button = qobject_cast<QAbstractButton*>(widget())) {
        s.checkable = button->isCheckable();
        s.checked = button->isChecked();
        s.pressed = button->isDown();
    }
    // Only widgets that went through setExpanded report themselves as expandable; for the others
    // all three flags stay off.
    if (const QVariant expanded = widget()->property(kExpandedProperty); expanded.isValid()) {
        s.expandable = true;
        s.expanded = expanded.toBool();
        s.collapsed = !expanded.toBool();
    }
    if (behaviour_.concealed && behaviour_.concealed())
        s.invisible = true;
    // Runs last, so the closure has the final say over every flag above.
    if (behaviour_.state)
        behaviour_.state(s);
    return s;
}

void* KitAccessibleWidget::interface_cast(QAccessible::InterfaceType type)
{
    // Offered only while there is a value. The test is for null, not empty, so a value that is set
    // but empty still has a text interface.
    if (type == QAccessible::TextInterface)
        return valueText().isNull() ? nullptr : static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QStringList KitAccessibleWidget::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    // Put first, ahead of the base class's actions such as setting focus. A disabled widget offers
    // neither press nor toggle.
    if (behaviour_.press && widget()->isEnabled())
        names.prepend(pressAction());
    else if (auto* button = qobject_cast<QAbstractButton*>(widget()); button && button->isEnabled())
        names.prepend(button->isCheckable() ? toggleAction() : pressAction());
    return names;
}

void KitAccessibleWidget::doAction(const QString& action)
{
    if (behaviour_.press && action == pressAction()) {
        // Returns even when the widget is disabled, so a refused press does not fall through to
        // the handling below.
        if (widget()->isEnabled())
            later(widget(), behaviour_.press);
        return;
    }
    auto* button = qobject_cast<QAbstractButton*>(widget());
    if (button && (action == pressAction() || action == toggleAction())) {
        // Press and toggle both lead to click(), which also flips a checkable button, so the usual
        // signals are sent just as for a mouse click.
        if (button->isEnabled())
            later(button, [b = QPointer<QAbstractButton>(button)] {
                if (b)
                    b->click();
            });
        return;
    }
    QAccessibleWidget::doAction(action);
}

void KitAccessibleWidget::selection(int, int* start, int* end) const
{
    *start = *end = 0;
}

// `end` is exclusive while mid takes a length: 2 to 5 of "abcdef" gives "cde".
QString KitAccessibleWidget::text(int start, int end) const
{
    return valueText().mid(start, end - start);
}

int KitAccessibleWidget::characterCount() const
{
    return int(valueText().size());
}

// Reports the whole value as one run without attributes, whatever offset was asked for.
QString KitAccessibleWidget::attributes(int, int* start, int* end) const
{
    *start = 0;
    *end = characterCount();
    return {};
}

KitAccessibleParts::KitAccessibleParts(QWidget* widget, QAccessible::Role role, KitParts parts, Behaviour behaviour)
    : KitAccessibleWidget(widget, role, std::move(behaviour)), parts_(std::move(parts))
{
}

// The parts have no QObject whose end would make Qt delete them, so their registrations are
// removed here.
KitAccessibleParts::~KitAccessibleParts()
{
    for (QAccessible::Id id : children_)
        QAccessible::deleteAccessibleInterface(id);
}

int KitAccessibleParts::childCount() const
{
    return KitAccessibleWidget::childCount() + parts_.count();
}

// The widget's real children come first, the painted parts after them. With two real children and
// three parts, index 3 is part 1.
QAccessibleInterface* KitAccessibleParts::child(int index) const
{
    const int own = KitAccessibleWidget::childCount();
    if (index < own)
        return KitAccessibleWidget::child(index);
    const int part = index - own;
    if (part < 0 || part >= parts_.count())
        return nullptr;
    // Parts are made on demand and in order, so a part's place in children_ equals its index. They
    // are kept after that, and asking again returns the same interface.
    while (int(children_.size()) <= part)
        children_.push_back(QAccessible::registerAccessibleInterface(
            new KitAccessiblePart(widget(), int(children_.size()))));
    return QAccessible::accessibleInterface(children_[size_t(part)]);
}

// Looks only among parts already made, since a part that was not made cannot be passed in.
// Registered parts beyond the current count are passed over.
int KitAccessibleParts::indexOfChild(const QAccessibleInterface* child) const
{
    for (size_t i = 0; i < children_.size() && int(i) < parts_.count(); ++i)
        if (QAccessible::accessibleInterface(children_[i]) == child)
            return KitAccessibleWidget::childCount() + int(i);
    return KitAccessibleWidget::indexOfChild(child);
}

// The first child that contains the point wins, so real children go before painted parts where
// they overlap. A point over none of them gives null.
QAccessibleInterface* KitAccessibleParts::childAt(int x, int y) const
{
    for (int i = 0; i < childCount(); ++i)
        if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y))
            return c;
    return nullptr;
}
