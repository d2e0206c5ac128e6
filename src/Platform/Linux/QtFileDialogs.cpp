/*
 * Asks for a file or for folders with Qt's own dialog and hands the choice to a completion later,
 * since both calls return as soon as the dialog is open. Each dialog has no parent and deletes
 * itself on closing. Cancelling is reported too, as an empty optional, so the caller hears of
 * either outcome.
 */
#include "Platform/Linux/QtFileDialogs.h"

#include "Platform/PanelWindow.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QMimeDatabase>
#include <QSet>

#include <memory>

QStringList QtFileDialogs::nameFilters(const QStringList& types)
{
    QMimeDatabase db;
    QStringList patterns;
    for (const QMimeType& mime : db.allMimeTypes()) {
        for (const QString& type : types) {
            // A type without a slash is a whole family: "image" takes image/png by its name, and
            // also a type whose direct parent is under image/. A full name such as "text/plain"
            // takes itself and whatever inherits from it.
            const bool broad = !type.contains(u'/');
            // One list: begin and end must come from the same object.
            const QStringList parents = broad ? mime.parentMimeTypes() : QStringList{};
            const bool match = broad ? (mime.name().startsWith(type + u'/') ||
                                        std::any_of(parents.cbegin(), parents.cend(),
                                                    [&](const QString& p) { return p.startsWith(type + u'/'); }))
                                     : mime.inherits(type);
            if (match) {
                patterns += mime.globPatterns();
                // One matching type is enough; going on would add the same patterns again.
                break;
            }
        }
    }
    // Different MIME types can share a pattern.
    patterns.removeDuplicates();
    QStringList filters;
    if (!patterns.isEmpty())
        filters << QStringLiteral("Supported files (%1)").arg(patterns.join(u' '));
    // Added in every case, so the list is never empty, even when no type is given or none matches.
    filters << QStringLiteral("All files (*)");
    return filters;
}

void QtFileDialogs::chooseFile(const QString& message, const QStringList& types,
                               std::function<void(std::optional<QString>)> completion)
{
    auto* dialog = new QFileDialog(nullptr, message);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilters(nameFilters(types));
    // The completion sits in a shared holder that the handler empties before calling it, so it
    // runs at most once and may start another dialog itself. An empty completion is skipped.
    auto once = std::make_shared<std::function<void(std::optional<QString>)>>(std::move(completion));
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, once](int result) {
        std::optional<QString> path;
        const QStringList files = dialog->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty())
            path = files.first();
        if (auto c = std::exchange(*once, nullptr))
            c(path);
    });
    dialog->open();
    // Comes after open(), because the dialog has no window handle until its native window exists.
    PanelWindow::shared().keepBeneath(dialog->windowHandle());
}

void QtFileDialogs::chooseFolders(const QString& message, const QString& prompt,
                                  std::function<void(std::optional<QStringList>)> completion)
{
    auto* dialog = new QFileDialog(nullptr, message);
    dialog->setLabelText(QFileDialog::Accept, prompt);
    // The widget dialog is required here: the search for its views below finds nothing to change
    // in a native one.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    // Qt's own dialog allows several folders when its views allow extended selection.
    for (auto* view : dialog->findChildren<QAbstractItemView*>())
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto once = std::make_shared<std::function<void(std::optional<QStringList>)>>(std::move(completion));
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, once](int result) {
        std::optional<QStringList> paths;
        // Cancelling leaves the optional empty, which the caller can tell apart from a list.
        if (result == QDialog::Accepted)
            paths = dialog->selectedFiles();
        if (auto c = std::exchange(*once, nullptr))
            c(paths);
    });
    dialog->open();
    PanelWindow::shared().keepBeneath(dialog->windowHandle());
}
