// A focused window that logs what reaches it: "focus" once it has the keyboard, then
// "key <Qt key in hex>" for every key press. Lines are flushed at once for the test reading them.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <cstdio>

namespace {

class KeyLogWindow final : public QWidget {
public:
    KeyLogWindow()
    {
        setWindowTitle(QStringLiteral("qb-keylogwindow"));
        setFocusPolicy(Qt::StrongFocus);
        resize(320, 200);
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QWidget::focusInEvent(event);
        std::printf("focus\n");
        std::fflush(stdout);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        std::printf("key %x\n", static_cast<unsigned>(event->key()));
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    KeyLogWindow window;
    window.show();
    window.activateWindow();
    window.setFocus();
    return QApplication::exec();
}
