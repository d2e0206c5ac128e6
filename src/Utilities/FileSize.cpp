#include "Utilities/FileSize.h"

namespace {

// `units` counted in steps of 1/10^decimals of a unit, written with its decimals, trailing zeros dropped.
QString decimal(qint64 steps, int decimals)
{
    qint64 per = 1;
    for (int i = 0; i < decimals; ++i)
        per *= 10;
    QString text = QString::number(steps / per);
    qint64 fraction = steps % per;
    int places = decimals;
    while (places > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --places;
    }
    if (places > 0)
        text += u'.' + QStringLiteral("%1").arg(fraction, places, 10, QLatin1Char('0'));
    return text;
}

// bytes / unit rounded to `decimals` places, halves up (sizes are never negative), as steps of the last place.
qint64 rounded(qint64 bytes, qint64 unit, int decimals)
{
    qint64 step = unit;
    for (int i = 0; i < decimals; ++i)
        step /= 10;
    return (bytes + step / 2) / step;
}

} // namespace

QString formatFileSize(qint64 bytes)
{
    // Integer arithmetic throughout: 1,150,000 bytes must read 1.2 MB, which binary fractions miss.
    if (bytes <= 0)
        return QStringLiteral("Zero KB");
    const qint64 kb = std::max<qint64>(1, rounded(bytes, 1'000, 0));
    if (kb < 1000)
        return QStringLiteral("%1 KB").arg(kb);
    const qint64 tenthsMb = rounded(bytes, 1'000'000, 1);
    if (tenthsMb < 10'000)
        return decimal(tenthsMb, 1) + QStringLiteral(" MB");
    return decimal(rounded(bytes, 1'000'000'000, 2), 2) + QStringLiteral(" GB");
}
