#pragma once

#include "Core/AnimatedValue.h"
#include "Core/NotchTheme.h"
#include "Core/PaintCache.h"
#include "Platform/Appearance.h"
#include "Services/RecentFile.h"

#include <QAbstractButton>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AudioPreviewService;
class PlayBadge;
class QScrollArea;
class FilePresence;
class RecentThumbnails;
class SettingsStore;
class SoftButton;
class SymbolButton;

// The band of recent files at the bottom of the two info tools. Collapsed: a header and up to three
// chips plus a card counting the rest; expanded: the header and a scrolling list of every file. It keeps
// no list of its own: it draws the items it is given and reports the user's choices through callbacks.
// The tool view owns the expanded flag; the strip asks it to change through `setExpanded`.
class RecentFilesStrip final : public QWidget {
    Q_OBJECT

public:
    struct Options {
        QString symbol;          // drawn in a well without a thumbnail
        bool showsThumbnails = false;
        bool playable = false;   // offer the play badge
    };
    struct Actions {
        std::function<void(const RecentFile&)> onOpen;
        std::function<void(const RecentFile&)> onRemove;
        std::function<void()> onClear;
        std::function<void(bool)> setExpanded;
    };

    // One chip (collapsed) or row (expanded).
    class Entry;

    // `preview` is used only when playable, `thumbnails` only with thumbnails. `presence` says which
    // files are gone (none is without it); the entries ask it to look again whenever they are shown.
    RecentFilesStrip(Options options, Actions actions, SettingsStore& settings, AudioPreviewService* preview,
                     RecentThumbnails* thumbnails, FilePresence* presence = nullptr, QWidget* parent = nullptr);
    ~RecentFilesStrip() override;

    void setItems(const QList<RecentFile>& items);
    const QList<RecentFile>& items() const { return items_; }
    void setExpanded(bool expanded);
    bool isExpanded() const { return expanded_; }

    static constexpr double kCollapsedHeight = 82;
    static constexpr double kExpandedHeight = 168;
    static double height(bool expanded) { return expanded ? kExpandedHeight : kCollapsedHeight; }

    // What the strip shows, as data.
    static QList<RecentFile> inlineItems(const QList<RecentFile>& items);
    static QString headerTitle(qsizetype count, bool expanded);         // "Recent", "All recent · 12"
    static std::optional<QString> toggleTitle(qsizetype count, bool expanded); // "Show all · 3", "Show less"
    static std::optional<QString> overflowTitle(qsizetype count);      // "+17"
    static QString overflowHelp(qsizetype count);                      // "17 more · show all"

    // The entries on screen, in order: chips while collapsed, rows while expanded.
    QList<Entry*> entries() const;
    QAbstractButton* overflowButton() const;
    SoftButton* toggleButton() const { return toggle_; }
    SoftButton* clearButton() const { return clear_; }
    QScrollArea* list() const { return list_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void layoutChildren();
    void requestExpanded(bool expanded);

    Options options_;
    Actions actions_;
    SettingsStore& settings_;
    AudioPreviewService* preview_;
    RecentThumbnails* thumbnails_;
    FilePresence* presence_;
    QList<RecentFile> items_;
    bool expanded_ = false;
    SoftButton* toggle_ = nullptr;
    SoftButton* clear_ = nullptr;
    QWidget* chips_ = nullptr;
    QAbstractButton* overflow_ = nullptr;
    QScrollArea* list_ = nullptr;
    QWidget* rowsHost_ = nullptr;
    QList<QPointer<Entry>> entries_;
};

class RecentFilesStrip::Entry final : public QAbstractButton {
    Q_OBJECT

public:
    enum class Style : quint8 { chip, row };

    Entry(Style style, const RecentFile& item, const Options& options, SettingsStore& settings,
          AudioPreviewService* preview, RecentThumbnails* thumbnails, FilePresence* presence,
          std::function<void()> onOpen, std::function<void()> onRemove, QWidget* parent = nullptr);

    Style style() const { return style_; }
    const RecentFile& item() const { return item_; }
    // As last seen off the main thread.
    bool exists() const;
    // The file was looked at again: the badge and the dimming follow.
    void presenceChanged();
    bool isPlaying() const;
    bool showsPlayback() const { return hovering_ || hoveringBadge_ || isPlaying(); }
    bool isHovering() const { return hovering_; }
    PlayBadge* badge() const { return badge_; }
    SymbolButton* removeButton() const { return remove_; }
    const QImage& thumbnail() const { return thumbnail_; }
    // The text under the name: the summary, or "Missing" when the file is gone.
    QString detailText() const;

    struct Look {
        QColor fill;
        double outlineOpacity; // chips only: 1 playing, 0.5 hovered, else 0
        double opacity;        // 0.6 when the file is gone
    };
    static Look look(ColorScheme scheme, Style style, bool hovered, bool playing, bool exists);

    static constexpr double kChipWidth = 158;
    static constexpr double kChipHeight = 42;
    static constexpr double kRowHeight = 36;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void layoutChildren();
    // The thumbnail's or symbol's well, the one geometry the badge and the painters share.
    static QRectF wellRect(Style style, QSizeF size);
    static double padX(Style style) { return style == Style::chip ? 7 : 8; }
    void paintPicture(QPainter& p, ColorScheme scheme, const Look& l, bool symbolShown) const;
    void paintTexts(QPainter& p, ColorScheme scheme, bool present) const;

    Style style_;
    RecentFile item_;
    Options options_;
    SettingsStore& settings_;
    AudioPreviewService* preview_;
    FilePresence* presence_;
    bool hovering_ = false;
    bool hoveringBadge_ = false;
    QImage thumbnail_;
    PlayBadge* badge_ = nullptr;
    SymbolButton* remove_ = nullptr;
    Animated<double> hover_{0};
    Animated<double> playing_{0};
    // Everything the entry's kept picture (all but its texts) is made of.
    struct PictureKey {
        ColorScheme scheme;
        NotchTheme theme;
        QSize size;
        double hover, playing;
        bool playingNow, present, symbolShown;
        qint64 thumbnail;
        friend bool operator==(const PictureKey&, const PictureKey&) = default;
    };
    PaintCache<PictureKey> picture_;
};
