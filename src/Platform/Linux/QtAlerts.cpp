/*
 * Shows an alert as a message box, blocks in a nested event loop until it is answered, and returns
 * the position of the clicked button in the alert's own list.
 */
#include "Platform/Linux/QtAlerts.h"

#include "Platform/PanelWindow.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace {

constexpr int kMinimumWidth = 400;

} // namespace

int QtAlerts::run(const Alert& alert)
{
    QMessageBox box(alert.style == Style::warning ? QMessageBox::Warning : QMessageBox::Information,
                    QString(), alert.message, QMessageBox::NoButton, QApplication::activeWindow());
    box.setAttribute(Qt::WA_WindowPropagation); // the palette of the window it is asked from
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(alert.informativeText);
    box.setWindowModality(Qt::ApplicationModal);
    // Left to itself the box wraps a one-line explanation into three short lines.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(kMinimumWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                      1, grid->columnCount());
    // The box arranges its buttons by role, so the caller's order is kept here for the result.
    // With "Delete" and "Cancel", Enter gives 0 and Escape gives 1.
    QList<QAbstractButton*> buttons;
    for (qsizetype i = 0; i < alert.buttons.size(); ++i) {
        const QString& title = alert.buttons[i];
        const bool cancel = title == QLatin1String("Cancel");
        QPushButton* b = box.addButton(title, cancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
        if (i == 0)
            box.setDefaultButton(b);
        if (cancel)
            box.setEscapeButton(b);
        buttons.append(b);
    }
    // Forces the native window into being; before that windowHandle() is null, and exec() would
    // not return until too late.
    box.winId();
    PanelWindow::shared().keepBeneath(box.windowHandle());
    box.exec();
    // The result is -1 when the clicked button is not one of the alert's.
    return int(buttons.indexOf(box.clickedButton()));
}
