#pragma once

#include "Core/AnimatedValue.h"
#include "Core/PlayBadge.h"
#include "Core/SoftButton.h"
#include "Media/AudioInfo.h"
#include "Modules/InspectorCard.h"
#include "Modules/InspectorToolView.h"

#include <QPointer>

class PanelControl;
class AudioInspector;
class EmptyStateView;

// The Audio info tool: a drop well (with a reading indicator while the first file is read, and the
// rejection notice), then the card of the shown file: an artwork tile that plays and stops the preview
// and the grid of its properties, tempo first. Recent files below; choose and clear in the header.
class AudioInfoModuleView final : public InspectorToolView {
    Q_OBJECT

public:
    static constexpr Heights kHeights{154, 212};

    AudioInfoModuleView(std::function<void()> onBack, AudioInspector& inspector, AudioPreviewService& preview,
                        SettingsStore& settings, PanelControl* panel = nullptr, QWidget* parent = nullptr);
    ~AudioInfoModuleView() override;

    // Cells 2 to 8 of the grid, as shown for `info`.
    static QList<InspectorCell> detailCells(const AudioInfo& info);
    // The tempo cell: its value and, with a tempo, the ×2 button's text and help; none without a file.
    struct TempoCell {
        QString value;
        bool emphasized = false;
        QString button; // empty: no button
        QString help;
        friend bool operator==(const TempoCell&, const TempoCell&) = default;
    };
    static std::optional<TempoCell> tempoCell(bool hasInfo, bool detecting, std::optional<double> displayed,
                                              bool estimate, bool doubled);

    EmptyStateView* emptyState() const { return empty_; }
    QWidget* readingIndicator() const { return reading_; }
    PlayBadge* playBadge() const { return badge_; }
    SoftButton* doubleButton() const { return double_; }
    QWidget* tempoWidget() const { return tempo_; }
    bool isPlayingCurrent() const;
    // The glyph's opacity on the tile now (0.25 while the shown file plays).
    double glyphOpacity() const { return glyph_.value(); }

protected:
    bool hasFile() const override;
    QList<RecentFile> recentItems() const override;
    QWidget* makeWellContent() override;
    QWidget* makeCard() override;
    bool drop(const std::optional<QUrl>& url) override;
    void choose() override;
    void clearFile() override;
    void openRecent(const RecentFile& item) override;
    void removeRecent(const RecentFile& item) override;
    void clearRecents() override;

private:
    void updateWell();
    void updateTempo();
    void updatePlaying();

    AudioInspector& inspector_;
    AudioPreviewService& preview_;
    SettingsStore& settings_;
    PanelControl* panel_;
    EmptyStateView* empty_ = nullptr;
    QWidget* reading_ = nullptr;
    // Parts of the card, which is replaced whenever the shown file changes.
    QPointer<QWidget> tempo_;
    QPointer<SoftButton> double_;
    QPointer<PlayBadge> badge_;
    QPointer<QWidget> tile_;
    Animated<double> glyph_{1};
};
