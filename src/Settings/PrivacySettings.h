#pragma once

#include "Settings/SettingsServices.h"

#include <QStringList>
#include <QWidget>

class QPlainTextEdit;
class SettingsGroup;

// The clipboard history's settings: recording, length, concealed copies, clearing, and the applications
// whose copies are never recorded.
class PrivacySettings final : public QWidget {
    Q_OBJECT

public:
    static const QList<qint64>& limits();

    explicit PrivacySettings(SettingsServices services, QWidget* parent = nullptr);

    // The editor's lines as identifiers: any line end (LF, CR, CRLF, U+2028, U+2029) splits, spaces and
    // tabs around a line go, empty lines go; inner spaces stay.
    static QStringList parseExcludedApps(const QString& text);
    static QString joinExcludedApps(const QStringList& apps);
    // "~/…" for a folder inside the home folder.
    static QString displayPath(const QString& path, const QString& home);
    static QString historyFooter(const QString& supportFolder, const QString& home);

    QPlainTextEdit* editor() const { return editor_; }
    SettingsGroup* clipboardGroup() const { return clipboardGroup_; }

    // "Clear…": asks first, then empties the history, pinned entries included.
    void confirmClear();

private:
    void editorChanged();
    void excludedAppsChanged();

    SettingsServices services_;
    SettingsGroup* clipboardGroup_;
    QPlainTextEdit* editor_;
    bool rewriting_ = false;
};
