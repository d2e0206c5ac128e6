/*
 * Drives NotchDropDelegate through the steps of a file drag and checks which tools it offers,
 * which one gets the files and what ends up in the fixture's log. The targets and the hovered zone
 * live in viewModel between the calls, so dropEntered has to come before performDrop, and
 * dropUpdated between them sets the hover. Time comes from the fixture's clock, and drainEvents
 * lets queued work run before the log is read. The last test needs no drag: it checks the zone
 * geometry and colours of DropRouterView by themselves.
 */
#include "NotchRootFixture.h"

#include "Core/Theme.h"
#include "Notch/DropRouterView.h"
#include "Notch/NotchDropDelegate.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

namespace {

using Info = NotchDropDelegate::DropInfo;
const QSet<VarekModule> kAll{VarekModule::clipboard, VarekModule::color,     VarekModule::assets,
                             VarekModule::projects,  VarekModule::imageInfo, VarekModule::audioInfo};

// Files of each kind in a private folder.
struct Files {
    // The files are created empty, so the kinds expected below must follow from the name, or from
    // the path being a directory. QTemporaryDir removes them when the struct goes.
    Files()
    {
        QDir(dir.path()).mkdir(QStringLiteral("folder"));
        for (const char* name : {"a.png", "b.mp3", "c.txt", "d.jpg"}) {
            QFile f(dir.filePath(QLatin1String(name)));
            (void)f.open(QIODevice::WriteOnly);
        }
    }
    QUrl url(const char* name) const { return QUrl::fromLocalFile(dir.filePath(QLatin1String(name))); }
    QTemporaryDir dir;
};

class DropFixture : public NotchRootFixture {
protected:
    // Built on members of the base class, which are constructed before it. The panel and hooks are
    // passed as pointers, so they must outlive the delegate; being base members, they do.
    NotchDropDelegate delegate{viewModel, settings, modules, &panel, &hooks};
    Files files;
};

} // namespace

TEST(NotchDropDelegate, DestinationsByKindAndSwitch)
{
    const Files f;
    const QSet<VarekModule> noAssets = kAll - QSet<VarekModule>{VarekModule::assets};
    struct Case {
        const char* name;
        QList<QUrl> urls;
        QSet<VarekModule> enabled;
        // An ordered list, compared element by element. The audio file comes first in "image and
        // audio", yet imageInfo is expected before audioInfo, so the order does not follow the
        // drop.
        VarekModuleList expected;
    };
    // A folder among the files rules out the inspectors: a.png with a folder gives assets and
    // projects but no imageInfo, and only assets once projects is switched off.
    const Case cases[] = {
        {"folder and image", {f.url("a.png"), f.url("folder")}, kAll, {VarekModule::assets, VarekModule::projects}},
        {"image and audio", {f.url("b.mp3"), f.url("a.png")}, kAll,
         {VarekModule::assets, VarekModule::imageInfo, VarekModule::audioInfo}},
        {"plain text", {f.url("c.txt")}, kAll, {VarekModule::assets}},
        {"plain text without assets", {f.url("c.txt")}, noAssets, {}},
        {"folder without projects", {f.url("folder"), f.url("a.png")},
         kAll - QSet<VarekModule>{VarekModule::projects}, {VarekModule::assets}},
        {"image, only the inspector on", {f.url("d.jpg")}, {VarekModule::imageInfo}, {VarekModule::imageInfo}},
        {"all four off", {f.url("a.png"), f.url("b.mp3"), f.url("folder")}, {VarekModule::clipboard, VarekModule::color},
         {}},
        {"nothing", {}, kAll, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NotchDropDelegate::destinations(c.urls, c.enabled), c.expected);
    }
}

TEST(NotchDropDelegate, OnlyLocalFileUrlsAreFileItems)
{
    QMimeData data;
    data.setUrls({QUrl(QStringLiteral("https://example.invalid/a.png")), QUrl::fromLocalFile(QStringLiteral("/tmp/x.png")),
                  QUrl(QStringLiteral("sftp://host/b.png"))});
    // Both remote URLs name a .png too, so it is the scheme that drops them, not the extension.
    EXPECT_EQ(Info::from(&data, {}).fileUrls, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/x.png"))});
    QMimeData text;
    text.setText(QStringLiteral("/tmp/x.png"));
    // A path carried as plain text is not a URL list, so it gives no file items.
    EXPECT_TRUE(Info::from(&text, {}).fileUrls.isEmpty());
}

TEST_F(DropFixture, Validation)
{
    const Info image{{files.url("a.png")}, {}};
    struct Case {
        const char* name;
        // Kept as a function so that it runs inside the loop, after the reset, and not while the
        // table is being built.
        std::function<void()> setUp;
        Info info;
        bool accepted;
    };
    // An open notch refuses the file, whether on the selector or on a tool, but one that is
    // already routing goes on accepting it.
    const Case cases[] = {
        {"closed, a file", [] {}, image, true},
        {"no file items", [] {}, Info{}, false},
        {"no destinations", [&] { settings.setEnabledModules({VarekModule::clipboard}); }, image, false},
        {"open on the selector", [&] { viewModel.expand(std::nullopt, false); }, image, false},
        {"open on a tool", [&] { viewModel.expand(VarekModule::assets, false); }, image, false},
        {"already routing", [&] { viewModel.beginRouting({VarekModule::assets}); }, image, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one view model and one settings object. Without these two resets the
        // narrowed module set of the third case and the open state of the next two would leak into
        // what follows.
        viewModel.collapse();
        settings.setEnabledModules(kAll);
        c.setUp();
        EXPECT_EQ(delegate.validateDrop(c.info), c.accepted);
    }
}

TEST_F(DropFixture, DropTargetIsTheHoveredZoneElseTheFirst)
{
    const Info drop{{files.url("a.png"), files.url("d.jpg")}, {}};
    delegate.dropEntered(drop);
    ASSERT_EQ(viewModel.dropTargets(), (VarekModuleList{VarekModule::assets, VarekModule::imageInfo}));
    // The hover is worked out from these frames, so they must be set before dropUpdated. The zones
    // span x 14 to 166 and 176 to 328, and x = 200 falls in the second.
    viewModel.setDropZoneFrames({{VarekModule::assets, QRectF(14, 38, 152, 76)},
                                 {VarekModule::imageInfo, QRectF(176, 38, 152, 76)}});
    delegate.dropUpdated(Info{drop.fileUrls, QPointF(200, 60)});
    EXPECT_EQ(viewModel.hoveredDropZone(), VarekModule::imageInfo);
    // This drop carries no position of its own, so the target comes from the hover that
    // dropUpdated left in the view model.
    EXPECT_TRUE(delegate.performDrop(drop));
    // Routing is over but the notch stays expanded, now to show the chosen tool.
    EXPECT_TRUE(viewModel.dropTargets().isEmpty());
    EXPECT_EQ(viewModel.phase(), NotchViewModel::Phase::expanded);
    drainEvents();
    // Two images were dropped and the inspector gets just the first. Assets, further down, takes
    // both and logs the count.
    EXPECT_EQ(log, (QStringList{QStringLiteral("imageInfo a.png"), QStringLiteral("present imageInfo focus=1 hover=0")}));

    // In the gap between zones: the first one.
    log.clear();
    // The first drop left the notch expanded, so it is closed before a second drag enters.
    viewModel.collapse();
    delegate.dropEntered(drop);
    viewModel.setDropZoneFrames({{VarekModule::assets, QRectF(14, 38, 152, 76)},
                                 {VarekModule::imageInfo, QRectF(176, 38, 152, 76)}});
    // x = 171 lies in the 10-point gap between 166 and 176, so no zone is hovered.
    delegate.dropUpdated(Info{drop.fileUrls, QPointF(171, 60)});
    EXPECT_EQ(viewModel.hoveredDropZone(), std::nullopt);
    EXPECT_TRUE(delegate.performDrop(drop));
    drainEvents();
    EXPECT_EQ(log, (QStringList{QStringLiteral("assets 2"), QStringLiteral("present assets focus=1 hover=0")}));

    // Nothing offered: refused, nothing happens.
    log.clear();
    viewModel.collapse();
    // No dropEntered followed the collapse, so there are no targets to choose from, although the
    // files themselves are still good.
    EXPECT_FALSE(delegate.performDrop(drop));
    // Drained even though nothing is expected, so that a delivery queued by mistake would show up
    // in the log.
    drainEvents();
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(DropFixture, DeliveryOrderPerTool)
{
    const QList<QUrl> urls{files.url("a.png"), files.url("b.mp3"), files.url("folder")};
    struct Case {
        VarekModule target;
        QStringList expected;
    };
    // The log fixes the order of the two steps: assets, projects and imageInfo get their files
    // before the tool is presented, audioInfo after. Clipboard and color take no files and are not
    // presented either.
    const Case cases[] = {
        {VarekModule::assets, {QStringLiteral("assets 3"), QStringLiteral("present assets focus=1 hover=0")}},
        {VarekModule::projects, {QStringLiteral("projects 3"), QStringLiteral("present projects focus=1 hover=0")}},
        {VarekModule::imageInfo, {QStringLiteral("imageInfo a.png"), QStringLiteral("present imageInfo focus=1 hover=0")}},
        {VarekModule::audioInfo, {QStringLiteral("present audioInfo focus=1 hover=0"), QStringLiteral("audioInfo a.png")}},
        {VarekModule::clipboard, {}},
        {VarekModule::color, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.rawValue().toStdString());
        log.clear();
        delegate.deliver(urls, c.target);
        drainEvents();
        EXPECT_EQ(log, c.expected);
    }
    // Tools whose service has not joined yet are still shown.
    log.clear();
    // Built without the hooks argument, so there is nothing to hand the files to and just the
    // presentation is logged.
    NotchDropDelegate bare(viewModel, settings, modules, &panel);
    bare.deliver(urls, VarekModule::projects);
    EXPECT_EQ(log, QStringList{QStringLiteral("present projects focus=1 hover=0")});
}

TEST_F(DropFixture, LeavingEndsTheRoutingAfterTheGrace)
{
    const Info drop{{files.url("c.txt")}, {}};
    delegate.dropEntered(drop);
    ASSERT_EQ(viewModel.phase(), NotchViewModel::Phase::expanded);
    delegate.dropExited();
    clock.advance(0.1);
    delegate.dropUpdated(drop); // back in time
    // This is 0.3 s after the first exit, yet the targets remain: the update at 0.1 s called off
    // the pending end.
    clock.advance(0.2);
    EXPECT_FALSE(viewModel.dropTargets().isEmpty());
    delegate.dropExited();
    // No update follows this exit, so 0.2 s is enough for the routing to end and the notch to
    // close.
    clock.advance(0.2);
    EXPECT_TRUE(viewModel.dropTargets().isEmpty());
    EXPECT_EQ(viewModel.phase(), NotchViewModel::Phase::idle);
}

TEST(DropRouterView, ZonesAndTheirLook)
{
    // Three zones of 152, two gaps of 10 and a margin of 14 on both sides make 504; the height is
    // 76 plus the same margins, 104.
    EXPECT_EQ(DropRouterView::routerSize(3), QSizeF(152 * 3 + 20 + 28, 104));
    DropRouterView view;
    view.resize(DropRouterView::routerSize(2).toSize());
    view.setTargets({VarekModule::assets, VarekModule::projects});
    const auto frames = view.zoneFrames();
    EXPECT_EQ(frames.value(VarekModule::assets), QRectF(14, 14, 152, 76));
    // The second zone starts after the margin, one zone and one gap: 14 + 152 + 10 = 176.
    EXPECT_EQ(frames.value(VarekModule::projects), QRectF(176, 14, 152, 76));

    // The second argument is the hover progress, 0 at rest and 1 when fully hovered. The 0.005
    // tolerance leaves room for one 8-bit alpha step, 1/255 or about 0.0039.
    const auto resting = DropRouterView::zoneLook(ColorScheme::dark, 0);
    EXPECT_TRUE(resting.dashed);
    EXPECT_DOUBLE_EQ(resting.borderWidth, 1);
    EXPECT_NEAR(resting.border.alphaF(), 0.11, 0.005);
    // rgb() reports full alpha whatever the colour has, so hue and opacity are checked apart.
    EXPECT_EQ(resting.border.rgb(), QColor(Qt::white).rgb());
    EXPECT_NEAR(resting.symbol.alphaF(), 0.6, 0.005);
    EXPECT_NEAR(resting.title.alphaF(), 0.6, 0.005);
    EXPECT_NEAR(resting.hint.alphaF(), 0.5, 0.005);
    EXPECT_NEAR(resting.fill.alphaF(), 0.065 * 0.6, 0.003);
    EXPECT_DOUBLE_EQ(resting.scale, 1);

    const auto hovered = DropRouterView::zoneLook(ColorScheme::dark, 1);
    EXPECT_FALSE(hovered.dashed);
    EXPECT_DOUBLE_EQ(hovered.borderWidth, 1.5);
    EXPECT_EQ(hovered.border.rgb(), Theme::accentVivid.rgb());
    EXPECT_NEAR(hovered.border.alphaF(), 0.7, 0.005);
    EXPECT_EQ(hovered.symbol.rgb(), Theme::accentVivid.rgb());
    EXPECT_NEAR(hovered.title.alphaF(), 0.95, 0.005);
    EXPECT_NEAR(hovered.fill.alphaF(), 0.10, 0.005);
    EXPECT_DOUBLE_EQ(hovered.scale, 1.03);

    const auto light = DropRouterView::zoneLook(ColorScheme::light, 0);
    EXPECT_EQ(light.border.rgb(), QColor(Qt::black).rgb());
    EXPECT_NEAR(light.border.alphaF(), 0.085, 0.005);
    EXPECT_NEAR(light.hint.alphaF(), 0.58, 0.005);
}
