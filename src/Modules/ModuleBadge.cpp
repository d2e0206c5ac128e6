/*
 * Shortens badge counts: 99 stays "99", 100 becomes "99+".
 */
#include "Modules/ModuleBadge.h"

QString ModuleBadge::countText(int n)
{
    return n < 100 ? QString::number(n) : QStringLiteral("99+");
}
