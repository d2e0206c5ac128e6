#pragma once

#include "Services/KeyCombo.h"
#include "Services/ShortcutAction.h"

#include <QWidget>

#include <optional>

class KeyField;
class SchemeLabel;
class ShortcutService;
class SymbolButton;

// The click-to-record field of one action: shows its combination, records a new one from the keyboard,
// refuses one another action uses ("Used by …"), and removes it. While it records, every key press in
// the program comes to it alone and the global hot keys are let go, so a combination in use reaches the
// recorder rather than its action. Hiding the field or closing the window ends the recording.
class ShortcutRecorder final : public QWidget {
    Q_OBJECT

public:
    // What one key press does while recording.
    struct Outcome {
        enum class Kind { ignore, cancel, clear, conflict, accept };
        Kind kind = Kind::ignore;
        std::optional<KeyCombo> combo;           // accept, conflict
        std::optional<ShortcutAction> conflict;  // conflict
    };
    // `qtKey` and `modifiers` as the key event carries them; `keyCode` the stored key code of the
    // physical key, or none when the key has no place in the table.
    static Outcome classify(int qtKey, Qt::KeyboardModifiers modifiers, std::optional<quint32> keyCode,
                            ShortcutAction action, const ShortcutService& shortcuts);

    ShortcutRecorder(ShortcutAction action, ShortcutService& shortcuts, QWidget* parent = nullptr);
    ~ShortcutRecorder() override;

    ShortcutAction action() const { return action_; }
    bool isRecording() const { return recording_; }
    std::optional<ShortcutAction> conflict() const { return conflict_; }
    // "Press keys…" while recording, else the combination or "Not set".
    QString label() const;

    KeyField* field() const { return field_; }
    SymbolButton* removeButton() const { return remove_; }
    SchemeLabel* conflictNote() const { return note_; }

    // How many fields record at this moment (the hot keys stay let go while any does).
    static int recordingCount();

    void begin();
    void stop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void handleKey(const QKeyEvent& event);
    void refresh();

    ShortcutAction action_;
    ShortcutService& shortcuts_;
    bool recording_ = false;
    std::optional<ShortcutAction> conflict_;
    SchemeLabel* note_;
    KeyField* field_;
    SymbolButton* remove_;
};
