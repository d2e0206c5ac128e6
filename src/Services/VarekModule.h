#pragma once

#include "Core/RawEnum.h"

#include <QList>

// The six tools of the panel: the one list of them. The raw value is the case name (stored in the
// preferences); declaration order is the default order. The rest of what a tool is — its texts, hot
// key, recent-files key, view and steps — is its descriptor's (Modules/ModuleDescriptor.h).
class VarekModule : public RawEnum<VarekModule, 6> {
public:
    enum Case : quint8 { clipboard, color, assets, projects, imageInfo, audioInfo };
    static constexpr std::array<Names, kCount> kNames{{
        {"clipboard", "", ""},
        {"color", "", ""},
        {"assets", "", ""},
        {"projects", "", ""},
        {"imageInfo", "", ""},
        {"audioInfo", "", ""},
    }};
    static_assert(audioInfo + 1 == kCount, "a case without a name, or a name without a case");

    QB_RAW_ENUM_BODY(VarekModule)

private:
    // The titles are the descriptor's (ModuleTexts), never these.
    using RawEnum::title;
};

using VarekModuleList = QList<VarekModule>;
