#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>

class DropOutline;
class DropWell;
class QWidget;

// A tool view's own landing zone for dragged files: any drag that carries URLs is taken, the view's well
// (and outline, when it has one) show it as targeted while it is over the view, and the drop goes to
// `receive`, which says whether it took the files.
class FileDropTarget final : public QObject {
public:
    using Receive = std::function<bool(const QList<QUrl>& urls)>;

    FileDropTarget(QWidget* view, Receive receive);

    void setWell(DropWell* well) { well_ = well; }
    void setOutline(DropOutline* outline) { outline_ = outline; }
    bool isTargeted() const { return targeted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setTargeted(bool targeted);

    Receive receive_;
    DropWell* well_ = nullptr;
    DropOutline* outline_ = nullptr;
    bool targeted_ = false;
};
