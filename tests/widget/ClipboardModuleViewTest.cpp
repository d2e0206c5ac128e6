#include "Core/EmptyStateView.h"
#include "Core/Motion.h"
#include "Core/GlyphButton.h"
#include "Core/InlineSearchField.h"
#include "CountingPanelControl.h"
#include "FakePlatform.h"
#include "MemoryDefaults.h"
#include "Modules/Clipboard/ClipboardModuleView.h"
#include "Modules/Clipboard/ClipboardRow.h"
#include "Modules/ModuleChrome.h"
#include "Modules/ModuleHeightKey.h"
#include "Services/PanelControl.h"
#include "Services/SettingsStore.h"
#include "support/FakeClipboardHistory.h"
#include "support/TestImages.h"
#include "support/WidgetRender.h"

#include <QApplication>
#include <QBuffer>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace {

double minutesAgo(double minutes)
{
    return ClipItem::referenceSeconds(QDateTime::currentDateTimeUtc()) - minutes * 60;
}

ClipItem textEntry(const QString& text, double minutes = 1, bool pinned = false,
                   std::optional<QString> app = std::nullopt)
{
    ClipItem e;
    e.id = QUuid::createUuid();
    e.kind = ClipItem::Kind::text;
    e.text = text;
    e.date = minutesAgo(minutes);
    e.pinned = pinned;
    e.appName = std::move(app);
    return e;
}

QList<ClipItem> texts(int n)
{
    QList<ClipItem> out;
    for (int i = 0; i < n; ++i)
        out.append(textEntry(QStringLiteral("entry %1").arg(i), i + 1));
    return out;
}

class ClipboardModuleViewTest : public ::testing::Test {
protected:
    ClipboardModuleViewTest() : settings(defaults)
    {
        clock.setWallNow(QDateTime::currentDateTimeUtc());
        PanelControl::install(&panel);
    }
    ~ClipboardModuleViewTest() override { PanelControl::install(nullptr); }

    ClipboardModuleView& open(const QList<ClipItem>& items, QSize size = {640, 402})
    {
        history = std::make_unique<FakeClipboardHistory>(settings, items);
        view = std::make_unique<ClipboardModuleView>([this] { ++backs; }, *history->service, settings, haptics);
        EffectiveScheme::setOverride(view.get(), ColorScheme::dark);
        view->resize(size);
        view->show();
        return *view;
    }
    void press(Qt::Key key, const QString& text = {})
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(view->searchField()->lineEdit(), &e);
    }
    QString selectedTitle() const
    {
        const auto s = view->model().selection();
        for (ClipboardRow* r : view->rows())
            if (s && r->item().id == *s)
                return r->item().title();
        return QStringLiteral("<none>");
    }

    FakeClock clock;
    Platform::ScopedInstall<Clock> installClock{&clock};
    Motion::ScopedInstant instant;
    MemoryDefaults defaults;
    SettingsStore settings;
    FakeHaptics haptics;
    CountingPanelControl panel;
    std::unique_ptr<FakeClipboardHistory> history;
    std::unique_ptr<ClipboardModuleView> view;
    int backs = 0;
};

// The rightmost column of the band `top` … `bottom` of a row's image, right of its preview, that differs
// from the row's own fill there.
int inkRight(const QImage& image, int top, int bottom)
{
    const int left = 42;
    const QRgb background = image.pixel(left, top);
    int right = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < image.width() - 12; ++x)
            if (image.pixel(x, y) != background)
                right = std::max(right, x);
    return right;
}

} // namespace

TEST_F(ClipboardModuleViewTest, HeightsEmptyStatesAndHeader)
{
    struct Case {
        int entries;
        double height;
    };
    for (const Case c : {Case{0, 246}, {1, 198}, {5, 374}, {6, 402}, {20, 402}}) {
        SCOPED_TRACE(c.entries);
        open(texts(c.entries));
        EXPECT_EQ(ModuleHeightKey::merged(view.get()), c.height);
        EXPECT_EQ(view->rows().size(), c.entries);
        EXPECT_EQ(view->headerActions()->isHidden(), c.entries == 0);
    }

    open({});
    EXPECT_TRUE(view->list()->isHidden());
    EXPECT_EQ(view->emptyState()->symbol(), "list.clipboard");
    EXPECT_EQ(view->emptyState()->message(), "No copied items yet");
    EXPECT_EQ(view->emptyState()->hint(), "Anything you copy shows up here");

    // A query matching nothing: its own empty state without a hint, and the full count in the header.
    open(texts(3));
    view->searchField()->setText(QStringLiteral("zebra"));
    EXPECT_EQ(view->emptyState()->symbol(), "magnifyingglass");
    EXPECT_EQ(view->emptyState()->message(), "Nothing matches");
    EXPECT_EQ(view->emptyState()->hint(), std::nullopt);
    EXPECT_FALSE(view->headerActions()->isHidden());
    EXPECT_EQ(ModuleHeightKey::merged(view.get()), 246);

    // "Clear history" keeps the pins; the header goes only with the last entry.
    open({textEntry("a"), textEntry("b", 2, true)});
    view->clearButton()->click();
    ASSERT_EQ(view->rows().size(), 1);
    EXPECT_EQ(view->rows().first()->item().title(), "b");
    EXPECT_FALSE(view->headerActions()->isHidden());
}

TEST_F(ClipboardModuleViewTest, HistoryTextIsDrawnPlain)
{
    // A copied HTML snippet keeps its markup on screen: wider than the text it would render as.
    auto titleInk = [this](const QString& text) {
        open({textEntry(text)});
        ClipboardRow* row = view->rows().first();
        EXPECT_EQ(row->titleText(), text);
        row->setSelected(false);
        const QImage image = renderWidget(row, ColorScheme::dark, 1);
        return inkRight(image, 8, 20);
    };
    const int markup = titleInk(QStringLiteral("<b>bold</b>"));
    const int plain = titleInk(QStringLiteral("bold"));
    EXPECT_GT(markup, plain + 20);

    open({textEntry("x", 1, false, QStringLiteral("<i>Editor</i>"))});
    EXPECT_TRUE(view->rows().first()->subtitleText().contains("<i>Editor</i>"));
}

TEST_F(ClipboardModuleViewTest, AppearingSelectsTheFirstAndHoverNeverScrolls)
{
    open(texts(20), {640, 402});
    EXPECT_EQ(selectedTitle(), "entry 0");
    EXPECT_EQ(view->scrollOffset(), 0);

    for (int i = 0; i < 10; ++i)
        press(Qt::Key_Down);
    EXPECT_EQ(selectedTitle(), "entry 10");
    const int scrolled = view->scrollOffset();
    EXPECT_GT(scrolled, 0); // the keyboard brings the row to the centre

    // The pointer resting on another row selects it and leaves the list where it is.
    ClipboardRow* other = view->rows().at(12);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(other, &enter);
    EXPECT_EQ(selectedTitle(), "entry 12");
    EXPECT_EQ(view->scrollOffset(), scrolled);
    EXPECT_TRUE(other->isSelected());
    EXPECT_FALSE(other->pinButton()->isHidden());
}

TEST_F(ClipboardModuleViewTest, ReturnWritesBackAndDismisses)
{
    open({textEntry("first"), textEntry("second", 2)});
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(history->pasteboard.contents.string, "second");
    EXPECT_EQ(panel.dismissals, 1);
    EXPECT_EQ(haptics.count, 1);

    settings.setHapticFeedback(false);
    view->rows().first()->setSelected(true);
    QTest::mouseClick(view->rows().first(), Qt::LeftButton, {}, QPoint(200, 20)); // a click uses the row
    EXPECT_EQ(history->pasteboard.contents.string, "first");
    EXPECT_EQ(panel.dismissals, 2);
    EXPECT_EQ(haptics.count, 1);
}

TEST_F(ClipboardModuleViewTest, ListKeysActWhileTheSearchFieldHasFocus)
{
    open({textEntry("apple"), textEntry("apricot", 2), textEntry("banana", 3)});
    press(Qt::Key_A, QStringLiteral("a"));
    press(Qt::Key_P, QStringLiteral("p"));
    EXPECT_EQ(view->searchField()->text(), "ap");
    ASSERT_EQ(view->rows().size(), 2);

    view->searchField()->lineEdit()->setCursorPosition(0);
    press(Qt::Key_Down);
    EXPECT_EQ(selectedTitle(), "apricot");
    press(Qt::Key_Delete); // deletes the entry, not a character of the query
    EXPECT_EQ(view->searchField()->text(), "ap");
    ASSERT_EQ(view->rows().size(), 1);
    EXPECT_EQ(selectedTitle(), "apple");
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_EQ(selectedTitle(), "apple");

    view->searchField()->setText(QString());
    for (const ClipItem& e : history->service->items())
        history->service->deleteItem(e);
    press(Qt::Key_Return); // nothing to use: consumed, nothing written
    press(Qt::Key_Delete);
    EXPECT_EQ(panel.dismissals, 0);
}

TEST_F(ClipboardModuleViewTest, RowParts)
{
    ClipItem image;
    image.id = QUuid::createUuid();
    image.kind = ClipItem::Kind::image;
    image.imageData = pngBytes(40, 20, QColor(40, 180, 220));
    image.imageType = QStringLiteral("public.png");
    image.date = minutesAgo(0);
    ClipItem broken = image;
    broken.id = QUuid::createUuid();
    broken.imageData = QByteArray("not an image");
    ClipItem noFiles;
    noFiles.id = QUuid::createUuid();
    noFiles.kind = ClipItem::Kind::files;
    noFiles.paths = QStringList();
    noFiles.date = minutesAgo(0);
    ClipItem link = textEntry("https://example.org/a");
    link.kind = ClipItem::Kind::link;
    open({image, broken, noFiles, link, textEntry("pinned", 9, true)});

    EXPECT_EQ(view->row(image.id)->previewSymbol(), std::nullopt);
    EXPECT_EQ(view->row(broken.id)->previewSymbol(), "photo");
    EXPECT_EQ(view->row(noFiles.id)->previewSymbol(), "doc");
    EXPECT_EQ(view->row(link.id)->previewSymbol(), "link");
    EXPECT_TRUE(view->row(image.id)->subtitleText().endsWith("now"));

    ClipboardRow* pinned = view->rows().first();
    ASSERT_TRUE(pinned->item().pinned);
    pinned->setSelected(true);
    EXPECT_EQ(pinned->pinButton()->symbol(), "pin.slash");
    EXPECT_EQ(pinned->pinButton()->toolTip(), "Unpin");
    pinned->pinButton()->click();
    EXPECT_FALSE(history->service->items().last().pinned);
    pinned->deleteButton()->click();
    EXPECT_EQ(history->service->items().size(), 4);
}

TEST_F(ClipboardModuleViewTest, Renders)
{
    QTemporaryDir files;
    QFile(files.filePath("Quarterly report.pdf")).open(QIODevice::WriteOnly);
    QFile(files.filePath("notes.txt")).open(QIODevice::WriteOnly);

    ClipItem image;
    image.id = QUuid::createUuid();
    image.kind = ClipItem::Kind::image;
    QImage picture(120, 80, QImage::Format_ARGB32);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            picture.setPixelColor(x, y, QColor::fromHsvF(x / 120.0f, 0.55f, 0.95f - y / 200.0f));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    image.imageData = bytes;
    image.imageType = QStringLiteral("public.png");
    image.date = minutesAgo(3);
    image.appName = QStringLiteral("Image Viewer");
    ClipItem docs;
    docs.id = QUuid::createUuid();
    docs.kind = ClipItem::Kind::files;
    docs.paths = QStringList{files.filePath("Quarterly report.pdf"), files.filePath("notes.txt")};
    docs.date = minutesAgo(12);
    docs.appName = QStringLiteral("Files");
    ClipItem link = textEntry("https://quillbay.invalid/docs/getting-started", 0.2, false, QStringLiteral("Browser"));
    link.kind = ClipItem::Kind::link;
    const QList<ClipItem> items{
        link,
        textEntry("<b>Release notes</b> for the next version, drafted in the editor", 7, false, QStringLiteral("Editor")),
        image,
        docs,
        textEntry("ssh deploy@build-04 -p 2222", 90, true, QStringLiteral("Terminal")),
    };

    for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        const QString s = scheme == ColorScheme::dark ? "dark" : "light";
        open({}, {588, 246});
        saveArtifact("frame", "clipboard-empty-" + s, renderWidget(view.get(), scheme));

        open(items, {588, 374});
        saveArtifact("frame", "clipboard-selected-" + s, renderWidget(view.get(), scheme));

        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(view->rows().at(3), &enter);
        saveArtifact("frame", "clipboard-hovered-" + s, renderWidget(view.get(), scheme));

        view->searchField()->setText(QStringLiteral("re"));
        saveArtifact("frame", "clipboard-searching-" + s, renderWidget(view.get(), scheme));
        view->searchField()->setText(QStringLiteral("zebra"));
        saveArtifact("frame", "clipboard-nomatch-" + s, renderWidget(view.get(), scheme));
    }
    EXPECT_EQ(view->rows().size(), 0);
}
