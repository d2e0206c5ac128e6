#pragma once

#include "Core/RawEnum.h"

// The panel's six colour themes. Their colours live with the palette (Theme).
class NotchTheme : public RawEnum<NotchTheme, 6> {
public:
    enum Case : quint8 { spectrum, sunset, aurora, ember, ultraviolet, frost };
    static constexpr std::array<Names, 6> kNames{{
        {"spectrum", "Spectrum", "Pink through cyan — the app's own sweep"},
        {"sunset", "Sunset", "Amber falling into coral and violet"},
        {"aurora", "Aurora", "Mint and cyan over deep indigo"},
        {"ember", "Ember", "Gold burning down to crimson"},
        {"ultraviolet", "Ultraviolet", "Violet and magenta, close to black"},
        {"frost", "Frost", "Clear glass with a breath of ice"},
    }};
    QString subtitle() const { return QString::fromUtf8(names().subtitle); }
    QB_RAW_ENUM_BODY(NotchTheme)
};
