/*
 * Sorts stored variants into the preference kinds and derives a lenient Boolean from them. It
 * works on top of the backend's virtual value(), so it holds for whichever backend is installed.
 */
#include "Platform/Defaults.h"

#include "Platform/Facility.h"

Defaults::Kind Defaults::kindOf(const QVariant& v)
{
    if (!v.isValid())
        return Kind::Absent;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return Kind::Boolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return Kind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::Real;
    case QMetaType::QString:
        return Kind::String;
    case QMetaType::QByteArray:
        return Kind::Bytes;
    case QMetaType::QVariantList:
    // A QStringList is a type of its own to QVariant, so it is named here to count as an array
    // too.
    case QMetaType::QStringList:
        return Kind::Array;
    case QMetaType::QVariantMap:
        return Kind::Dictionary;
    default:
        return Kind::Other;
    }
}

bool Defaults::boolReading(const QString& key) const
{
    const QVariant v = value(key);
    switch (kindOf(v)) {
    case Kind::Boolean:
        return v.toBool();
    case Kind::Integer:
        return v.toLongLong() != 0;
    case Kind::Real:
        return v.toDouble() != 0.0;
    case Kind::String: {
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return false;
        const QChar c = s.at(0);
        // Just the first character after trimming decides: " yes" is true, while "01" and "-1" are
        // false although the integers 1 and −1 read as true.
        return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
    }
    default:
        return false;
    }
}

Defaults& Defaults::shared()
{
    return Platform::get<Defaults>();
}
