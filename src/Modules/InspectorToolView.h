#pragma once

#include "Modules/RecentFilesStrip.h"
#include "Services/VarekModule.h"

#include <QUrl>
#include <QWidget>

#include <functional>

class FileDropTarget;
class DropWell;
class GlyphButton;
class ModuleChrome;
class SettingsStore;

// What the Image info and Audio info tools share: the tool frame with "choose" and "clear" in its
// header, the main area (a drop well while no file is shown, else the tool's card), the recents section
// below a hairline, the drop target over all of it, and the height the tool publishes. Each tool says
// what goes in the well and the card and how a file reaches its inspector.
class InspectorToolView : public QWidget {
    Q_OBJECT

public:
    struct Heights {
        double empty; // the content without a file shown
        double shown; // with one
    };

    ~InspectorToolView() override;

    // The content height: the base for the state plus the strip's height while there are recents.
    static double contentHeight(Heights heights, bool fileShown, bool hasRecents, bool expanded);
    double contentHeight() const;

    ModuleChrome* chrome() const { return chrome_; }
    DropWell* dropWell() const { return well_; }
    QWidget* card() const { return card_; }
    RecentFilesStrip* strip() const { return strip_; }
    GlyphButton* chooseButton() const { return choose_; }
    GlyphButton* clearButton() const { return clear_; }
    bool isTargeted() const;
    bool showingAllRecents() const { return showingAll_; }

    static constexpr double kWellInset = 14;

protected:
    InspectorToolView(VarekModule module, std::function<void()> onBack, Heights heights, SettingsStore& settings,
                      RecentFilesStrip::Options recents, AudioPreviewService* preview, RecentThumbnails* thumbnails,
                      FilePresence* presence, QString chooseHelp, QWidget* parent);

    // Called once the subclass is built.
    void start();

    virtual bool hasFile() const = 0;
    virtual QList<RecentFile> recentItems() const = 0;
    // The well's content, made once.
    virtual QWidget* makeWellContent() = 0;
    // The card of the shown file; called after every change of the shown file.
    virtual QWidget* makeCard() = 0;
    // The drop's answer.
    virtual bool drop(const std::optional<QUrl>& url) = 0;
    virtual void choose() = 0;
    virtual void clearFile() = 0;
    virtual void openRecent(const RecentFile& item) = 0;
    virtual void removeRecent(const RecentFile& item) = 0;
    virtual void clearRecents() = 0;

    // The shown file changed: a new card (or none), the clear action, the height.
    void fileChanged();
    // The recents or their expansion changed.
    void recentsChanged();

    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setShowingAll(bool showing);
    void layoutContent();
    void publish();

    Heights heights_;
    SettingsStore& settings_;
    ModuleChrome* chrome_;
    QWidget* content_;
    DropWell* well_ = nullptr;
    QWidget* card_ = nullptr;
    QWidget* hairline_;
    RecentFilesStrip* strip_;
    QWidget* actions_;
    GlyphButton* choose_;
    GlyphButton* clear_;
    FileDropTarget* dropTarget_;
    bool showingAll_ = false;
};
