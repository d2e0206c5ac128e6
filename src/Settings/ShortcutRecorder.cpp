/*
 * Turns key presses into the stored combination of one action. begin() filters the whole
 * application's events and suspends the hot keys; each fresh press then goes through handleKey()
 * to classify(), and the outcome is written to the ShortcutService or kept as a conflict. stop()
 * undoes what begin() did and must balance it, because all recorders share one count. Changes in
 * the service come back through its signals to refresh(), which redraws the field from the current
 * state.
 */
#include "Settings/ShortcutRecorder.h"

#include "Core/KitAccessibility.h"
#include "Core/KeyField.h"
#include "Core/Palette.h"
#include "Core/SchemeLabel.h"
#include "Core/SymbolButton.h"
#include "Core/Theme.h"
#include "Platform/HotKeys.h"
#include "Services/ShortcutService.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>

namespace {

// Hot keys are suspended when this goes from 0 to 1 and resumed when it returns to 0. With two
// fields recording, ending one leaves them suspended.
int g_recording = 0;

// Keys that cannot complete a combination alone. Holding Shift on the way to another key sends its
// own press first, which must not end the recording.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Mode_switch:
    case Qt::Key_unknown:
        return true;
    default:
        return false;
    }
}

} // namespace

ShortcutRecorder::Outcome ShortcutRecorder::classify(int qtKey, Qt::KeyboardModifiers modifiers,
                                                     std::optional<quint32> keyCode, ShortcutAction action,
                                                     const ShortcutService& shortcuts)
{
    using Kind = Outcome::Kind;
    if (isModifierKey(qtKey))
        return {Kind::ignore, std::nullopt, std::nullopt};
    if (qtKey == Qt::Key_Escape)
        return {Kind::cancel, std::nullopt, std::nullopt};
    // Escape, Backspace and Delete are tested without regard to modifiers, so Ctrl+Delete clears
    // as well, and none of the three can be recorded.
    if (qtKey == Qt::Key_Backspace || qtKey == Qt::Key_Delete)
        return {Kind::clear, std::nullopt, std::nullopt};
    // No stored code for the physical key means nothing to save; the press is ignored and
    // recording goes on.
    if (!keyCode)
        return {Kind::ignore, std::nullopt, std::nullopt};
    const std::optional<KeyCombo> combo = KeyCombo::fromEvent(*keyCode, modifiers);
    if (!combo)
        return {Kind::ignore, std::nullopt, std::nullopt};
    if (const std::optional<ShortcutAction> other = shortcuts.conflict(*combo, action))
        return {Kind::conflict, combo, other};
    return {Kind::accept, combo, std::nullopt};
}

ShortcutRecorder::ShortcutRecorder(ShortcutAction action, ShortcutService& shortcuts, QWidget* parent)
    : QWidget(parent), action_(action), shortcuts_(shortcuts)
{
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    note_ = new SchemeLabel(QString(), Theme::Font::system(10.5, QFont::Normal), Palette::Semantic::orange, this);
    line->addWidget(note_);
    field_ = new KeyField(this);
    field_->setAccessibleName(action.title());
    line->addWidget(field_);
    remove_ = new SymbolButton(QStringLiteral("xmark.circle.fill"), 12, QFont::Normal,
                               Palette::semantic(Palette::Semantic::tertiary), this);
    remove_->setToolTip(QStringLiteral("Remove shortcut"));
    remove_->setAccessibleName(QStringLiteral("Remove shortcut"));
    // Reached with Tab and pressed with Space, with room round the glyph for the focus ring.
    remove_->setFocusPolicy(Qt::StrongFocus);
    remove_->setFixedSize(remove_->sizeHint() + QSize(4, 4));
    line->addWidget(remove_);
    // A second click on the field ends the recording and leaves the stored combination as it was.
    connect(field_, &QAbstractButton::clicked, this, [this] { recording_ ? stop() : begin(); });
    connect(remove_, &QAbstractButton::clicked, this, [this] { shortcuts_.set(std::nullopt, action_); });
    connect(&shortcuts_, &ShortcutService::combosChanged, this, &ShortcutRecorder::refresh);
    connect(&shortcuts_, &ShortcutService::keyNamesChanged, this, &ShortcutRecorder::refresh);
    refresh();
}

ShortcutRecorder::~ShortcutRecorder()
{
    // Without this the shared count would stay raised and the hot keys suspended. The child
    // widgets that refresh() touches still exist here, since QWidget deletes them after this body.
    stop();
}

int ShortcutRecorder::recordingCount()
{
    return g_recording;
}

QString ShortcutRecorder::label() const
{
    if (recording_)
        return QStringLiteral("Press keys…");
    if (const auto c = shortcuts_.combo(action_))
        return c->display();
    return QStringLiteral("Not set");
}

void ShortcutRecorder::begin()
{
    // A new attempt drops the note left by the last one.
    conflict_.reset();
    // Calling begin() again while recording must not count this field twice.
    if (!recording_) {
        recording_ = true;
        qApp->installEventFilter(this);
        if (g_recording++ == 0)
            shortcuts_.setHotKeysSuspended(true);
    }
    field_->setFocus(Qt::OtherFocusReason);
    refresh();
}

void ShortcutRecorder::stop()
{
    // stop() may run several times, from a key, from hiding and from the destructor; the flag
    // keeps the count from being lowered more than once.
    if (recording_) {
        recording_ = false;
        qApp->removeEventFilter(this);
        if (--g_recording == 0)
            shortcuts_.setHotKeysSuspended(false);
    }
    refresh();
}

void ShortcutRecorder::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Qt also sends this when a parent is hidden, so switching the settings page ends the
    // recording too.
    stop();
}

bool ShortcutRecorder::eventFilter(QObject* watched, QEvent* event)
{
    if (!recording_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claimed, so no menu or window shortcut fires; the press itself follows and is handled once.
        event->accept();
        return true;
    case QEvent::KeyPress: {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // Repeats of a held key are swallowed but not classified, so one long press counts once.
        if (!key.isAutoRepeat())
            handleKey(key);
        return true;
    }
    case QEvent::KeyRelease:
        return true;
    default:
        // Everything else passes, mouse clicks included, so the field can still be clicked to
        // stop.
        return QWidget::eventFilter(watched, event);
    }
}

void ShortcutRecorder::handleKey(const QKeyEvent& event)
{
    // The scan code names the physical key, whatever character the layout puts on it.
    const std::optional<quint32> keyCode = HotKeys::shared().keyCodeForScanCode(event.nativeScanCode());
    const Outcome outcome = classify(event.key(), event.modifiers(), keyCode, action_, shortcuts_);
    switch (outcome.kind) {
    case Outcome::Kind::ignore:
        return;
    case Outcome::Kind::cancel:
        stop();
        return;
    case Outcome::Kind::clear:
        shortcuts_.set(std::nullopt, action_);
        stop();
        return;
    case Outcome::Kind::conflict:
        // Set before stop(), whose refresh() shows the note. The refused combination is not
        // stored, so the action keeps its earlier one.
        conflict_ = outcome.conflict;
        stop();
        return;
    case Outcome::Kind::accept:
        // A combination another program holds is kept and shown; the hot-key backend logs the refusal.
        shortcuts_.set(outcome.combo, action_);
        // The combination was stored while the hot keys were still suspended; they can resume only
        // from here.
        stop();
        return;
    }
}

void ShortcutRecorder::refresh()
{
    field_->setText(label());
    KitAccessibility::notifyValue(field_);
    field_->setRecording(recording_);
    // The new text may need a different width, so the layout is told to ask for the size again.
    field_->updateGeometry();
    // The conflict is kept until the next begin(), but its note shows only while the field is
    // idle.
    const bool showNote = conflict_ && !recording_;
    note_->setText(showNote ? QStringLiteral("Used by ") + conflict_->title() : QString());
    note_->setVisible(showNote);
    remove_->setVisible(!recording_ && shortcuts_.combo(action_).has_value());
}
