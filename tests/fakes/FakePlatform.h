#pragma once

#include "Platform/Application.h"
#include "Platform/Feedback.h"
#include "Platform/FileDialogs.h"
#include "Platform/LoginItem.h"

#include <QStringList>

// Policy changes, activation, deactivation and termination also go into one list of calls, so a
// test can check their order across methods. terminate() only sets a flag and records the call;
// the process goes on.
class FakeApplication final : public Application {
public:
    Policy activationPolicy() const override { return policy; }
    void setActivationPolicy(Policy p) override
    {
        policy = p;
        calls.append(p == Policy::Regular ? QStringLiteral("regular") : QStringLiteral("accessory"));
    }
    void activate() override { ++activations; calls.append(QStringLiteral("activate")); }
    void deactivate() override { ++deactivations; calls.append(QStringLiteral("deactivate")); }
    void terminate() override
    {
        ++terminations;
        terminating = true;
        calls.append(QStringLiteral("terminate"));
    }
    bool isTerminating() const override { return terminating; }

    Policy policy = Policy::Accessory;
    int activations = 0;
    int deactivations = 0;
    int terminations = 0;
    bool terminating = false;
    QStringList calls;
};

// A non-empty failWith makes both requests fail with that text. The attempt is still counted, but
// the status stays as it was.
class FakeLoginItem final : public LoginItem {
public:
    Status status() const override { return current; }
    bool registerItem(QString* error) override
    {
        ++registers;
        if (!failWith.isEmpty()) {
            *error = failWith;
            return false;
        }
        current = Status::Enabled;
        return true;
    }
    bool unregisterItem(QString* error) override
    {
        ++unregisters;
        if (!failWith.isEmpty()) {
            *error = failWith;
            return false;
        }
        current = Status::NotRegistered;
        return true;
    }

    Status current = Status::NotRegistered;
    QString failWith;
    int registers = 0;
    int unregisters = 0;
};

// Dialogs whose answers the test gives later with answerFile() / answerFolders().
class FakeFileDialogs final : public FileDialogs {
public:
    void chooseFile(const QString& message, const QStringList& types,
                    std::function<void(std::optional<QString>)> completion) override
    {
        lastMessage = message;
        lastTypes = types;
        // One completion is held for files and one for folders, so a second request of the same
        // kind replaces an unanswered first.
        fileCompletion = std::move(completion);
        ++opened;
    }
    void chooseFolders(const QString& message, const QString& prompt,
                       std::function<void(std::optional<QStringList>)> completion) override
    {
        lastMessage = message;
        lastPrompt = prompt;
        folderCompletion = std::move(completion);
        ++opened;
    }
    void answerFile(std::optional<QString> path)
    {
        // The completion is moved out and the field cleared before the call, so a callback that
        // opens another dialog keeps its new completion. Clearing it afterwards would lose that
        // one. A second answer without a new request does nothing.
        auto c = std::move(fileCompletion);
        fileCompletion = nullptr;
        if (c)
            c(std::move(path));
    }
    void answerFolders(std::optional<QStringList> paths)
    {
        auto c = std::move(folderCompletion);
        folderCompletion = nullptr;
        if (c)
            c(std::move(paths));
    }

    QString lastMessage;
    QString lastPrompt;
    QStringList lastTypes;
    int opened = 0;
    std::function<void(std::optional<QString>)> fileCompletion;
    std::function<void(std::optional<QStringList>)> folderCompletion;
};

class FakeHaptics final : public Haptics {
public:
    void perform() override { ++count; }
    int count = 0;
};

class FakeBeep final : public Beep {
public:
    void beep() override { ++count; }
    int count = 0;
};
