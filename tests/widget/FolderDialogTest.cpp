/*
 * Runs the folder chooser against Qt's own dialog without a user. The test asks for folders, finds
 * the dialog among the top-level windows, operates it, and waits for the callback to store the
 * answer. The same chooser is then asked again and cancelled.
 */
#include "Platform/Linux/QtFileDialogs.h"
#include "support/TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Hidden dialogs are skipped, since one that was closed may not have been deleted yet. Returns
// null when none is showing.
QFileDialog* openDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

} // namespace

// Qt's own dialog has no several-folders mode: ours switches its views to extended selection, so
// "Add Project" takes every folder chosen, and a cancel says so apart from an empty choice.
TEST(FolderDialog, SeveralFoldersAreChosenAndCancelIsNotAnEmptyChoice)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Alpha"));
    QDir(dir.path()).mkdir(QStringLiteral("Beta"));
    QtFileDialogs dialogs;
    // The outer optional tells whether the callback ran at all, the inner one whether folders were
    // chosen; a cancel is an outer value holding an empty inner one.
    std::optional<std::optional<QStringList>> answer;
    dialogs.chooseFolders(QStringLiteral("Choose the folders you want one click away."), QStringLiteral("Add Project"),
                          [&](std::optional<QStringList> paths) { answer = std::move(paths); });
    QFileDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Choose the folders you want one click away."));
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("Add Project"));
    const auto views = dialog->findChildren<QAbstractItemView*>();
    ASSERT_FALSE(views.isEmpty());
    for (QAbstractItemView* view : views)
        EXPECT_EQ(view->selectionMode(), QAbstractItemView::ExtendedSelection);

    dialog->setDirectory(dir.path());
    // Qt's dialog reads several quoted names in its name field as several selections.
    dialog->selectFile(QStringLiteral("\"Alpha\" \"Beta\""));
    // accept is protected in QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(dialog, "accept");
    drainEvents();
    ASSERT_TRUE(answer.has_value());
    ASSERT_TRUE(answer->has_value());
    QStringList chosen = **answer;
    // The order of the selection is not part of the check.
    chosen.sort();
    EXPECT_EQ(chosen, (QStringList{dir.filePath(QStringLiteral("Alpha")), dir.filePath(QStringLiteral("Beta"))}));

    // Cleared so that the first answer cannot pass for the second.
    answer.reset();
    dialogs.chooseFolders(QStringLiteral("m"), QStringLiteral("Add Project"),
                          [&](std::optional<QStringList> paths) { answer = std::move(paths); });
    // Looked up again, because the pointer from the first round may no longer be valid.
    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
    drainEvents();
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->has_value());
}
