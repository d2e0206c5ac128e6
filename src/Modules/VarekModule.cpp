#include "Modules/VarekModule.h"

namespace {

struct ModuleTexts {
    const char* raw;
    const char* title;
    const char* shortTitle;
    const char* symbol;
    const char* summary;
    const char* dropHint;
    std::array<const char*, 3> highlights;
};

constexpr std::array<ModuleTexts, 6> kTexts{{
    {"clipboard", "Clipboard", "Clipboard", "list.clipboard", "Everything you've copied, one keystroke away.", "",
     {"Text, links and images, newest first", "Pin anything you want kept past the limit",
      "Password fields and apps you exclude are never recorded"}},
    {"color", "Color", "Color", "eyedropper.halffull", "Sample any pixel as HEX, RGB or HSL.", "",
     {"Sample any pixel on the screen", "Copy it as HEX, RGB or HSL",
      "Keep favorites, and find what you sampled earlier"}},
    {"assets", "Assets", "Assets", "tray.full", "A temporary shelf to stage files between apps.", "Stage on the shelf",
     {"Drop files in from anywhere", "Drag them straight into Ardour, GIMP or Kdenlive",
      "Play an audio file without opening it"}},
    {"projects", "Projects", "Projects", "folder", "Permanent shortcuts to the folders you live in.", "Pin as a project",
     {"Permanent shortcuts to the folders you live in", "Open or show in the file manager in one click",
      "Rename and reorder them to suit how you work"}},
    {"imageInfo", "Image Info", "Image", "photo", "Dimensions, format and color space.", "Read its metadata",
     {"Dimensions, format and color space", "Drop a file in, or drag it to the top of the screen",
      "Everything you checked stays one click away"}},
    {"audioInfo", "Audio Info", "Audio", "waveform", "Duration, sample rate, depth and channels.", "Read its metadata",
     {"Duration, sample rate, bit depth and channels", "Tempo read from the tag, or heard by the app",
      "Play the file back right where it is"}},
}};

const ModuleTexts& texts(VarekModule m)
{
    return kTexts[static_cast<size_t>(static_cast<VarekModule::Case>(m))];
}

} // namespace

const std::array<VarekModule, 6>& VarekModule::allCases()
{
    static const std::array<VarekModule, 6> all{clipboard, color, assets, projects, imageInfo, audioInfo};
    return all;
}

std::optional<VarekModule> VarekModule::fromRawValue(QStringView raw)
{
    for (VarekModule m : allCases()) {
        if (raw == QLatin1String(texts(m).raw))
            return m;
    }
    return std::nullopt;
}

QString VarekModule::rawValue() const { return QString::fromLatin1(texts(*this).raw); }
QString VarekModule::title() const { return QString::fromUtf8(texts(*this).title); }
QString VarekModule::shortTitle() const { return QString::fromUtf8(texts(*this).shortTitle); }
QString VarekModule::symbol() const { return QString::fromLatin1(texts(*this).symbol); }
QString VarekModule::summary() const { return QString::fromUtf8(texts(*this).summary); }
QString VarekModule::dropHint() const { return QString::fromUtf8(texts(*this).dropHint); }

QStringList VarekModule::highlights() const
{
    QStringList out;
    for (const char* line : texts(*this).highlights)
        out.append(QString::fromUtf8(line));
    return out;
}
