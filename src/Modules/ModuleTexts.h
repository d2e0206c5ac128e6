#pragma once

#include "Services/VarekModule.h"

#include <QString>
#include <QStringList>

// A tool's display texts, read from its descriptor (Modules/ModuleDescriptor.h). They live with the
// tools, above the services, because only the panel, the tools and the windows show them.
namespace ModuleTexts {

QString title(VarekModule module);
QString shortTitle(VarekModule module);
QString symbol(VarekModule module);
QString summary(VarekModule module);
// The landing zone's verb line; empty when the tool takes no files.
QString dropHint(VarekModule module);
// The onboarding tour's three lines.
QStringList highlights(VarekModule module);

} // namespace ModuleTexts
