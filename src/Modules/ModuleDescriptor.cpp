/*
 * Gathers the tools' descriptors into one table and answers from it by module, by hot key, or for
 * every tool in turn at start and quit. The table is built on the first call of all() and shared
 * from then on. Lookup uses the module's case value as an index, so the table's order has to match
 * VarekModule's.
 */
#include "Modules/ModuleDescriptor.h"
#include "Modules/ModuleTexts.h"

#include "Modules/ModuleContext.h"
#include "Services/PanelControl.h"

// Each tool's folder defines its own.
const ModuleDescriptor& clipboardModule();
const ModuleDescriptor& colorModule();
const ModuleDescriptor& assetsModule();
const ModuleDescriptor& projectsModule();
const ModuleDescriptor& imageInfoModule();
const ModuleDescriptor& audioInfoModule();

const std::array<const ModuleDescriptor*, VarekModule::kCount>& ModuleDescriptor::all()
{
    static const std::array<const ModuleDescriptor*, VarekModule::kCount> table = [] {
        // One per case, in VarekModule's order; a missing one fails to compile.
        std::array<const ModuleDescriptor*, VarekModule::kCount> t{&clipboardModule(), &colorModule(),
                                                                   &assetsModule(),    &projectsModule(),
                                                                   &imageInfoModule(), &audioInfoModule()};
        // of() indexes without comparing modules, so a swapped pair would give one tool the
        // other's texts and view; this catches it where assertions are compiled in.
        for (size_t i = 0; i < t.size(); ++i)
            Q_ASSERT(t[i]->module == VarekModule::allCases()[i]);
        return t;
    }();
    return table;
}

const ModuleDescriptor& ModuleDescriptor::of(VarekModule module)
{
    return *all()[static_cast<size_t>(static_cast<VarekModule::Case>(module))];
}

QMap<ShortcutAction, KeyCombo> ModuleDescriptor::hotKeyDefaults()
{
    QMap<ShortcutAction, KeyCombo> out;
    // A tool with a hot key but no default combination is left out. If two tools claimed one
    // action, the later default would replace the earlier, whereas performHotKey stops at the
    // earlier tool.
    for (const ModuleDescriptor* d : all())
        if (d->hotKey && d->hotKeyDefault)
            out.insert(*d->hotKey, *d->hotKeyDefault);
    return out;
}

bool ModuleDescriptor::performHotKey(ShortcutAction action, PanelControl& panel, ModuleContext& context)
{
    for (const ModuleDescriptor* d : all()) {
        // An empty optional is unequal to every action, so this also skips tools without a hot
        // key.
        if (d->hotKey != action)
            continue;
        panel.present(d->module, true, false);
        if (d->afterHotKey)
            d->afterHotKey(context);
        return true;
    }
    return false;
}

void ModuleDescriptor::startAll(ModuleContext& context)
{
    for (const ModuleDescriptor* d : all())
        if (d->start)
            d->start(context);
}

void ModuleDescriptor::quitAll(ModuleContext& context)
{
    // Goes in the same order as startAll, not in reverse: a tool's quit step runs after those of
    // the tools before it.
    for (const ModuleDescriptor* d : all())
        if (d->quit)
            d->quit(context);
}

QString ModuleTexts::title(VarekModule m) { return QString::fromUtf8(ModuleDescriptor::of(m).title); }
QString ModuleTexts::shortTitle(VarekModule m) { return QString::fromUtf8(ModuleDescriptor::of(m).shortTitle); }
QString ModuleTexts::symbol(VarekModule m) { return QString::fromLatin1(ModuleDescriptor::of(m).symbol); }
QString ModuleTexts::summary(VarekModule m) { return QString::fromUtf8(ModuleDescriptor::of(m).summary); }
QString ModuleTexts::dropHint(VarekModule m) { return QString::fromUtf8(ModuleDescriptor::of(m).dropHint); }

QStringList ModuleTexts::highlights(VarekModule m)
{
    QStringList out;
    for (const char* line : ModuleDescriptor::of(m).highlights)
        out.append(QString::fromUtf8(line));
    return out;
}
