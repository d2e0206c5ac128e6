#pragma once

#include "Services/UpdateService.h"
#include "Settings/SettingsServices.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

class SettingsGroup;
class QPushButton;
class SettingsRow;

// The brand, the version, the update check with its actions and switch, the privacy statement and Quit.
class AboutSettings final : public QWidget {
    Q_OBJECT

public:
    explicit AboutSettings(SettingsServices services, QWidget* parent = nullptr);

    static QString statusTitle(const UpdateService::State& state, const QString& currentVersion);
    // A release's version as the status line shows it: shortened in the middle past 150 pixels
    // of the title font.
    static QString shownVersion(const QString& version);
    static std::optional<QString> statusSubtitle(const UpdateService::State& state, bool autoCheck,
                                                 const QDateTime& lastCheck, const QString& currentVersion);
    // A check's moment as the About section writes it, in local time: "Mar 4, 2026 at 9:30 AM".
    static QString checkedAt(const QDateTime& when);
    // The program's version and build, "1.0" and "1" when none was compiled in.
    static QString shortVersion();
    static QString buildVersion();
    static QString updatesFooter(const QString& host);
    // The update row's note in a build without an update site.
    static QString noSiteNote();

    SettingsRow* statusRow() const { return status_; }
    // The update actions; none in a build without an update site.
    QPushButton* checkNowButton() const { return checkNow_; }
    QPushButton* skipButton() const { return skip_; }
    QPushButton* downloadButton() const { return download_; }
    QPushButton* quitButton() const { return quit_; }

    void skip();
    void download();

private:
    void refresh();
    // The updates group; makes the status row and its buttons.
    SettingsGroup* updatesGroup();

    SettingsServices services_;
    SettingsRow* status_;
    QPushButton* checkNow_ = nullptr;
    QPushButton* skip_ = nullptr;
    QPushButton* download_ = nullptr;
    QPushButton* quit_;
};
